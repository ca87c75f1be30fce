'use strict';

const assert = require('node:assert/strict');
const { randomBytes } = require('node:crypto');
const { test } = require('node:test');

const { QUIC, connectedPair, startPeer } = require('../support');

for (const [family, wildcard, loopback] of [
  ['IPv4', '/ip4/0.0.0.0/', '/ip4/127.0.0.1/'],
  ['IPv6', '/ip6/::/', '/ip6/::1/'],
]) {
  test(`without a listen option, endpoints meet over QUIC on ${family}`, async (t) => {
    const [a, b] = [startPeer(t, { listen: undefined }), startPeer(t, { listen: undefined })];
    b.echo();
    await a.connect([
      b.addrs.find((addr) => addr.startsWith(wildcard)).replace(wildcard, loopback),
    ]);
    assert.ok(b.endpoint.connectionInfo(a.id).remoteAddr.startsWith(`${loopback}udp/`));
    const stream = await a.open(b);
    await stream.write('hello');
    assert.equal(String(await stream.read(5)), 'hello');
  });
}

test('what was written without a half-close arrives whole after close', async (t) => {
  const [a, b] = await connectedPair(t, { listen: [QUIC] });
  const sent = randomBytes(1_000_000);
  const [outgoing, incoming] = await Promise.all([a.open(b), b.accept()]);
  outgoing.send(sent);
  const [{ outcome }, received] = await Promise.all([a.close(5000), incoming.readAll()]);
  assert.equal(outcome, 'Drained');
  assert.ok(received.equals(sent));
});
