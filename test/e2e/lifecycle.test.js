'use strict';

const assert = require('node:assert/strict');
const { createHash } = require('node:crypto');
const fs = require('node:fs');
const { test } = require('node:test');

const { NodeEndpoint, generateSecretKey, peerIdFromSecretKey } = require('../..');
const { ECHO, connectedPair, options, startChild, startPeer } = require('../support');

const STOPPED = { code: 'Stopped', message: 'endpoint is stopped' };
const STRANGER = peerIdFromSecretKey(generateSecretKey());

/** Waits, without draining, until every endpoint has queued its last record and rung for it. */
async function threadsEnded() {
  const isOurs = (task) => {
    try {
      return fs.readFileSync(`/proc/self/task/${task}/comm`, 'utf8').startsWith('corvane-');
    } catch {
      return false;
    }
  };
  while (fs.readdirSync('/proc/self/task').some(isOurs)) await new Promise(setImmediate);
  await new Promise(setImmediate);
}

test('calls made before start take effect once it is called', async (t) => {
  const b = startPeer(t);
  const endpoint = new NodeEndpoint(generateSecretKey(), options());
  t.after(() => endpoint.close(0));
  endpoint.connect(b.addrs);
  assert.equal(endpoint.isRunning(), false);
  assert.deepEqual(endpoint.connectedPeers(), []);

  endpoint.start(() => {});
  assert.equal(endpoint.isRunning(), true);
  await b.next('PeerReady', { peerId: endpoint.peerId() });
});

test('an endpoint without services says so', (t) => {
  const { endpoint } = startPeer(t);
  assert.equal(endpoint.reachability(), 'Unknown');
  assert.equal(endpoint.activeReservation(), null);
  assert.deepEqual(endpoint.knownPeers(), []);
  assert.equal(endpoint.discoveryNowMs(), null);
  assert.equal(endpoint.resume(), undefined);
});

test('after close, started or not, only the methods that need no engine work', () => {
  for (const started of [false, true]) {
    const endpoint = new NodeEndpoint(generateSecretKey(), options());
    const [id, addrs, data] = [endpoint.peerId(), endpoint.listenAddrs(), Buffer.alloc(1)];
    if (started) endpoint.start(() => {});
    endpoint.close(0);

    const refused = {
      abandonStream: [1n, 1n],
      activeReservation: [],
      addProtocol: [ECHO],
      cancelConnect: [1n],
      closeStreamWrite: [1n, 1n],
      connect: [id],
      connectedPeers: [],
      connectionInfo: [id],
      disconnect: [id],
      discoveryNowMs: [],
      isPeerReady: [id],
      knownPeers: [],
      openStream: [id, ECHO],
      path: [id],
      peerInfo: [id],
      ping: [id],
      publish: ['topic', data],
      reachability: [],
      resetStream: [1n, 1n],
      sendStream: [1n, 1n, data],
      start: [() => {}],
      streamConsumed: [1n, 1n, 1],
      subscribe: ['topic'],
      unsubscribe: ['topic'],
    };
    for (const [method, args] of Object.entries(refused)) {
      assert.throws(() => endpoint[method](...args), STOPPED, method);
    }
    assert.throws(() => endpoint.ping(''), { code: 'InvalidPeerId' });
    assert.throws(() => endpoint.publish('topic', Buffer.alloc(65537)), {
      code: 'MessageTooLarge',
    });

    assert.deepEqual(
      [
        endpoint.isRunning(),
        endpoint.resume(),
        endpoint.close(-1),
        endpoint.peerId(),
        endpoint.listenAddrs(),
      ],
      [false, undefined, undefined, id, addrs],
    );
    if (!started) assert.deepEqual(endpoint.drainEvents(10), []);
  }
});

