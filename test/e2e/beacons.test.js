'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { QUIC, TCP, startPeer } = require('../support');
const { peerIdBytes } = require('../support/wire');

const TOPIC = 'test-beacons';
const discovery = (autoDial) => ({
  topic: TOPIC,
  beaconIntervalMs: 100n,
  peerTtlMs: 3000n,
  autoDial,
});
const bare = (peer) => peer.addrs.map((addr) => addr.split('/p2p/')[0]);

for (const [name, listen] of Object.entries({ TCP, QUIC })) {
  test(`two endpoints that know only a third find and dial each other over ${name}`, async (t) => {
    const [hub, a, b] = [false, true, true].map((autoDial) =>
      startPeer(t, { listen: [listen], discovery: discovery(autoDial) }),
    );
    await Promise.all([a.connect(hub), b.connect(hub)]);
    await Promise.all([a.ready(b.id), b.ready(a.id)]);
    assert.deepEqual(await a.next('PeerDiscovered', { peerId: b.id }), {
      peerId: b.id,
      addrs: bare(b),
      source: 'SignedBeacon',
    });

    await Promise.all([a, b].map((peer) => peer.next('PeerDiscovered', { peerId: hub.id })));
    await hub.close();
    await Promise.all([a, b].map((peer) => peer.next('PeerExpired', { peerId: hub.id })));
    const [{ peerId, beaconAddrs, mdnsAddrs, connected }, ...others] = a.endpoint.knownPeers();
    assert.deepEqual(
      [peerId, beaconAddrs, mdnsAddrs, connected, others],
      [b.id, bare(b), [], true, []],
    );

    await Promise.all([a.close(), b.close()]);
    for (const peer of [hub, a, b]) {
      assert.deepEqual(
        ['Message', 'PeerSubscribed', 'PeerUnsubscribed'].flatMap((tag) => peer.seen(tag)),
        [],
      );
    }
    assert.equal(a.seen('PathEstablished').length + b.seen('PathEstablished').length, 2);
  });
}

test('without autoDial a discovered peer is reached by its identifier', async (t) => {
  const [hub, a, b] = [1, 2, 3].map(() => startPeer(t, { discovery: discovery(false) }));
  await Promise.all([a.connect(hub), b.connect(hub)]);
  await a.next('PeerDiscovered', { peerId: b.id });
  assert.deepEqual(a.endpoint.connectedPeers(), [hub.id]);
  assert.deepEqual((await a.connect(b.id)).path, { tag: 'Direct' });
});

test('a beacon with a foreign key is a violation, and the topic is reserved', async (t) => {
  const victim = startPeer(t, { discovery: discovery(true) });
  const [forger, other] = [startPeer(t), startPeer(t)];
  await forger.connect(victim);
  await forger.next('PeerSubscribed', { topic: TOPIC });
  // The identifier of an Ed25519 key is that key, behind a length.
  const key = peerIdBytes(other.id).subarray(2);
  forger.endpoint.publish(TOPIC, Buffer.concat([Buffer.from([0x0a, key.length]), key]));

  assert.deepEqual(await victim.next('DiscoveryProtocolViolation'), {
    peerId: forger.id,
    source: 'SignedBeacon',
    reason: 'discovery public key does not match publisher',
    suppressed: 0,
  });
  assert.deepEqual(victim.endpoint.knownPeers(), []);
  assert.throws(() => victim.endpoint.publish(TOPIC, key), { code: 'NotPermitted' });
});
