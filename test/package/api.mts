// A typed use of the whole API. It is compiled against the packed module and then run, so the
// typings and the add-on must agree.

import assert from 'node:assert/strict';
import {
  NodeEndpoint,
  circuitAddress,
  generateHybridSecretKey,
  generateSecretKey,
  peerIdFromSecretKey,
} from 'corvane';
import type {
  EndpointError,
  NodeEndpointConfig,
  NodeLimitsOptions,
  NodeMdnsOptions,
  NodeYamuxOptions,
  P2pEvent,
  P2pEventFields,
} from 'corvane';

type Complete<T> = { [Name in keyof T]-?: Required<T[Name]> };

const yamux: Required<NodeYamuxOptions> = {
  receiveWindow: 262144,
  maxFrameLen: 16384,
  maxStreams: 256n,
  maxBufferedSend: 262144n,
  maxTotalBufferedSend: 4194304n,
  controlStreamReserve: 262144n,
  maxPendingControl: 1024n,
};

const limits: Complete<NodeLimitsOptions> = {
  quic: {
    maxConnections: 16n,
    maxStreamsPerConnection: 128n,
    maxPendingBytesPerStream: 262144n,
    maxPendingConnectionBytes: 1048576n,
    controlStreamReserveBytes: 262144n,
    maxPendingDatagrams: 1024n,
    idleTimeoutMs: 30000n,
    requireAddressValidation: true,
    streamReceiveWindow: 1250000n,
    connectionReceiveWindow: 'unlimited',
    sendWindow: 10000000n,
    webtransportHandshakeTimeoutMs: 10000n,
    congestionController: 'bbr',
    packetThreshold: 3,
    timeThreshold: 1.125,
  },
  tcp: {
    maxConnections: 16n,
    handshakeTimeoutMs: 'never',
    maxBufferedSend: 0n,
    sendStallTimeoutMs: 30000n,
    yamux,
  },
  circuit: yamux,
  maxCircuits: 64n,
};

// Typed but not used: multicast DNS would send on the machine's real interfaces.
({
  enableIpv6: true,
  ttlMs: 120000n,
  queryIntervalMs: 60000n,
  maxPacketBytes: 1400,
  maxAnnouncedAddrs: 16,
  interfaceRefreshMs: 10000n,
  autoDial: false,
}) satisfies NodeMdnsOptions;

const options: Required<Omit<NodeEndpointConfig, 'mdns'>> = {
  agentVersion: 'typed/1',
  relays: [],
  autonatServers: [],
  listen: ['/ip4/127.0.0.1/tcp/0', '/ip4/127.0.0.1/udp/0/quic-v1'],
  forceRelay: false,
  allowUnsigned: false,
  protocols: [],
  inboundStreamLimits: { '/limited/1': 1 },
  discovery: { topic: 'beacons', beaconIntervalMs: 100n, peerTtlMs: 35000n, autoDial: false },
  limits,
  timeouts: { negotiationMs: 30000n, identifyMs: 30000n, pingMs: 10000n },
  pqKexPolicy: 'require',
  pqAuthPolicy: 'prefer',
};

function start(secretKey: Uint8Array) {
  const endpoint = new NodeEndpoint(secretKey, options);
  const events: P2pEvent[] = [];
  let wake = () => {};
  endpoint.addProtocol('/typed/1');
  endpoint.start(() => {
    for (let batch; (batch = endpoint.drainEvents(64)).length > 0;) events.push(...batch);
    wake();
  });
  async function next<Tag extends P2pEvent['tag']>(tag: Tag): Promise<P2pEventFields[Tag]> {
    for (;;) {
      const index = events.findIndex((event) => event.tag === tag);
      if (index >= 0) return (events.splice(index, 1)[0] as { inner?: any }).inner;
      await new Promise<void>((resolve) => (wake = resolve));
    }
  }
  return { endpoint, next };
}

const bobKey = generateHybridSecretKey();
const bobId = peerIdFromSecretKey(bobKey);
const { endpoint: alice, next: aliceSees } = start(generateSecretKey());
const { endpoint: bob, next: bobSees } = start(bobKey);
const [address] = bob.listenAddrs();
assert.ok(circuitAddress(address, alice.peerId()).includes('/p2p-circuit/'));

const connectId: bigint = alice.connect([address]);
await aliceSees('PeerReady');
alice.cancelConnect(connectId);
alice.resume();
assert.ok(alice.isRunning() && alice.isPeerReady(bobId));
assert.deepEqual(alice.connectedPeers(), [bobId]);
assert.equal(alice.peerInfo(bobId)?.agentVersion, 'typed/1');
assert.equal(alice.path(bobId)?.tag, alice.connectionInfo(bobId)?.path.tag);
assert.equal(alice.reachability(), 'Unknown');
assert.equal(alice.activeReservation()?.relayPeerId, undefined);
alice.ping(bobId);
await aliceSees('PingRttMeasured');

function open(): [bigint, bigint] {
  const { connId, streamId } = alice.openStream(bobId, '/typed/1');
  return [BigInt(connId), BigInt(streamId)];
}
const stream = open();
await aliceSees('StreamReady');
assert.equal(alice.sendStream(...stream, new Uint8Array([7])), true);
alice.closeStreamWrite(...stream);
const { connId, streamId, data } = await bobSees('StreamData');
bob.streamConsumed(BigInt(connId), BigInt(streamId), data.length);
bob.resetStream(BigInt(connId), BigInt(streamId));
alice.abandonStream(...open());

assert.equal(bob.subscribe('news'), true);
await aliceSees('PeerSubscribed');
alice.publish('news', data);
assert.equal((await bobSees('Message')).data.readUInt8(0), 7);
assert.equal(bob.unsubscribe('news'), true);

await aliceSees('PeerDiscovered');
assert.equal(alice.knownPeers()[0].peerId, bobId);
assert.equal(typeof alice.discoveryNowMs(), 'bigint');

alice.disconnect(bobId);
assert.equal((await aliceSees('ConnectionClosed')).reason.tag, 'Local');
alice.close(1000);
bob.close(1000);
assert.throws(
  () => alice.ping(bobId),
  (error: EndpointError) => error.code === 'Stopped',
);

/** Never called: what the typings must refuse, and what they must let a caller conclude. */
export function typesOnly(event: P2pEvent, error: EndpointError) {
  // @ts-expect-error Identifiers go back as BigInt, even when they came as numbers.
  alice.resetStream(connId, streamId);
  // @ts-expect-error An event's fields depend on its tag.
  event.inner.data;
  if (event.tag === 'Message') event.inner.data satisfies Buffer;
  if (error.code === 'InvalidConfig') error.capability satisfies string;
}
