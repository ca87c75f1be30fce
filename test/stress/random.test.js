'use strict';

// Several endpoints over TCP, QUIC and a relay take random calls while their peers come and go.
//
//   node test/stress/random.test.js [--seed <n>] [--seconds <n>]
//
// The seed fixes the dice but not the timing of threads, so a failure may need several runs.

const assert = require('node:assert/strict');
const { randomInt } = require('node:crypto');
const { test } = require('node:test');
const { setImmediate, setTimeout } = require('node:timers/promises');
const corvane = require('../..');
const { ECHO, QUIC, Relay, TCP, startChild, startPeer } = require('../support');
const { Dice } = require('./dice');
const { BEACONS, JUNK, randomCalls } = require('./random_calls');
const { SLOWEST_CALL_MS, SleepyPeer, assertEchoes, numericArguments } = require('./support');

const { seed, seconds } = numericArguments({ seed: randomInt(2 ** 32), seconds: 15 });
const ACTORS = 6;
const MAX_TRANSFERS = 12;
/**
 * A close under way keeps its own budget, and the run waits for every close that it makes. One whose
 * writes a vanished peer leaves unread, or whose connects are still under way, waits until those
 * time out, so no close may have a budget longer than the run can wait.
 */
const LONGEST_CLOSE_MS = 1000;
const ERROR_CODE =
  /^(AlreadyStarted|Stopped|Invalid\w+|NotPermitted|Backpressure|MessageTooLarge|Transport|Internal|\w+Expected)$/;
const INTERNAL_REFUSAL =
  /is not (connected|registered|active)|does not support|still negotiating|in flight|is reserved|is longer than/;

/** A broken invariant is thrown as `Internal` too, so those errors are known by their texts. */
function isRefusal({ code, message }) {
  if (code === 'Internal') return INTERNAL_REFUSAL.test(message);
  return code === 'GenericFailure' ? /unsigned 64-bit/.test(message) : ERROR_CODE.test(code);
}

/** Whether `call` went through; false if it was refused in an orderly way. */
function attempt(call) {
  try {
    call();
    return true;
  } catch (error) {
    if (isRefusal(error)) return false;
    throw error;
  }
}

/** A peer that remembers identifiers for later calls, by when they may be stale. */
class Actor extends SleepyPeer {
  junkStreams = [];
  connectIds = [];

  constructor(dice, relay) {
    const yamux = () => ({
      receiveWindow: 262144 << dice.below(3),
      maxFrameLen: 512 << dice.below(8),
    });
    super({
      secretKey: dice.oneIn(4) ? corvane.generateHybridSecretKey() : corvane.generateSecretKey(),
      listen: dice.pick([[TCP], [QUIC], [TCP, QUIC], [TCP, QUIC]]),
      relays: dice.oneIn(4) ? [] : relay.addrs,
      forceRelay: false,
      protocols: [ECHO, JUNK],
      inboundStreamLimits: { [JUNK]: 1 + dice.size(8) },
      pqKexPolicy: dice.pick(['prefer', 'classical']),
      discovery: dice.oneIn(2)
        ? { topic: BEACONS, beaconIntervalMs: 200n, peerTtlMs: 1000n, autoDial: dice.oneIn(2) }
        : undefined,
      limits: {
        tcp: { yamux: yamux() },
        circuit: yamux(),
        quic: { congestionController: dice.pick(['cubic', 'newReno', 'bbr']) },
      },
      ...(dice.oneIn(3) && { relays: relay.addrs, forceRelay: true }),
    });
    this.echo();
    this.serve(JUNK, async (stream) => {
      this.junkStreams.push(stream);
      if (dice.oneIn(2)) await stream.readAll();
    });
  }
}

/** In a process of its own, keeps streams to `targets` busy until it is stopped or killed. */
function visitor({ Peer, QUIC, TCP }, targets) {
  const peer = new Peer({ listen: [TCP, QUIC] });
  const keepBusy = async (addr) => {
    const stream = await peer.open((await peer.connect([addr])).peerId);
    for (const data = Buffer.alloc(100_000); ; process.send('busy')) {
      await Promise.all([stream.write(data), stream.read(data.length)]);
    }
  };
  process.on('disconnect', () => process.exit());
  Promise.allSettled(targets.map(keepBusy)).then(() => process.exit());
}

