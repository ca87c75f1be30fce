'use strict';

const assert = require('node:assert/strict');
const { createHash, randomBytes } = require('node:crypto');
const { test } = require('node:test');

const { NodeEndpoint, generateSecretKey } = require('../..');
const {
  ECHO,
  QUIC,
  TCP,
  UNDER_THREAD_SANITIZER,
  connectedPair,
  options,
  startChild,
  startPeer,
} = require('../support');

const MIB = 1024 * 1024;
const TCP_WINDOW = 1703936;

const sha256 = (data) => createHash('sha256').update(data).digest('hex');

/** A round trip: whatever `from` had sent before it has then arrived. */
async function roundTrip(from, to) {
  from.endpoint.ping(to.id ?? to);
  await from.next('PingRttMeasured');
}

test('an echo returns what was sent, and the stream ends on both sides', async (t) => {
  const [a, b] = await connectedPair(t);
  b.echo();
  const stream = await a.open(b);
  assert.deepEqual(Object.entries(a.seen('StreamReady')[0]), [
    ['peerId', b.id],
    ['connId', stream.connId],
    ['streamId', Number(stream.streamId)],
    ['protocolId', ECHO],
    ['initiatedLocally', true],
  ]);

  for (const size of [0, 1, 1000, 16 * 1024, 64 * 1024 + 1, 5 * MIB]) {
    const sent = randomBytes(size);
    const [, received] = await Promise.all([stream.write(sent), stream.read(size)]);
    assert.ok(received.equals(sent), `${size} bytes`);
  }
  stream.end();
  assert.equal((await stream.readAll()).length, 0);
  await Promise.all([a.next('StreamClosed', stream.ids), b.next('StreamClosed')]);
});

// Writes and reads this large are sealed and opened on the threads that all endpoints share.
test('two connections move large writes both ways at once, each intact', async (t) => {
  const pairs = await Promise.all([connectedPair(t), connectedPair(t)]);
  const echoOver = async ([a, b]) => {
    b.echo();
    const stream = await a.open(b);
    const sent = randomBytes(8 * MIB);
    const writes = (async () => {
      for (let at = 0; at < sent.length; at += MIB) await stream.write(sent.subarray(at, at + MIB));
      stream.end();
    })();
    const [, received] = await Promise.all([writes, stream.readAll()]);
    assert.equal(sha256(received), sha256(sent));
  };
  await Promise.all(pairs.map(echoOver));
});

test('short received data comes in buffers of its own, each with its exact bytes', async (t) => {
  const [a, b] = await connectedPair(t);
  b.echo();
  const stream = await a.open(b);
  const chunks = stream[Symbol.asyncIterator]();
  const received = [];
  for (const size of [1, 2, 7, 63, 64, 65, 1000]) {
    const sent = randomBytes(size);
    await stream.write(sent);
    const { value } = await chunks.next();
    assert.ok(Buffer.isBuffer(value), `${size} bytes`);
    assert.deepEqual([value.byteOffset, value.buffer.byteLength], [0, size], `${size} bytes`);
    assert.ok(value.equals(sent), `${size} bytes`);
    received.push([value, sent]);
  }
  for (const [value] of received) new Uint8Array(value.buffer).fill(0xff);
  for (const [value, sent] of received) assert.ok(value.equals(Buffer.alloc(sent.length, 0xff)));
  stream.end();
});

test('scribbling over sent and received buffers corrupts no stream', async (t) => {
  const [a, b] = await connectedPair(t);
  b.serve(ECHO, async (stream) => {
    const hash = createHash('sha256');
    for await (const chunk of stream) {
      hash.update(chunk);
      new Uint8Array(chunk.buffer).fill(0xff);
    }
    await stream.write(hash.digest('hex'));
    stream.end();
  });

  const transfer = async (chunkSize) => {
    const stream = await a.open(b);
    const hash = createHash('sha256');
    for (let count = 0; count < 50; count++) {
      const chunk = randomBytes(chunkSize);
      hash.update(chunk);
      stream.send(chunk);
      chunk.fill(0);
      await stream.flushed();
    }
    stream.end();
    assert.equal(String(await stream.readAll()), hash.digest('hex'));
  };
  await Promise.all([7, 9000, 16384, 65536, 300_000].map(transfer));
});

