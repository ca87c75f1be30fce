'use strict';

// One process floods an endpoint in another, whose script does or does not drain its events.
//
//   node test/stress/flood.test.js [--rounds <n>]

const assert = require('node:assert/strict');
const { randomBytes } = require('node:crypto');
const { test } = require('node:test');
const { setTimeout } = require('node:timers/promises');
const { QUIC, TCP, startChild, startPeer } = require('../support');
const { TOPIC } = require('./attacker');
const {
  SLOWEST_CALL_MS,
  STEADY_MEMORY,
  assertEchoes,
  lateGrowth,
  numericArguments,
} = require('./support');

const { rounds } = numericArguments({ rounds: 40 });
/** In the default run, the gossip alone of one quarter is 19 MiB. */
const MAX_LATE_GROWTH_MIB = 8;
const MAX_CONNECTIONS = 128;

/** Keeps calling its endpoint, and answers each message with its figures. */
function victim({ QUIC, TCP }, support, topic, connections, drains) {
  const { SleepyPeer, resources } = require(support);
  const maxConnections = BigInt(connections);
  const peer = new SleepyPeer({
    listen: [TCP, QUIC],
    limits: { tcp: { maxConnections }, quic: { maxConnections, idleTimeoutMs: 10_000n } },
  });
  peer.echo();
  peer.endpoint.subscribe(topic);
  if (!drains) peer.sleep();

  const totals = { slowestCallMs: 0, messages: 0, dropped: 0 };
  setInterval(() => {
    const began = performance.now();
    peer.endpoint.connectedPeers();
    totals.slowestCallMs = Math.max(totals.slowestCallMs, Math.ceil(performance.now() - began));
  }, 5);
  process.on('disconnect', () => process.exit());
  process.on('message', (request) => {
    if (request === 'wake') peer.wake();
    totals.messages += peer.seen('Message').length;
    for (const { dropped } of peer.seen('EventsDropped')) totals.dropped += dropped;
    const failures = peer.seen('DriverFailed');
    peer.forget();
    process.send({ ...totals, ...resources(), failures });
  });
  process.send({ id: peer.id, addrs: peer.addrs });
}

async function attacker(_, module, target) {
  const attacker = new (require(module).Attacker)(target);
  await attacker.getIn();
  process.on('disconnect', () => process.exit());
  process.on('message', () => attacker.round().then(() => process.send(attacker.counts)));
  process.send('in');
}

function ask(child, request) {
  child.send(request);
  return child.message();
}

/** Half-open connections keep their places until they time out, so an honest peer tries again. */
async function assertServes(t, target, listen) {
  const honest = startPeer(t, { listen: [listen] });
  for (const deadline = Date.now() + 60_000; !honest.endpoint.isPeerReady(target.id);) {
    assert.ok(Date.now() < deadline, `no honest peer gets in from ${listen}`);
    await honest.connect(target.addrs).catch(() => setTimeout(100));
  }
  await assertEchoes(honest, target, randomBytes(1_000_000));
}

for (const drains of [true, false]) {
  test(`a flood is outlasted while the script ${drains ? 'drains' : 'does not drain'}`, async (t) => {
    const lifetimeMs = 120_000 + rounds * 5000;
    const flooded = startChild(t, victim, {
      args: [require.resolve('./support'), TOPIC, MAX_CONNECTIONS, drains],
      prefix: STEADY_MEMORY,
      lifetimeMs,
    });
    const target = await flooded.message();
    const flooding = startChild(t, attacker, {
      args: [require.resolve('./attacker'), target],
      lifetimeMs,
    });
    await flooding.message();

    const samples = [await ask(flooded, 'report')];
    let sent;
    for (let round = 0; round < rounds; round++) {
      sent = await ask(flooding, 'round');
      samples.push(await ask(flooded, 'report'));
    }
    flooding.process.kill('SIGKILL');
    const end = await ask(flooded, 'wake');
    const memory = samples.map((sample) => sample.memory);
    const descriptors = Math.max(...samples.map((sample) => sample.descriptors));
    t.diagnostic(`MiB: ${memory.join(' ')}`);
    t.diagnostic(JSON.stringify({ sent, descriptors: [samples[0].descriptors, descriptors], end }));

    assert.deepEqual(
      [...samples, end].flatMap((sample) => sample.failures),
      [],
    );
    for (const [kind, count] of Object.entries(sent)) assert.ok(count > 0, `no ${kind}`);
    assert.ok(drains ? end.messages > 0 : end.dropped > 0, 'the gossip did not arrive');
    assert.ok(lateGrowth(memory) < MAX_LATE_GROWTH_MIB, 'memory keeps growing');
    assert.ok(descriptors <= samples[0].descriptors + MAX_CONNECTIONS, 'too many descriptors');
    assert.ok(end.slowestCallMs < SLOWEST_CALL_MS, 'a call was slow to return');
    await Promise.all([TCP, QUIC].map((listen) => assertServes(t, target, listen)));
  });
}
