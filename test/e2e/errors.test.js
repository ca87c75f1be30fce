'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');

const { NodeEndpoint, circuitAddress, generateSecretKey, peerIdFromSecretKey } = require('../..');
const { ECHO, QUIC, TCP, connectedPair, options, startPeer } = require('../support');

const KEY = generateSecretKey();
const [PEER, OTHER] = [0, 1].map(() => peerIdFromSecretKey(generateSecretKey()));
const DISCOVERY = { topic: 'peers', beaconIntervalMs: 1000n, peerTtlMs: 5000n, autoDial: true };
const MDNS = {
  enableIpv6: false,
  ttlMs: 120000n,
  queryIntervalMs: 5000n,
  maxPacketBytes: 1400,
  maxAnnouncedAddrs: 8,
  interfaceRefreshMs: 5000n,
  autoDial: true,
};
const NOT_DIRECT = 'address must be a complete direct /quic-v1, /webtransport or /tcp peer address';

// The errors expected, with every property that they may have.
const plain = (code, message) => ({ code, message });
const detailed = (code, prefix) => (detail) => ({ code, detail, message: `${prefix}: ${detail}` });
const config = (capability, detail) => ({
  ...detailed('InvalidConfig', `invalid ${capability} configuration`)(detail),
  capability,
});
const badAddress = detailed('InvalidAddress', 'invalid address');
const badPeer = detailed('InvalidPeerId', 'invalid peer id');
const internal = detailed('Internal', 'internal error');
const transport = detailed('Transport', 'transport error');
const notU64 = (label) => `${label} must be an unsigned 64-bit integer`;
const BAD_KEY = detailed(
  'InvalidKey',
  'invalid secret key',
)('expected a valid libp2p PrivateKey protobuf (68-byte Ed25519 or 70-byte hybrid)');

function assertAllThrow(rows) {
  for (const [call, expected] of rows) {
    assert.throws(
      call,
      (error) => {
        assert.ok(error instanceof Error);
        assert.deepEqual({ ...error, message: error.message }, expected);
        return true;
      },
      `no "${expected.message}"`,
    );
  }
}

function assertAllRefused(rows) {
  assertAllThrow(
    rows.map(([given, error]) => [() => new NodeEndpoint(KEY, options(given)), error]),
  );
}

test('missing and mistyped options are named with the records that hold them', () => {
  const on = (path) => ` on NodeEndpointConfig.${path}`;
  assertAllRefused([
    [{ relays: undefined }, plain('InvalidArg', 'Missing field `relays`')],
    [
      { forceRelay: undefined, protocols: undefined },
      plain('InvalidArg', 'Missing field `forceRelay`'),
    ],
    [{ mdns: {} }, plain('InvalidArg', 'Missing field `enableIpv6`' + on('mdns'))],
    [
      { discovery: { ...DISCOVERY, topic: undefined } },
      plain('InvalidArg', 'Missing field `topic`' + on('discovery')),
    ],
    [
      { agentVersion: null },
      plain('StringExpected', 'Expected a string, got null' + on('agentVersion')),
    ],
    [
      { listen: TCP },
      plain('ArrayExpected', 'Expected an array of strings, got a string' + on('listen')),
    ],
    [
      { protocols: new Array(2 ** 32 - 1) },
      plain('StringExpected', 'Expected a string, got undefined' + on('protocols')),
    ],
    [
      { allowUnsigned: 0 },
      plain('BooleanExpected', 'Expected a boolean, got a number' + on('allowUnsigned')),
    ],
    [{ limits: null }, plain('ObjectExpected', 'Failed to get property' + on('limits'))],
    [{ timeouts: 5 }, plain('ObjectExpected', 'Expected an object, got a number' + on('timeouts'))],
    [
      { inboundStreamLimits: { '/a': 1n } },
      plain('NumberExpected', 'Expected a number, got a BigInt' + on('inboundStreamLimits')),
    ],
    [
      { limits: { tcp: { yamux: { maxStreams: 5 } } } },
      plain(
        'BigintExpected',
        'Expected a BigInt, got a number on NodeYamuxOptions.maxStreams on NodeTcpLimitsOptions.yamux on NodeLimitsOptions.tcp' +
          on('limits'),
      ),
    ],
  ]);
});