test('64 MiB wait at the sender until the receiver consumes', async (t) => {
  const receiver = startChild(t, async ({ Peer }) => {
    const { once } = require('node:events');
    const peer = new Peer();
    process.send(peer.addrs);
    const stream = await peer.accept();
    const before = process.memoryUsage.rss();
    process.send('accepted');

    await once(process, 'message');
    await new Promise(setImmediate);
    process.send({ unread: stream.unread, growth: process.memoryUsage.rss() - before });
    const hash = require('node:crypto').createHash('sha256');
    for await (const chunk of stream) hash.update(chunk);
    process.send(hash.digest('hex'));
  });
  const a = startPeer(t);
  const { peerId } = await a.connect(await receiver.message());
  const stream = await a.open(peerId);
  await receiver.message();

  const data = randomBytes(64 * MIB);
  assert.equal(stream.send(data), false);
  const before = process.memoryUsage.rss();
  for (let count = 0; count < 20; count++) {
    assert.throws(() => stream.send(data.subarray(0, 4 * MIB)), {
      code: 'Backpressure',
      message: 'outbound backpressure',
    });
    await roundTrip(a, peerId);
  }
  // Each refused write was copied and freed, which that sanitizer's allocator does not give back.
  if (!UNDER_THREAD_SANITIZER) {
    assert.ok(process.memoryUsage.rss() - before < 24 * MIB, 'the sender grew');
  }
  assert.deepEqual(a.seen('StreamWriteAccepted'), []);

  stream.end();
  assert.throws(() => stream.send('more'), {
    code: 'InvalidState',
    detail: `stream ${stream.streamId} write side is closing`,
  });

  receiver.send('consume');
  const { unread, growth } = await receiver.message();
  assert.ok(unread > 0 && unread <= TCP_WINDOW, `${unread} bytes arrived without credit`);
  // That sanitizer also counts the shadow of every page that the receiver touches afresh.
  if (!UNDER_THREAD_SANITIZER) assert.ok(growth < 24 * MIB, `the receiver grew by ${growth} bytes`);
  await a.next('StreamWriteAccepted', stream.ids);
  assert.equal(await receiver.message(), sha256(data));
});

// The receiver takes records until there are none, as the documentation says, and returns their
// credit at once. Records keep coming while it does, so without an end to its turn it would not
// get back to its event loop until the stream paused.
for (const transport of [TCP, QUIC]) {
  test(`a stream at full speed over ${transport} leaves the receiver's event loop running`, async (t) => {
    const receiver = startChild(
      t,
      async ({ corvane, options }, listen) => {
        const { NodeEndpoint, generateSecretKey } = corvane;
        const endpoint = new NodeEndpoint(generateSecretKey(), options({ listen: [listen] }));
        let received = 0;
        let longest = 0; // the most bytes taken between a timer's setting and its firing
        endpoint.start(() => {
          for (let batch; (batch = endpoint.drainEvents(256)).length > 0;) {
            for (const { tag, inner } of batch) {
              if (tag !== 'StreamData') continue;
              received += inner.data.length;
              endpoint.streamConsumed(inner.connId, BigInt(inner.streamId), inner.data.length);
            }
          }
        });
        const watch = () => {
          const before = received;
          setTimeout(() => {
            longest = Math.max(longest, received - before);
            watch();
          }, 1);
        };
        watch();
        process.send(endpoint.listenAddrs());
        process.on('message', () => process.send({ received, longest }));
      },
      { args: [transport] },
    );
    const a = startPeer(t, { listen: [transport] });
    const { peerId } = await a.connect(await receiver.message());
    const stream = await a.open(peerId);
    const chunk = randomBytes(MIB);
    for (let sent = 0; sent < 256 * MIB; sent += chunk.length) {
      if (!stream.send(chunk)) await stream.flushed();
    }
    await roundTrip(a, peerId);
    receiver.send('report');
    const { received, longest } = await receiver.message();
    assert.ok(received > 128 * MIB, `${received} bytes arrived`);
    assert.ok(longest < 32 * MIB, `${longest} bytes arrived while a timer of 1 ms waited`);
  });
}

