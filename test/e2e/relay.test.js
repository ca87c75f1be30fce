'use strict';

const assert = require('node:assert/strict');
const { randomBytes } = require('node:crypto');
const { describe, test } = require('node:test');
const { ECHO, QUIC, TCP, startPeer, startRelay } = require('../support');
const { frame } = require('../support/wire');

const MIB = 1024 * 1024;

/** A client of `relays` that holds a reservation on the first. */
async function startClient(t, relays, overrides) {
  const addrs = relays.map((relay) => relay.addrs[0]);
  const client = startPeer(t, {
    listen: [TCP, QUIC],
    relays: addrs,
    forceRelay: true,
    ...overrides,
  });
  await client.next('RelayReserved', { relayPeerId: relays[0].id });
  return client;
}

/** A relay and two of its clients, the first connected to the second through it. */
async function relayedPair(t, relayOptions) {
  const relay = startRelay(t, relayOptions);
  const [a, b] = [await startClient(t, [relay]), await startClient(t, [relay])];
  await Promise.all([a.connect(b.id), b.ready(a.id)]);
  return { relay, a, b };
}

const through = (relay) => ({ tag: 'Relayed', inner: { relayPeerId: relay.id } });

async function connectFailure(from, to) {
  return (await from.next('ConnectFailed', { connectId: from.endpoint.connect(to.id) })).detail;
}

async function assertEchoes(from, to) {
  to.echo();
  const stream = await from.open(to);
  await stream.write('hello');
  assert.equal(String(await stream.read(5)), 'hello');
}

/** The relay's and the hole punch's streams are not the script's business. */
function assertSawOnlyOwnStreams(peer) {
  const name = ({ connId, streamId }) => `${connId}/${streamId}`;
  const own = peer.seen('StreamReady', { protocolId: ECHO }).map(name);
  const isForeign = ({ tag, inner }) => tag.startsWith('Stream') && !own.includes(name(inner));
  assert.deepEqual(peer.log.filter(isForeign), []);
}

for (const [name, listen] of Object.entries({ TCP, QUIC })) {
  describe(`through a ${name} relay`, () => {
    test('32 MiB cross each way, and the relay sees no plaintext', async (t) => {
      const { relay, a, b } = await relayedPair(t, { listen: [listen] });
      assert.deepEqual(a.endpoint.path(b.id), through(relay));
      assert.deepEqual((await b.next('InboundPathEstablished')).path, through(relay));

      const secret = Buffer.from('the relay must not read this');
      const seen = { bytes: 0, leaks: 0 };
      relay.tap = (chunk) => {
        seen.bytes += chunk.length;
        seen.leaks += chunk.includes(secret);
      };
      const exchange = async (stream) => {
        const sent = randomBytes(32 * MIB);
        for (let at = 0; at < sent.length; at += 1024) secret.copy(sent, at);
        const [received] = await Promise.all([stream.read(sent.length), stream.write(sent)]);
        return { sent, received };
      };
      const streams = await Promise.all([a.open(b), b.accept()]);
      const [atA, atB] = await Promise.all(streams.map(exchange));

      assert.ok(atA.sent.equals(atB.received) && atB.sent.equals(atA.received));
      assert.ok(seen.bytes >= 64 * MIB);
      assert.equal(seen.leaks, 0);
      [a, b].forEach(assertSawOnlyOwnStreams);
    });

    test('a reader that pauses holds the writer back', async (t) => {
      const { a, b } = await relayedPair(t, { listen: [listen] });
      const [writer, reader] = await Promise.all([a.open(b), b.accept()]);
      const data = randomBytes(24 * MIB);
      assert.equal(writer.send(data), false);
      await b.until('the first bytes', () => reader.unread > 0);

      await assertEchoes(a, b);
      assert.ok(reader.unread < data.length);
      assert.deepEqual(a.seen('StreamWriteAccepted', writer.ids), []);
      assert.ok(data.equals(await reader.read(data.length)));
    });

    test('losing the relay closes the circuit with its reason', async (t) => {
      const { relay, a, b } = await relayedPair(t, { listen: [listen] });
      relay.endpoint.disconnect(a.id);
      const { reason } = await a.next('ConnectionClosed', { peerId: b.id });
      assert.equal(reason.tag, 'Error');
      // Also a write that reaches the bridge before its connection's end is seen gives that end.
      assert.match(Object.values(reason.inner)[0], /^relay (connection closed: .+|bridge closed)$/);
      await b.next('ConnectionClosed', { peerId: a.id });

      await a.next('RelayReservationLost', { relayPeerId: relay.id });
      await a.next('RelayReserved', { relayPeerId: relay.id });
      await Promise.all([b.connect(a.id), a.ready(b.id)]);
      await assertEchoes(b, a);
    });

    test('closing during the handshake of a circuit drains', async (t) => {
      const relay = startRelay(t, { listen: [listen] });
      const [a, b] = [await startClient(t, [relay]), await startClient(t, [relay])];
      await new Promise((bridged) => {
        relay.tap = () => new Promise(() => bridged());
        a.endpoint.connect(b.id);
      });
      // The budget ends before any of the circuit's own timeouts could end the handshake.
      for (const peer of [a, b]) assert.equal((await peer.close(10_000)).outcome, 'Drained');
    });
  });
}

