'use strict';

const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const { test } = require('node:test');
const { generateHybridSecretKey, generateSecretKey } = require('../..');
const { QUIC, TCP, connectedPair, startPeer } = require('../support');
const { ED25519_KEYS } = require('../support/ed25519');

const MESHSUB = '/meshsub/1.1.0';
const TOPIC = 'news';

/** Between ready peers, each grafts the other as soon as it hears of the subscription. */
async function meshed(a, b) {
  await a.next('PeerSubscribed', { peerId: b.id, topic: TOPIC });
  await b.next('PeerSubscribed', { peerId: a.id, topic: TOPIC });
}

for (const [transport, listen] of Object.entries({ TCP, QUIC })) {
  for (const [identity, generate] of Object.entries({
    Ed25519: generateSecretKey,
    hybrid: generateHybridSecretKey,
  })) {
    test(`a chain of three carries 6 MB over ${transport} with ${identity} keys`, async (t) => {
      const chain = [1, 2, 3].map(() => startPeer(t, { listen: [listen], secretKey: generate() }));
      const [first, middle, last] = chain;
      await first.connect(middle);
      await middle.connect(last);
      for (const peer of chain) assert.equal(peer.endpoint.subscribe(TOPIC), true);
      await meshed(first, middle);
      await meshed(middle, last);

      // The middle drops what exceeds its 32 queued frames, so each batch waits for the last.
      for (let batch = 0; batch < 6; batch++) {
        const payloads = Array.from({ length: 20 }, () => crypto.randomBytes(50_000));
        for (const payload of payloads) first.endpoint.publish(TOPIC, payload);
        for (const payload of payloads) {
          // What a script does to its copy must not reach the next hop.
          (await middle.next('Message')).data.fill(0);
          const { data, fromPeerId, topics, signed } = await last.next('Message');
          assert.ok(data.equals(payload));
          assert.deepEqual(
            { fromPeerId, topics, signed },
            { fromPeerId: first.id, topics: [TOPIC], signed: true },
          );
        }
      }
      assert.deepEqual(
        chain.map((peer) => peer.seen('Message').length),
        [0, 120, 120],
      );
      for (const peer of chain) {
        assert.deepEqual(peer.seen('GossipsubOutboundFailure'), []);
        assert.deepEqual(peer.seen('GossipsubProtocolViolation'), []);
      }
    });
  }
}

test('a subscription ends by unsubscribing or with the connection', async (t) => {
  const [a, b] = await connectedPair(t);
  for (const topic of ['one', 'two']) b.endpoint.subscribe(topic);
  assert.equal(b.endpoint.subscribe('one'), false);
  await a.next('PeerSubscribed', { topic: 'two' });
  a.endpoint.publish('two', Buffer.alloc(0));
  assert.equal((await b.next('Message', { topics: ['two'] })).data.length, 0);

  assert.deepEqual([b.endpoint.unsubscribe('one'), b.endpoint.unsubscribe('one')], [true, false]);
  await a.next('PeerUnsubscribed', { peerId: b.id, topic: 'one' });
  b.endpoint.disconnect(a.id);
  await a.next('PeerUnsubscribed', { peerId: b.id, topic: 'two' });
});

// An encoder and a signer that share nothing with the add-on.

const varint = (n) => (n < 128 ? [n] : [(n % 128) + 128, ...varint(Math.floor(n / 128))]);
const prefixed = (bytes) => Buffer.concat([Buffer.from(varint(bytes.length)), bytes]);
const field = (number, value) =>
  Buffer.concat([Buffer.of(number * 8 + 2), prefixed(Buffer.from(value))]);
const publishFrame = (message) => prefixed(field(2, message));

const [author, stranger] = ED25519_KEYS;
const authorId = Buffer.concat([Buffer.from('002408011220', 'hex'), author.publicBytes]);

const unsigned = (data, seqno) =>
  Buffer.concat([field(1, authorId), field(2, data), field(3, [seqno]), field(4, TOPIC)]);

function signed(data, seqno, privateKey = author.privateKey) {
  const fields = unsigned(data, seqno);
  const covered = Buffer.concat([Buffer.from('libp2p-pubsub:'), fields]);
  return Buffer.concat([fields, field(5, crypto.sign(null, covered, privateKey))]);
}

/** A subscriber, and a peer whose script writes gossipsub frames to it by hand. */
async function handWrittenPair(t, options) {
  const [writer, reader] = await connectedPair(t, { protocols: [MESHSUB] }, options ?? {});
  reader.endpoint.subscribe(TOPIC);
  return { writer, reader, open: () => writer.open(reader, MESHSUB) };
}

test('a message signed by hand is accepted, also after its forgeries', async (t) => {
  const { writer, reader, open } = await handWrittenPair(t);
  const stream = await open();
  for (const [message, reason] of [
    [signed('forged', 7, stranger.privateKey), 'invalid signature'],
    [unsigned('forged', 7), 'message is unsigned'],
    [
      Buffer.concat([unsigned('forged', 7), field(5, 'short')]),
      'signature has the wrong length for its key',
    ],
    [field(2, 'anonymous'), 'message has no from field'],
  ]) {
    await stream.write(publishFrame(message));
    assert.deepEqual(await reader.next('GossipsubProtocolViolation'), {
      peerId: writer.id,
      reason: `message rejected: ${reason}`,
    });
  }

  await stream.write(
    Buffer.concat(
      [signed('genuine', 7), signed('genuine', 7), signed('next', 8)].map(publishFrame),
    ),
  );
  const genuine = await reader.next('Message');
  assert.deepEqual(
    [String(genuine.data), [...genuine.seqno], genuine.signed],
    ['genuine', [7], true],
  );
  assert.notEqual(genuine.fromPeerId, writer.id);
  assert.equal(String((await reader.next('Message')).data), 'next');
});

test('allowUnsigned admits an unsigned message and marks it', async (t) => {
  const { reader, open } = await handWrittenPair(t, { allowUnsigned: true });
  await (await open()).write(publishFrame(unsigned('plain', 1)));
  assert.equal((await reader.next('Message')).signed, false);
});

test('a message reaches the script with all its topics, however many', async (t) => {
  const { reader, open } = await handWrittenPair(t, { allowUnsigned: true });
  const others = [...Array(30_000).fill(''), 'läst', ''];
  const message = Buffer.concat([unsigned('wide', 1), ...others.map((topic) => field(4, topic))]);
  await (await open()).write(publishFrame(message));
  assert.deepEqual((await reader.next('Message')).topics, [TOPIC, ...others]);
});

test('a bad frame resets its stream and the connection lives', async (t) => {
  const { writer, reader, open } = await handWrittenPair(t);
  for (const [bytes, reason] of [
    [varint(65_537), /^frame of 65537 bytes$/],
    [[0x80, 0x00], /^malformed frame: ./],
    [prefixed(field(2, field(4, [0xff]))), /^malformed RPC: invalid UTF-8/],
    [[0x05, 0x12], /^EOF inside a frame$/],
  ]) {
    const stream = await open();
    await stream.write(Buffer.from(bytes));
    if (reason.source.includes('EOF')) stream.end();
    assert.match((await reader.next('GossipsubProtocolViolation')).reason, reason);
    await writer.next('StreamClosed', stream.ids);
  }
  await (await open()).write(publishFrame(signed('still here', 1)));
  assert.equal(String((await reader.next('Message')).data), 'still here');
  assert.deepEqual(reader.seen('ConnectionClosed'), []);
});