test('the doorbell rings only when the queue was empty', async () => {
  const endpoint = new NodeEndpoint(generateSecretKey(), options());
  const calls = [];
  let rung;
  const ring = () => new Promise((resolve) => (rung = resolve));
  endpoint.start(function (...args) {
    calls.push([this, ...args]);
    rung();
  });

  endpoint.connect(STRANGER);
  await ring();
  endpoint.connect(STRANGER);
  endpoint.close(0);
  assert.deepEqual(endpoint.drainEvents(0), []);
  await threadsEnded();

  assert.deepEqual(calls, [[undefined]]);
  const tags = (max) => endpoint.drainEvents(max).map(({ tag }) => tag);
  assert.deepEqual([tags(1), tags(-1)], [['ConnectFailed'], ['ConnectFailed', 'EndpointClosed']]);
});

test('a script that falls behind is told which connect attempts it missed', async () => {
  const endpoint = new NodeEndpoint(generateSecretKey(), options());
  for (let count = 0; count < 4097; count++) endpoint.connect(STRANGER);
  const rung = new Promise((resolve) => endpoint.start(resolve));
  endpoint.close(0);
  await rung;
  await threadsEnded();

  const records = endpoint.drainEvents(10_000);
  assert.deepEqual(records[0], {
    tag: 'EventsDropped',
    inner: { dropped: 2, totalDropped: 2, terminalConnectIds: [1, 2] },
  });
  assert.equal(records.length, 1 + 4096);
  assert.equal(records.at(-1).tag, 'EndpointClosed');
});

test('close delivers queued writes whole, and the process then exits by itself', async (t) => {
  const size = 16 * 1024 * 1024;
  const b = startPeer(t);
  const writer = async ({ Peer }, addrs, size) => {
    const peer = new Peer();
    const stream = await peer.open((await peer.connect(addrs)).peerId);
    const queued = !stream.send(Buffer.alloc(size, 'last words'));
    stream.end();
    await peer.close(60_000);
    console.log(JSON.stringify({ queued, last: peer.log.at(-1) }));
  };
  const child = startChild(t, writer, { args: [b.addrs, size] });

  const digest = (data) => createHash('sha256').update(data).digest('hex');
  const received = await (await b.accept()).readAll();
  assert.equal(received.length, size);
  assert.equal(digest(received), digest(Buffer.alloc(size, 'last words')));

  const { status, stdout } = await child.exited;
  assert.equal(status, 0);
  assert.deepEqual(JSON.parse(stdout), {
    queued: true,
    last: { tag: 'EndpointClosed', inner: { outcome: 'Drained', unfinished: [] } },
  });
});

test('close gives up on a peer that does not consume, and frees the port', async (t) => {
  const [a, b] = await connectedPair(t);
  const stream = await a.open(b);
  assert.equal(stream.send(Buffer.alloc(16 * 1024 * 1024)), false);
  assert.equal((await a.close(50)).outcome, 'DeadlineExpired');
  await b.next('ConnectionClosed', { peerId: a.id });
  startPeer(t, { listen: [a.addrs[0].replace(/\/p2p.*/, '')] });
});

test('what a peer causes during a long close is not hoarded until its end', async (t) => {
  const [closer, peer] = await connectedPair(t);
  closer.endpoint.subscribe('news');
  await peer.next('PeerSubscribed', { topic: 'news' });

  // The peer does not read, so the close waits.
  const { connId, streamId } = await closer.open(peer);
  const unread = await peer.accept();
  assert.equal(closer.endpoint.sendStream(connId, streamId, Buffer.alloc(8 << 20)), false);
  closer.endpoint.close(600_000);

  try {
    for (let sent = 0; closer.seen('Message').length === 0 && sent < 5000;) {
      await new Promise(setImmediate);
      try {
        peer.endpoint.publish('news', Buffer.from('extra'));
        sent += 1;
      } catch (error) {
        assert.equal(error.code, 'Backpressure');
      }
    }
    await closer.next('Message');
    assert.deepEqual(closer.seen('EndpointClosed'), []);
  } finally {
    unread.discard();
  }
});
