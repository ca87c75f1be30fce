'use strict';

const assert = require('node:assert/strict');
const { createHash, randomBytes } = require('node:crypto');
const { test } = require('node:test');

const { generateSecretKey } = require('../..');
const { ECHO, QUIC, startPeer } = require('../support');
const { openPage, withoutBrowser } = require('../support/browser');

const WEBTRANSPORT = `${QUIC}/webtransport`;
const BULK_BYTES = 4 * 1024 * 1024;

const webAddress = (peer) => peer.addrs.find((address) => address.includes('/webtransport/'));

/** Connects the page as its global `client`, which echoes, and gives its peer identifier. */
async function connectPage(page, peer) {
  const peerId = await page.evaluate(
    async ([address, protocol]) => {
      const echo = async (stream) => {
        for await (const chunk of stream) await stream.write(chunk);
        await stream.end();
      };
      const refuse = (stream) => stream.read(1).then(() => stream.stop(77));
      globalThis.client = await connect(address, { [protocol]: echo, '/test/refuse': refuse });
      return client.id;
    },
    [webAddress(peer), ECHO],
  );
  await peer.ready(peerId);
  return peerId;
}

test('Chromium over WebTransport', { skip: withoutBrowser, timeout: 240_000 }, async (t) => {
  const page = await openPage(t);
  const peer = startPeer(t, { listen: [QUIC, WEBTRANSPORT], protocols: [ECHO, '/test/refuse'] });
  peer.echo();
  const peerId = await connectPage(page, peer);

  await t.test('is authenticated and identified', async () => {
    const { info } = await peer.next('IdentifyReceived', { peerId });
    assert.equal(info.agentVersion, 'browser');
    assert.match(peer.endpoint.connectionInfo(peerId).remoteAddr, /\/quic-v1\/webtransport$/);
  });

  await t.test('gets 4 MiB back on a stream that it opens', async () => {
    const echoed = await page.evaluate(
      async ([protocol, length]) => {
        const stream = await client.open(protocol);
        const sent = Uint8Array.from({ length }, (_, index) => index % 251);
        const writing = stream.write(sent).then(stream.end);
        const received = await new Blob(await Array.fromAsync(stream)).bytes();
        await writing;
        return Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', received)));
      },
      [ECHO, BULK_BYTES],
    );
    const sent = Uint8Array.from({ length: BULK_BYTES }, (_, index) => index % 251);
    assert.deepEqual(Buffer.from(echoed), createHash('sha256').update(sent).digest());
  });

  await t.test('echoes 4 MiB on a stream that the endpoint opens', async () => {
    const stream = await peer.open(peerId);
    const sent = randomBytes(BULK_BYTES);
    const [received] = await Promise.all([
      stream.readAll(),
      stream.write(sent).then(() => stream.end()),
    ]);
    assert.ok(received.equals(sent));
  });

  await t.test("stops a stream with its application's code", async () => {
    const stream = await peer.open(peerId, '/test/refuse');
    await stream.write('x');
    await peer.next('StreamWriteStopped', { ...stream.ids, errorCode: 77 });
  });

  await t.test('shares the socket with a QUIC peer', async (t) => {
    const [plain, web] = peer.addrs.map((address) => address.split('/quic-v1')[0]);
    assert.equal(plain, web);
    const dialer = startPeer(t, { listen: [QUIC] });
    await dialer.connect(peer.addrs.filter((address) => address !== webAddress(peer)));
  });

  await t.test('closes with a code that the script sees', async () => {
    await page.evaluate(() => client.session.close({ closeCode: 4242, reason: 'done' }));
    const { reason } = await peer.next('ConnectionClosed', { peerId });
    assert.equal(reason.tag, 'Remote');
    assert.equal(Number(reason.inner.code), 4242);
  });

  await t.test('sees a clean close when the endpoint disconnects', async () => {
    const again = await connectPage(page, peer);
    peer.endpoint.disconnect(again);
    const closed = await page.evaluate(() => client.session.closed);
    assert.deepEqual(closed, { closeCode: 0, reason: '' });
    await peer.next('ConnectionClosed', { peerId: again, reason: { tag: 'Local' } });
  });
});

test('a restart with the same key gives the same WebTransport address', async (t) => {
  const secretKey = generateSecretKey();
  const first = startPeer(t, { secretKey, listen: [WEBTRANSPORT] });
  const [address] = first.addrs;
  assert.match(address, /\/webtransport(\/certhash\/uEi[\w-]{44}){2}\/p2p\/\w+$/);
  await first.close();

  const listen = [address.slice(0, address.indexOf('/certhash'))];
  assert.deepEqual(startPeer(t, { secretKey, listen }).addrs, [address]);
});
