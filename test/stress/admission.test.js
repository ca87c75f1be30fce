'use strict';

// An attacker in another process fills an endpoint's tables with handshakes that never finish,
// while honest peers connect and echo over the attacked transport and the endpoint dials out.
//
//   node test/stress/admission.test.js [--seconds <n>]

const assert = require('node:assert/strict');
const { randomBytes } = require('node:crypto');
const { test } = require('node:test');
const { setTimeout } = require('node:timers/promises');
const { Peer, QUIC, TCP, startChild, startPeer } = require('../support');
const { assertEchoes, numericArguments } = require('./support');

/** How long each attack lasts; honest peers come every few seconds meanwhile. */
const { seconds } = numericArguments({ seconds: 6 });
const HONEST_MS = 5000;
const CHECK_EVERY_MS = 3000;
/** The length of the endpoint's handshake and idle timeouts, and the lingering of closed sockets. */
const SETTLE_MS = 45_000;
/** A quarter of the default 1024 connections, which handshakes may hold, and room for the rest. */
const MAX_HELD_DESCRIPTORS = 256 + 64;

/** An endpoint with the default limits, which echoes and dials where it is told. */
function victim({ Peer, QUIC, TCP }, support) {
  const { resources } = require(support);
  const peer = new Peer({ listen: [TCP, QUIC] });
  peer.echo();
  process.on('disconnect', () => process.exit());
  process.on('message', async ({ dial }) => {
    if (!dial) return process.send(resources());
    const began = performance.now();
    try {
      const { peerId } = await peer.connect(dial);
      peer.endpoint.disconnect(peerId);
      process.send({ ms: performance.now() - began });
    } catch (error) {
      process.send({ error: error.message });
    }
    peer.forget();
  });
  process.send({ id: peer.id, addrs: peer.addrs });
}

async function flooder(_, module, target) {
  const flood = new (require(module).HandshakeFlood)(target);
  process.on('disconnect', () => process.exit());
  process.on('message', async ({ attack, ...how }) => {
    if (attack !== 'stop') await flood[attack](how);
    process.send(attack === 'stop' ? await flood.stop() : flood.counts);
  });
  process.send('ready');
}

function ask(child, request) {
  child.send(request);
  return child.message();
}

const over = (listen, addrs) => addrs.filter((addr) => addr.includes(listen.split('/')[3]));

/** An honest peer connects over `listen`, and echoes 1 MiB, in time. */
async function assertHonestGetsIn(t, target, listen) {
  const honest = startPeer(t, { listen: [listen] });
  const began = performance.now();
  const timer = setTimeout(HONEST_MS, 'late');
  const done = (async () => {
    await honest.connect(over(listen, target.addrs));
    await assertEchoes(honest, target, randomBytes(1 << 20));
  })();
  assert.notEqual(
    await Promise.race([done, timer]),
    'late',
    `no honest peer over ${listen} in time`,
  );
  t.diagnostic(`honest peer over ${listen} in ${Math.round(performance.now() - began)} ms`);
  await honest.close(0);
}

async function assertDialsOut(t, flooded, third, listen) {
  const { ms, error } = await ask(flooded, { dial: over(listen, third.addrs) });
  assert.equal(error, undefined);
  assert.ok(ms < HONEST_MS, `the dial took ${ms} ms`);
}

const ATTACKS = [
  { name: 'silent TCP sockets', listen: TCP, attack: 'silentTcp', count: 1100 },
  {
    name: 'silent TCP sockets that reconnect',
    listen: TCP,
    attack: 'silentTcp',
    count: 1100,
    perSecond: 35,
  },
  {
    name: 'half-open QUIC handshakes',
    listen: QUIC,
    attack: 'halfOpenQuic',
    count: 1100,
    perSecond: 50,
  },
];

test('honest peers get in while unfinished handshakes fill the tables', async (t) => {
  const lifetimeMs = ATTACKS.length * (seconds * 1000 + 60_000) + SETTLE_MS + 60_000;
  const flooded = startChild(t, victim, { args: [require.resolve('./support')], lifetimeMs });
  const target = await flooded.message();
  const third = startPeer(t, { listen: [TCP, QUIC] });
  const flooding = startChild(t, flooder, {
    args: [require.resolve('./handshake_flood'), target],
    lifetimeMs,
  });
  await flooding.message();
  const baseline = await ask(flooded, {});

  for (const { name, listen, ...attack } of ATTACKS) {
    await t.test(name, async (t) => {
      await ask(flooding, attack);
      const held = await ask(flooded, {});
      for (const end = Date.now() + seconds * 1000; ; await setTimeout(CHECK_EVERY_MS)) {
        await assertHonestGetsIn(t, target, listen);
        await assertDialsOut(t, flooded, third, listen);
        if (Date.now() >= end) break;
      }
      const counts = await ask(flooding, { attack: 'stop' });
      t.diagnostic(JSON.stringify({ ...counts, held, baseline }));
      assert.ok(Math.max(counts.sockets, counts.answered) >= attack.count, 'the flood fell short');
      assert.ok(held.descriptors < baseline.descriptors + MAX_HELD_DESCRIPTORS, 'too many held');
    });
  }

  flooding.process.kill('SIGKILL');
  let descriptors;
  for (const end = Date.now() + SETTLE_MS; Date.now() < end; await setTimeout(500)) {
    ({ descriptors } = await ask(flooded, {}));
    if (descriptors <= baseline.descriptors) break;
  }
  t.diagnostic(`descriptors: ${baseline.descriptors} before, ${descriptors} after`);
  assert.ok(descriptors <= baseline.descriptors, 'descriptors were not given back');
});