// The receiver returns each record's credit while the driver is busy with the next, so most of
// its returns do not wait for the driver. One that asks for more than was delivered still throws at
// once, and all the credit reaches the sender, whose window keeps reopening.
for (const transport of [TCP, QUIC]) {
  test(`over ${transport} returned credit keeps a long transfer going, and too much still throws`, async (t) => {
    const receiver = startChild(
      t,
      async ({ corvane, options }, listen) => {
        const { createHash } = require('node:crypto');
        const { NodeEndpoint, generateSecretKey } = corvane;
        const endpoint = new NodeEndpoint(generateSecretKey(), options({ listen: [listen] }));
        const hash = createHash('sha256');
        const report = { received: 0, records: 0, returned: [], attempts: 0, refusals: [] };
        endpoint.start(() => {
          for (let batch; (batch = endpoint.drainEvents(256)).length > 0;) {
            for (const { tag, inner } of batch) {
              if (tag === 'StreamRemoteWriteClosed') {
                process.send({ ...report, hash: hash.digest('hex') });
              }
              if (tag !== 'StreamData') continue;
              const ids = [inner.connId, BigInt(inner.streamId)];
              hash.update(inner.data);
              report.received += inner.data.length;
              const returned = endpoint.streamConsumed(...ids, inner.data.length);
              if (returned !== undefined) report.returned.push(String(returned));
              if (++report.records % 4 !== 0) continue;
              report.attempts += 1;
              try {
                endpoint.streamConsumed(...ids, 0xffffffff);
              } catch ({ code, detail }) {
                report.refusals.push({ code, detail });
              }
            }
          }
        });
        process.send(endpoint.listenAddrs());
      },
      { args: [transport] },
    );
    const a = startPeer(t, { listen: [transport] });
    const { peerId } = await a.connect(await receiver.message());
    const stream = await a.open(peerId);
    const data = randomBytes(64 * MIB);
    for (let sent = 0; sent < data.length; sent += MIB) {
      if (!stream.send(data.subarray(sent, sent + MIB))) await stream.flushed();
    }
    stream.end();

    const report = await receiver.message();
    assert.equal(report.received, data.length);
    assert.equal(report.hash, sha256(data));
    assert.deepEqual(report.returned, []);
    assert.ok(report.attempts >= 16, `${report.attempts} excessive returns were tried`);
    assert.equal(report.refusals.length, report.attempts);
    for (const refusal of report.refusals) {
      assert.equal(refusal.code, 'Transport');
      assert.match(
        refusal.detail,
        /^cannot acknowledge 4294967295 bytes .* only \d+ are unacknowledged$/,
      );
    }
  });
}

test('a reset reaches the other side, and credit cannot be returned twice', async (t) => {
  const [a, b] = await connectedPair(t);
  const stream = await a.open(b);
  await stream.write('abc');
  const inbound = await b.accept();
  await inbound.read(3);
  assert.throws(() => b.endpoint.streamConsumed(inbound.connId, inbound.streamId, 1), {
    code: 'Transport',
    detail: /^cannot acknowledge 1 bytes .* only 0 are unacknowledged$/,
  });

  stream.reset();
  await Promise.all([a.next('StreamClosed', stream.ids), b.next('StreamClosed', inbound.ids)]);
  assert.throws(() => inbound.send('late'), { code: 'Internal', detail: /is not active$/ });
});

test('abandonStream withdraws undrained records and returns their credit', async (t) => {
  // A closed connection keeps its place until all that it delivered has been accounted for.
  const limits = { tcp: { maxConnections: 1n } };
  const reader = new NodeEndpoint(generateSecretKey(), options({ limits }));
  t.after(() => reader.close(0));
  reader.start(() => {});
  const a = startPeer(t);
  const { peerId } = await a.connect(reader.listenAddrs());
  const streamWithUnreadData = async () => {
    const stream = await a.open(peerId);
    await stream.write('never read');
    await roundTrip(a, peerId);
    let record;
    do [record] = reader.drainEvents(1);
    while (record.tag !== 'StreamReady');
    return [stream, [BigInt(record.inner.connId), BigInt(record.inner.streamId)]];
  };
  const drainedTags = () => reader.drainEvents(100).map(({ tag }) => tag);

  const [open, openIds] = await streamWithUnreadData();
  reader.abandonStream(...openIds);
  await a.next('StreamClosed', open.ids);
  assert.deepEqual(drainedTags(), []);

  const [, orphanIds] = await streamWithUnreadData();
  a.endpoint.disconnect(peerId);
  await a.next('ConnectionClosed');
  while (reader.connectedPeers().length > 0) await new Promise(setImmediate);
  await assert.rejects(a.connect(reader.listenAddrs()), /every route failed/);
  reader.abandonStream(...orphanIds);
  assert.ok(!drainedTags().includes('StreamData'));
  await a.connect(reader.listenAddrs());
});

test('addProtocol registers a protocol whose credit the script returns', async (t) => {
  const [a, b] = [startPeer(t), startPeer(t)];
  const late = '/test/late/1.0.0';
  b.endpoint.addProtocol(late);
  await a.connect(b);
  assert.throws(() => a.endpoint.openStream(b.id, late), {
    code: 'Internal',
    detail: `user protocol '${late}' is not registered`,
  });

  a.endpoint.addProtocol(late);
  await (await a.open(b, late)).write('hello');
  assert.equal(String(await (await b.accept(late)).read(5)), 'hello');
});

test('addProtocol refuses an identifier too long to negotiate, so peers still identify us', async (t) => {
  const [a, b] = [startPeer(t), startPeer(t)];
  const longest = 'l'.repeat(1023);
  b.endpoint.addProtocol(longest);
  for (const length of [1024, 70_000]) {
    assert.throws(() => b.endpoint.addProtocol('z'.repeat(length)), {
      code: 'Internal',
      detail: `a protocol identifier of ${length} bytes is longer than the 1023 bytes that negotiation allows`,
    });
  }
  await a.connect(b);
  assert.equal(a.endpoint.peerInfo(b.id).protocols.at(-1), longest);
});