describe('a relay that fails', { concurrency: true }, () => {
  const cases = {
    refuses: [
      (hop) => hop.write(frame({ 1: 2, 5: 202 })),
      /relay refused: PermissionDenied: PERMISSION_DENIED \(202\)$/,
    ],
    'sends garbage': [
      (hop) => hop.write(Buffer.from('ffff03', 'hex')),
      /protocol error: relay frame length exceeds maximum size \(65535 > 8192\)$/,
    ],
    'resets the stream': [
      async (hop) => hop.reset(),
      /protocol error: HOP stream closed before the circuit was bridged$/,
    ],
    'stays silent': [
      async () => {},
      /HOP status timed out after \d+ ms \(budget 12000 ms\) at relay \w+$/,
    ],
  };
  for (const [name, [onConnect, text]] of Object.entries(cases)) {
    test(`${name}: the failure says so, and a second relay serves`, async (t) => {
      const [bad, good] = [Object.assign(startRelay(t), { onConnect }), startRelay(t)];
      const target = await startClient(t, [good]);
      const [unlucky, lucky] = [await startClient(t, [bad]), await startClient(t, [bad, good])];

      const [detail, { path }] = await Promise.all([
        connectFailure(unlucky, target),
        lucky.connect(target.id),
      ]);
      assert.ok(detail.startsWith(`every route failed: ; relay ${bad.addrs[0]}: `), detail);
      assert.match(detail, text);
      assert.deepEqual(path, through(good));
      await assertEchoes(lucky, target);
      [unlucky, lucky].forEach(assertSawOnlyOwnStreams);
    });
  }

  test('misnames the initiator: nobody is connected', async (t) => {
    const [relay, bystander] = [startRelay(t), startPeer(t)];
    relay.falseInitiator = bystander.id;
    const [a, b] = [await startClient(t, [relay]), await startClient(t, [relay])];

    assert.match(await connectFailure(a, b), /promoted circuit closed$/);
    assert.match((await b.next('EndpointError')).detail, /failed before it was established/);
    assert.deepEqual(
      b.seen('ConnectionEstablished', ({ peerId }) => peerId !== relay.id),
      [],
    );
    assert.deepEqual(a.endpoint.connectedPeers(), [relay.id]);
  });
});

test('the circuit cap holds in both roles, and a closed circuit frees its slot', async (t) => {
  const relay = startRelay(t);
  const capped = await startClient(t, [relay], { limits: { maxCircuits: 1n } });
  const [first, second] = [await startClient(t, [relay]), await startClient(t, [relay])];
  await Promise.all([first.connect(capped.id), capped.ready(first.id)]);

  assert.match(await connectFailure(second, capped), /RESOURCE_LIMIT_EXCEEDED \(201\)$/);
  assert.match(await connectFailure(capped, second), /circuits exhausted$/);

  first.endpoint.disconnect(capped.id);
  await capped.next('ConnectionClosed', { peerId: first.id });
  await second.connect(capped.id);
});

test('a reservation is advertised in identify, renewed in time and on resume', async (t) => {
  const relay = Object.assign(startRelay(t), { ttlSecs: 1 });
  const client = await startClient(t, [relay]);
  relay.ttlSecs = 3600;
  const { expiresUnixSecs } = await client.next(
    'RelayReserved',
    (reserved) => reserved.expiresUnixSecs > Date.now() / 1000 + 60,
  );
  assert.deepEqual(client.endpoint.activeReservation(), { relayPeerId: relay.id, expiresUnixSecs });

  client.endpoint.resume();
  await client.next('RelayReserved', (renewed) => renewed.expiresUnixSecs >= expiresUnixSecs);
  assert.deepEqual(client.seen('RelayReservationLost'), []);

  const observer = startPeer(t);
  await observer.connect([client.addrs.find((addr) => addr.includes('/tcp/'))]);
  const relayed = `${relay.addrs[0]}/p2p-circuit`;
  assert.ok(observer.endpoint.peerInfo(client.id).listenAddrs.includes(relayed));
  assert.ok(!client.addrs.some((addr) => addr.includes('p2p-circuit')));
});

test('a relay can be named', async (t) => {
  const relay = startRelay(t);
  const relays = [relay.addrs[0].replace('/ip4/127.0.0.1', '/dns4/localhost')];
  const [a, b] = [await startClient(t, [relay], { relays }), await startClient(t, [relay])];
  assert.deepEqual((await a.connect(b.id)).path, through(relay));
});

test('a direct address is used unless relaying is forced', async (t) => {
  const relay = startRelay(t);
  const target = await startClient(t, [relay], { forceRelay: false });
  const forced = await startClient(t, [relay]);
  assert.deepEqual((await forced.connect(target)).path, through(relay));

  const free = await startClient(t, [relay], { forceRelay: false });
  assert.deepEqual((await free.connect(target)).path, { tag: 'Direct' });
});

test('private addresses are not punched, and the circuit stays', async (t) => {
  const relay = startRelay(t);
  const a = await startClient(t, [relay], { forceRelay: false });
  const b = await startClient(t, [relay], { forceRelay: false });
  const connectId = a.endpoint.connect(b.id);
  const { reason } = await a.next('HolePunchFailed', { connectId, attempt: 1 });
  assert.equal(reason, 'no dialable remote addresses in DCUtR CONNECT');
  assert.deepEqual((await a.next('PathEstablished', { connectId })).path, through(relay));
  await assertEchoes(a, b);
  [a, b].forEach(assertSawOnlyOwnStreams);
});