test('option values out of range are refused, in a fixed order', () => {
  const limit = (detail) => config('Transport', detail);
  const badIdle = { quic: { idleTimeoutMs: -1n } };
  assertAllRefused([
    [{ timeouts: { pingMs: -1n } }, plain('GenericFailure', notU64('timeouts.pingMs'))],
    [{ mdns: { ...MDNS, ttlMs: 2n ** 64n } }, plain('GenericFailure', notU64('ttlMs'))],
    [{ limits: { maxCircuits: 2n ** 64n } }, limit(notU64('limits.maxCircuits'))],
    [{ limits: { circuit: { maxStreams: -1n } } }, limit(notU64('limits.circuit.maxStreams'))],
    [
      { limits: { tcp: { yamux: { maxStreams: -1n } } } },
      limit(notU64('limits.tcp.yamux.maxStreams')),
    ],
    [
      { limits: { tcp: { handshakeTimeoutMs: 'Never' } } },
      limit(notU64('limits.tcp.handshakeTimeoutMs') + ' or "never"'),
    ],
    [
      { limits: { quic: { connectionReceiveWindow: 'never' } } },
      limit(notU64('limits.quic.connectionReceiveWindow') + ' or "unlimited"'),
    ],
    [
      { limits: { quic: { congestionController: 'BBR' } } },
      limit('limits.quic.congestionController must be "cubic", "newReno" or "bbr"'),
    ],
    [
      { pqAuthPolicy: 'classical' },
      config('Options', 'pqAuthPolicy must be "prefer" or "require"'),
    ],

    // Each of these has two faults.
    [
      { pqKexPolicy: 'Classical', pqAuthPolicy: '' },
      config('Options', 'pqKexPolicy must be "prefer", "require" or "classical"'),
    ],
    [{ limits: badIdle, pqKexPolicy: '' }, limit(notU64('limits.quic.idleTimeoutMs'))],
    [
      { limits: badIdle, timeouts: { identifyMs: -1n } },
      plain('GenericFailure', notU64('timeouts.identifyMs')),
    ],
    [
      { discovery: { ...DISCOVERY, peerTtlMs: -1n }, timeouts: { pingMs: -1n } },
      plain('GenericFailure', notU64('peerTtlMs')),
    ],
    [
      { timeouts: { pingMs: -1n }, pqAuthPolicy: 1 },
      plain('StringExpected', 'Expected a string, got a number on NodeEndpointConfig.pqAuthPolicy'),
    ],
  ]);
});

test('settings that the endpoint cannot work with are refused', (t) => {
  const taken = startPeer(t).addrs[0].replace(/\/p2p.*/, '');
  assertAllRefused([
    [
      { inboundStreamLimits: { '/a"\\\n\x01é': 0 } },
      config(
        'Options',
        String.raw`inboundStreamLimits["/a\"\\\n\u{1}é"] must be a positive integer that fits this platform's usize`,
      ),
    ],
    [{ relays: [`/ip4/0.0.0.0/tcp/1/p2p/${PEER}`] }, badAddress(NOT_DIRECT)],
    [{ autonatServers: [`/ip4/127.0.0.1/udp/1/p2p/${PEER}`] }, badAddress(NOT_DIRECT)],
    [
      { listen: [] },
      config(
        'Options',
        'listen cannot be empty; omit listen for the QUIC dual-stack defaults, or pass complete multiaddresses',
      ),
    ],
    [
      { listen: ['nowhere'] },
      badAddress(
        "invalid listen address `nowhere`: multiaddr must start with '/' (example: /ip4/127.0.0.1/udp/4001/quic-v1)",
      ),
    ],
    [
      { listen: ['/dns4/localhost/tcp/0'] },
      badAddress(
        '`/dns4/localhost/tcp/0` is not a supported listen address; expected an /ip4 or /ip6 host (DNS names are dial-only)',
      ),
    ],
    [
      { listen: [taken] },
      transport(
        `listen: listen on ${taken} failed (address in use): Address already in use (os error 98)`,
      ),
    ],
    [
      { listen: [QUIC, QUIC] },
      config(
        'Options',
        'QUIC listens on one socket per IP family (one /quic-v1 and one /quic-v1/webtransport ' +
          `address on the same host and port); \`${QUIC}\` repeats IPv4`,
      ),
    ],
    [
      { protocols: ['/ipfs/ping/1.0.0'] },
      config(
        'Options',
        "swarm configuration: protocol '/ipfs/ping/1.0.0' is reserved for the swarm's built-in handlers",
      ),
    ],
    [
      { protocols: ['z'.repeat(1024)] },
      config(
        'Options',
        'swarm configuration: a protocol identifier of 1024 bytes is longer than the 1023 bytes that negotiation allows',
      ),
    ],
    [
      { timeouts: { pingMs: 0n } },
      config(
        'Options',
        'swarm configuration: the `ping_ms` deadline is 0 ms; set it above zero, or omit it to keep its default',
      ),
    ],
    [
      { limits: { circuit: { receiveWindow: 1 } } },
      config(
        'Transport',
        "invalid limit `CircuitLimits::yamux`: receive_window is below Yamux's initial 256 KiB credit",
      ),
    ],
    [
      { limits: { tcp: { yamux: { receiveWindow: 1 } } } },
      config(
        'Transport',
        "invalid limit `TcpConfig::yamux`: receive_window is below Yamux's initial 256 KiB credit",
      ),
    ],
    [
      { forceRelay: true },
      config(
        'Options',
        'NAT configuration: NatConfig::force_relay requires at least one relay address; add a relay or set force_relay = false',
      ),
    ],
    [
      { pqAuthPolicy: 'require' },
      config(
        'Options',
        'endpoint post-quantum policy: PqAuthPolicy::Require needs PqKexPolicy::Require; ' +
          'see EndpointBuilder::pq_kex_policy and pq_auth_policy',
      ),
    ],
    [
      { discovery: { ...DISCOVERY, peerTtlMs: 0n } },
      config('Discovery', 'discovery configuration: beacon peer TTL must be non-zero'),
    ],
    [
      { mdns: { ...MDNS, maxPacketBytes: 511 } },
      config(
        'Mdns',
        'mDNS configuration: mDNS maximum packet size must be between 512 and 4096 bytes',
      ),
    ],
    [
      { discovery: DISCOVERY, mdns: { ...MDNS, autoDial: false } },
      config('Options', 'signed discovery and mDNS must use the same auto_dial policy'),
    ],
  ]);
});

