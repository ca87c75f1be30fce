'use strict';

// Endpoints and connections give back all that they took.
//
//   node test/stress/cycles.test.js [--endpoints <n>]

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { startChild } = require('../support');
const { STEADY_MEMORY, lateGrowth, numericArguments } = require('./support');

const { endpoints } = numericArguments({ endpoints: 1000 });
const HUBS = 10;
/** In the default run, this is what a leak of 840 bytes a connection would add. */
const MAX_LATE_GROWTH_MIB = 2;

/**
 * Each short-lived endpoint has one connection with each long-lived hub, over either transport and
 * dialled by either side. No pair meets twice, so no dial races a connection that is still closing.
 */
async function cycle({ Peer, QUIC, TCP }, support, endpointCount, hubCount) {
  const { setTimeout } = require('node:timers/promises');
  const { assertEchoes, resources } = require(support);
  const [LANES, SAMPLES] = [5, 20];
  // Too small for the pool of large buffers, whose size follows the collector and would hide a leak.
  const data = require('node:crypto').randomBytes(4000);
  const newPeer = () => {
    const peer = new Peer({ listen: [TCP, QUIC] });
    peer.echo();
    return peer;
  };
  let [created, cycles] = [0, 0];

  const meet = async (guest, hub, index) => {
    const [dialer, listener] = index & 1 ? [guest, hub] : [hub, guest];
    await dialer.connect([listener.addrs.find((addr) => addr.includes(index & 2 ? 'tcp' : 'udp'))]);
    await assertEchoes(dialer, listener, data);
    dialer.endpoint.disconnect(listener.id);
    await dialer.next('ConnectionClosed', { peerId: listener.id });
    await listener.next('ConnectionClosed', { peerId: dialer.id });
    cycles++;
  };
  const lane = async (hubs, limit) => {
    while (created < limit) {
      const turn = created++;
      const guest = newPeer();
      await Promise.all(hubs.map((hub, index) => meet(guest, hub, turn + index)));
      await guest.close();
    }
  };
  /** An endpoint's threads end just after its last event, and no event tells of that. */
  const settledTo = async ({ descriptors, threads }) => {
    for (const deadline = Date.now() + 30_000; ; await setTimeout(10)) {
      const now = resources();
      const isBack = now.descriptors === descriptors && now.threads === threads;
      if (isBack || Date.now() > deadline) return now;
    }
  };

  const before = resources();
  const hubs = Array.from({ length: hubCount }, newPeer);
  const withHubs = resources();
  const memory = [];
  for (let sample = 1; sample <= SAMPLES; sample++) {
    const limit = (endpointCount * sample) / SAMPLES;
    await Promise.all(Array.from({ length: LANES }, () => lane(hubs, limit)));
    hubs.forEach((hub) => hub.forget());
    memory.push(resources().memory);
  }
  const afterGuests = await settledTo(withHubs);
  await Promise.all(hubs.map((hub) => hub.close()));
  process.send({ cycles, memory, before, withHubs, afterGuests, after: await settledTo(before) });
}

test(`${endpoints} endpoints and ${endpoints * HUBS} connections leave nothing behind`, async (t) => {
  const args = [require.resolve('./support'), endpoints, HUBS];
  const child = startChild(t, cycle, {
    args,
    prefix: STEADY_MEMORY,
    lifetimeMs: 60_000 + endpoints * 500,
  });
  const { cycles, memory, ...stages } = await child.message();
  t.diagnostic(`MiB: ${memory.join(' ')}`);
  t.diagnostic(JSON.stringify(stages));

  const counts = ({ descriptors, threads }) => ({ descriptors, threads });
  assert.equal(cycles, endpoints * HUBS);
  assert.deepEqual(counts(stages.afterGuests), counts(stages.withHubs));
  assert.deepEqual(counts(stages.after), counts(stages.before));
  assert.ok(lateGrowth(memory) < MAX_LATE_GROWTH_MIB, 'memory keeps growing');
});
