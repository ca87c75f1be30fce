'use strict';

const assert = require('node:assert/strict');
const { once } = require('node:events');
const net = require('node:net');
const { describe, test } = require('node:test');

const { generateHybridSecretKey, generateSecretKey, peerIdFromSecretKey } = require('../..');
const { ECHO, connectedPair, startChild, startPeer } = require('../support');

const STRANGER = peerIdFromSecretKey(generateSecretKey());

/** The peer address of a TCP server that accepts connections and never says a word. */
async function silentServer(t) {
  const server = net.createServer((socket) => socket.on('error', () => {}).resume());
  await once(server.listen(0, '127.0.0.1'), 'listening');
  t.after(() => server.close());
  return { server, addr: `/ip4/127.0.0.1/tcp/${server.address().port}/p2p/${STRANGER}` };
}

async function failureOf(peer, target) {
  const connectId = peer.endpoint.connect(target);
  const { kind, detail } = await peer.next('ConnectFailed', { connectId });
  return { kind, detail };
}

// Concurrent, so that the others run while one waits out the fixed 30 s of a connect attempt.
describe('connections over TCP', { concurrency: true }, () => {
  test('a connect that gets no answer fails with Timeout', async (t) => {
    const a = startPeer(t, { limits: { tcp: { handshakeTimeoutMs: 'never' } } });
    const { kind, detail } = await failureOf(a, [(await silentServer(t)).addr]);
    assert.equal(kind, 'Timeout');
    assert.match(detail, /^connect deadline elapsed after 3\d{4} ms$/);
  });

  test('connect, identify, ping and disconnect', async (t) => {
    const a = startPeer(t);
    const b = startPeer(t, { agentVersion: 'bob/ü' });
    assert.match(b.addrs[0], new RegExp(`^/ip4/127\\.0\\.0\\.1/tcp/[1-9]\\d*/p2p/${b.id}$`));
    const remoteAddr = b.addrs[0].replace(/\/p2p.*/, '');

    assert.equal(a.endpoint.connect(b.addrs), 1n);
    const { connId } = await a.next('ConnectionEstablished', { peerId: b.id });
    assert.equal(typeof connId, 'bigint');
    assert.deepEqual(Object.entries(await a.next('PathEstablished')), [
      ['connectId', 1],
      ['peerId', b.id],
      ['connId', connId],
      ['path', { tag: 'Direct' }],
    ]);

    const { info } = await a.next('IdentifyReceived', { peerId: b.id, connId });
    assert.equal(info.agentVersion, 'bob/ü');
    assert.deepEqual(info.listenAddrs, [remoteAddr]);
    assert.match(info.observedAddr, /^\/ip4\/127\.0\.0\.1\/tcp\/\d+$/);
    assert.ok(info.protocols.includes(ECHO) && Buffer.isBuffer(info.publicKey));
    assert.equal((await b.next('IdentifyReceived')).info.agentVersion, 'corvane-node/0.16.0');
    assert.deepEqual((await a.next('PeerReady')).protocols, info.protocols);

    const view = () => ({
      peers: a.endpoint.connectedPeers(),
      ready: a.endpoint.isPeerReady(b.id),
      info: a.endpoint.peerInfo(b.id),
      path: a.endpoint.path(b.id),
      connection: a.endpoint.connectionInfo(b.id),
    });
    const path = { tag: 'Direct' };
    const connection = { peerId: b.id, connId, remoteAddr, path, readyProtocols: info.protocols };
    assert.deepEqual(view(), { peers: [b.id], ready: true, info, path, connection });

    a.endpoint.ping(b.id);
    assert.equal(
      typeof (await a.next('PingRttMeasured', { peerId: b.id, connId })).rttMs,
      'number',
    );

    a.endpoint.disconnect(b.id);
    assert.deepEqual(await a.next('ConnectionClosed'), {
      peerId: b.id,
      connId,
      reason: { tag: 'Local' },
    });
    assert.deepEqual((await b.next('ConnectionClosed')).reason, {
      tag: 'Remote',
      inner: { code: 0 },
    });
    assert.deepEqual(view(), { peers: [], ready: false, info: null, path: null, connection: null });
  });

  test('connect by name', async (t) => {
    const [a, b] = [startPeer(t), startPeer(t)];
    const { peerId } = await a.connect([b.addrs[0].replace('/ip4/127.0.0.1', '/dns4/localhost')]);
    assert.equal(peerId, b.id);
  });

  test('hybrid identities meet under the strictest policies, which keep a classical peer out', async (t) => {
    const strict = () => ({
      secretKey: generateHybridSecretKey(),
      pqKexPolicy: 'require',
      pqAuthPolicy: 'require',
    });
    const [, b] = await connectedPair(t, strict(), strict());
    await assert.rejects(
      startPeer(t, { pqKexPolicy: 'classical' }).connect(b),
      /every route failed/,
    );
  });

  test('cancelConnect ends the attempt and hangs up its dial', async (t) => {
    const a = startPeer(t);
    const { server, addr } = await silentServer(t);
    const connectId = a.endpoint.connect([addr]);
    const [socket] = await once(server, 'connection');
    const hungUp = new Promise((resolve) => socket.on('close', resolve));

    a.endpoint.cancelConnect(connectId);
    assert.deepEqual(await a.next('ConnectCancelled'), { connectId: 1, peerId: STRANGER });
    await hungUp;
    a.endpoint.cancelConnect(connectId);
    a.endpoint.cancelConnect(2n ** 64n - 1n);
    await a.close();
    assert.deepEqual(
      a.log.map(({ tag }) => tag),
      ['ConnectCancelled', 'EndpointClosed'],
    );
  });

  test('a connect with nothing to try fails with NoPathAvailable', async (t) => {
    assert.deepEqual(await failureOf(startPeer(t), STRANGER), {
      kind: 'NoPathAvailable',
      detail: 'no usable route: no known addresses and no relay configured',
    });
  });

  test('a refused dial and a wrong identity fail with DialFailed', async (t) => {
    const [a, b] = [startPeer(t), startPeer(t)];
    const closedPort = `/ip4/127.0.0.1/tcp/1/p2p/${STRANGER}`;
    const impostor = b.addrs[0].replace(b.id, STRANGER);
    for (const [addr, reason] of [
      [closedPort, /connection refused/i],
      [impostor, /peer/],
    ]) {
      const { kind, detail } = await failureOf(a, [addr]);
      assert.equal(kind, 'DialFailed');
      assert.ok(detail.startsWith(`every route failed: ${addr} (`), detail);
      assert.match(detail.replace(addr, ''), reason);
    }
  });

  test('a ping to a frozen process times out, and its death closes the connection', async (t) => {
    const child = startChild(t, ({ Peer }) => process.send(new Peer().addrs));
    const a = startPeer(t, { timeouts: { pingMs: 50n } });
    const { peerId } = await a.connect(await child.message());

    child.process.kill('SIGSTOP');
    // The signal takes a moment to reach every thread.
    do a.endpoint.ping(peerId);
    while ((await a.nextOf(['PingRttMeasured', 'PingFailed'])).tag !== 'PingFailed');
    assert.equal(a.seen('PingFailed')[0].cause, 'TimedOut');

    child.process.kill('SIGKILL');
    await a.next('ConnectionClosed', { peerId });
  });
});