test('the largest values work, and limits of a transport that does not listen are not checked', async (t) => {
  const most = 2n ** 64n - 1n;
  const [a, b] = await connectedPair(t, {
    timeouts: { negotiationMs: most, identifyMs: most, pingMs: most },
    limits: {
      maxCircuits: most,
      tcp: { maxConnections: most, handshakeTimeoutMs: most, sendStallTimeoutMs: 'never' },
      quic: { maxConnections: 0n, timeThreshold: NaN },
    },
  });
  a.endpoint.ping(b.id);
  await a.next('PingRttMeasured');
});

test('bad arguments are refused', (t) => {
  const { endpoint } = startPeer(t);
  const data = Buffer.from('x');
  const at = (peer) => `/ip4/127.0.0.1/tcp/1/p2p/${peer}`;
  assertAllThrow([
    [
      () => NodeEndpoint(KEY, options()),
      plain('InvalidArg', 'NodeEndpoint must be called with `new`'),
    ],
    [() => new NodeEndpoint(KEY), plain('ObjectExpected', 'Failed to get property')],
    [() => new NodeEndpoint('key', {}), plain('InvalidArg', 'Expected a Uint8Array, got a string')],
    [() => new NodeEndpoint(KEY.subarray(1), options({ listen: [] })), BAD_KEY],
    [() => peerIdFromSecretKey(new Uint8Array()), BAD_KEY],
    [
      () => peerIdFromSecretKey(new Uint16Array(68)),
      plain('InvalidArg', 'Expected a Uint8Array, got an object'),
    ],
    [() => circuitAddress(`/ip6/::/tcp/1/p2p/${PEER}`, ''), badAddress(NOT_DIRECT)],
    [() => circuitAddress(at(PEER), ''), badPeer('peer id input is empty')],

    [() => endpoint.start(42), plain('FunctionExpected', 'Expected a function, got a number')],
    [() => endpoint.start(() => {}), plain('AlreadyStarted', 'endpoint driver already started')],
    [() => endpoint.close(), plain('NumberExpected', 'Expected a number, got undefined')],
    [
      () => endpoint.connect(7),
      plain('InvalidArg', 'Expected a string or an array of strings, got a number'),
    ],
    [
      () => endpoint.connect([]),
      badAddress('a Connection target needs at least one complete peer address'),
    ],
    [
      () => endpoint.connect([at(PEER), at(OTHER)]),
      badAddress(`addresses name different peers: ${PEER} and ${OTHER}`),
    ],
    [() => endpoint.cancelConnect(2n ** 64n), plain('GenericFailure', notU64('connectId'))],
    [
      () => endpoint.sendStream(1, 1n, data),
      plain('BigintExpected', 'Expected a BigInt, got a number'),
    ],
    [() => endpoint.sendStream(-1n, -1n, data), plain('GenericFailure', notU64('connId'))],
    [
      () => endpoint.sendStream(-1n, 1n, 'x'),
      plain('InvalidArg', 'Expected a Uint8Array, got a string'),
    ],
    [() => endpoint.resetStream(1n, -1n), plain('GenericFailure', notU64('streamId'))],
    [() => endpoint.sendStream(7n, 1n, data), transport('connection 7 not found')],
    [() => endpoint.disconnect(PEER), internal(`peer ${PEER} is not connected`)],
    [() => endpoint.openStream(PEER, ECHO), internal(`peer ${PEER} is not connected`)],
    [
      () => endpoint.publish('topic', new Uint8Array(65537)),
      plain('MessageTooLarge', 'message too large'),
    ],
  ]);
  assert.throws(() => endpoint.peerId.call({}), TypeError);
  assert.throws(() => endpoint.peerId.call(Object.create(endpoint)), TypeError);
});

test('getters among the options can throw, and can take the key away', () => {
  const thrown = new RangeError('from a getter');
  const throwing = {
    get pingMs() {
      throw thrown;
    },
  };
  assert.throws(
    () => new NodeEndpoint(KEY, options({ timeouts: throwing })),
    (error) => error === thrown,
  );

  const key = KEY.slice();
  const detaching = {
    get pingMs() {
      return void structuredClone(key, { transfer: [key.buffer] }).fill(0);
    },
  };
  const endpoint = new NodeEndpoint(key, options({ timeouts: detaching }));
  assert.equal(endpoint.peerId(), peerIdFromSecretKey(KEY));
  endpoint.close(0);
});