class World {
  /** How often each thing happened. */
  counts = { calls: 0, refused: 0, endpoints: 0, visitors: 0, Direct: 0, Punched: 0, Relayed: 0 };
  #t;
  #dice = new Dice(seed);
  #known = [];
  #calls = randomCalls(this.#dice, this.#known);
  #uncalled = new Set(this.#calls.methods);
  #relay = new Relay({ listen: [TCP, QUIC] });
  #actors = Array.from({ length: ACTORS }, () => this.#newActor());
  #retired = [];
  #tasks = new Set();
  #failures = [];
  #transfers = 0;
  #visitor = null;

  constructor(t) {
    this.#t = t;
    assert.deepEqual(this.#calls.methods.toSorted(), Object.keys(corvane.NodeEndpoint.prototype));
    t.after(() => [this.#relay, ...this.#actors].forEach((peer) => peer.endpoint.close(0)));
  }

  /** Goes on past `deadline` only until every method was called and each kind of path checked. */
  async run(deadline) {
    const isCovered = () => this.#uncalled.size === 0 && this.counts.Direct && this.counts.Relayed;
    while (Date.now() < deadline || !isCovered()) {
      assert.ok(Date.now() < deadline + 120_000, `too little: ${JSON.stringify(this.counts)}`);
      if (this.#failures.length > 0) throw this.#failures[0];
      for (let burst = this.#dice.size(6); burst >= 0; burst--) this.#step();
      await (this.#dice.oneIn(2) ? setImmediate() : setTimeout(this.#dice.size(3)));
    }
  }

  /** Whoever is left must still serve a newcomer, and then close. */
  async finish() {
    this.#visitor?.process.kill('SIGKILL');
    for (const actor of this.#actors) actor.wake();
    for (const actor of this.#actors) {
      for (const addr of actor.addrs) {
        const newcomer = startPeer(this.#t, { listen: [TCP, QUIC] });
        await newcomer.connect([addr]);
        await assertEchoes(newcomer, actor, this.#dice.bytes(300_000));
      }
    }
    await Promise.all([this.#relay, ...this.#actors].map((peer) => closeAndAudit(peer)));
    await Promise.all(this.#tasks);
    if (this.#failures.length > 0) throw this.#failures[0];
  }

  #step() {
    const dice = this.#dice;
    const actor = dice.pick(this.#actors);
    if (dice.oneIn(12)) this.#transfer(actor);
    else if (dice.oneIn(300)) this.#doze(actor);
    else if (dice.oneIn(1500)) attempt(() => this.#relay.endpoint.disconnect(actor.id));
    else if (dice.oneIn(200)) this.#visit();
    else this.#call((dice.oneIn(20) && dice.pick(this.#retired)) || actor);
  }

  #call(actor) {
    const method = this.#calls.pickMethod();
    if (method === 'close' && !this.#dice.oneIn(3)) return; // or no endpoint would grow old
    const args = this.#calls.argumentsFor(method, actor);
    if (method === 'close' && closeBudget(args[0]) > LONGEST_CLOSE_MS) return;
    const began = performance.now();
    const accepted = attempt(() => {
      // The harness must see every event, so it does the draining.
      const result =
        method === 'drainEvents' ? actor.drain(...args) : actor.endpoint[method](...args);
      if (method === 'connect') actor.connectIds.push(result);
      if (method === 'openStream') actor.junkStreams.push(result);
    });
    if (!accepted) this.counts.refused++;
    assert.ok(performance.now() - began < SLOWEST_CALL_MS, `${method} was slow to return`);
    this.counts.calls++;
    this.#uncalled.delete(method);
    if (this.#actors.includes(actor) && !actor.endpoint.isRunning()) this.#replace(actor);
  }

  #newActor() {
    const actor = new Actor(this.#dice, this.#relay);
    this.#known.push({ id: actor.id, addrs: actor.addrs });
    this.counts.endpoints++;
    return actor;
  }

  #replace(actor) {
    this.#actors[this.#actors.indexOf(actor)] = this.#newActor();
    this.#retired = [actor, ...this.#retired.slice(0, 2)];
    actor.wake();
    this.#inBackground(closeAndAudit(actor));
  }

  #doze(actor) {
    actor.sleep();
    this.#inBackground(setTimeout(this.#dice.size(10)).then(() => actor.wake()));
  }

  /** The visitor vanishes in mid-traffic: it falls silent, and later its sockets close too. */
  #visit() {
    if (this.#visitor) return;
    const targets = this.#actors.map((actor) => this.#dice.pick(actor.addrs));
    const child = (this.#visitor = startChild(this.#t, visitor, { args: [targets] }));
    const vanish = async () => {
      await child.message().catch(() => {}); // all of its targets may have left
      for (const signal of ['SIGSTOP', 'SIGKILL']) {
        await setTimeout(this.#dice.size(10));
        child.process.kill(signal);
      }
      const { status, signal, stderr } = await child.exited;
      assert.ok(status === 0 || signal === 'SIGKILL', `the visitor crashed: ${stderr}`);
      this.counts.visitors++;
      this.#visitor = null;
    };
    this.#inBackground(vanish());
  }

  #transfer(actor) {
    const peerId = this.#dice.pick(actor.endpoint.connectedPeers());
    const path = peerId && actor.endpoint.path(peerId);
    const isActor = this.#actors.some(({ id }) => id === peerId);
    if (!path || !isActor || this.#transfers === MAX_TRANSFERS) return;
    this.#transfers++;
    const transfer = checkedTransfer(actor, peerId, this.#dice.bytes(1 + this.#dice.size(20)));
    this.#inBackground(transfer.then((whole) => (this.counts[path.tag] += Number(whole))));
    // One whose stream was abandoned never ends, and must not keep its place.
    const overdue = setTimeout(1000, null, { ref: false });
    this.#inBackground(Promise.race([transfer, overdue]).then(() => this.#transfers--));
  }

  #inBackground(promise) {
    const task = promise.catch((error) => this.#failures.push(error));
    this.#tasks.add(task);
    task.then(() => this.#tasks.delete(task));
  }
}

/** The budget in milliseconds that `close(value)` gives, which reads an unsigned 32-bit number. */
function closeBudget(value) {
  return typeof value === 'number' ? value >>> 0 : 0;
}

/** Whether all of `data` was echoed. A stream may be cut short, but no byte of it may be wrong. */
async function checkedTransfer(from, peerId, data) {
  let offset = 0;
  try {
    const stream = await from.open(peerId);
    const send = async () => {
      await stream.write(data);
      stream.end();
    };
    send().catch(() => stream.discard());
    for await (const chunk of stream) {
      const expected = data.subarray(offset, (offset += chunk.length));
      assert.ok(chunk.equals(expected), `wrong bytes before offset ${offset} of ${data.length}`);
    }
  } catch (error) {
    if (error instanceof assert.AssertionError) throw error;
  }
  return offset === data.length;
}

/** Closes a peer and checks what must hold of the events of its whole life. */
async function closeAndAudit(peer) {
  const { outcome } = await peer.close(100);
  assert.deepEqual(peer.seen('DriverFailed'), []);
  assert.notEqual(outcome, 'Failed');
  const ended = ['PathEstablished', 'ConnectFailed', 'ConnectCancelled']
    .flatMap((tag) => peer.seen(tag))
    .map(({ connectId }) => connectId);
  assert.equal(new Set(ended).size, ended.length, 'a connect attempt ended twice');
}

test(`random calls with seed ${seed} break nothing`, async (t) => {
  console.log(`seed ${seed}`); // now, in case the process dies
  const world = new World(t);
  await world.run(Date.now() + seconds * 1000);
  await world.finish();
  t.diagnostic(JSON.stringify(world.counts));
});
