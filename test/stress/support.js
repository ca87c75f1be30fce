'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const { parseArgs } = require('node:util');
const v8 = require('node:v8');
const { Peer } = require('../support');

const MIB = 1024 * 1024;
/** A call that takes longer has waited for something that it must not wait for. */
const SLOWEST_CALL_MS = 10_000;

/** `defaults`, overridden by `--name <number>` when a test file is run directly. */
function numericArguments(defaults) {
  const options = Object.fromEntries(Object.keys(defaults).map((key) => [key, { type: 'string' }]));
  const given = Object.entries(parseArgs({ options }).values).map(([name, text]) => {
    assert.match(text, /^\d+$/, `--${name} takes a whole number`);
    return [name, Number(text)];
  });
  return { ...defaults, ...Object.fromEntries(given) };
}

/**
 * What this process holds; needs `gc()`. `memory` is its resident anonymous memory in MiB, less the
 * unused part of the JavaScript heap, which comes and goes as V8 pleases.
 */
function resources() {
  globalThis.gc();
  globalThis.gc(); // waits for the first to finish freeing
  const [, kib] = /^RssAnon:\s*(\d+)/m.exec(fs.readFileSync('/proc/self/status', 'utf8'));
  const heap = v8.getHeapStatistics();
  const bytes = kib * 1024 - heap.total_physical_size + heap.used_heap_size;
  return {
    descriptors: fs.readdirSync('/proc/self/fd').length,
    threads: fs.readdirSync('/proc/self/task').length,
    memory: Number((bytes / MIB).toFixed(1)),
  };
}

/**
 * How much the middle of the samples rose from their third quarter to their last. A leak raises
 * every sample; one that caught something in flight, or one that came out low, does not move the
 * middle.
 */
function lateGrowth(samples) {
  const middleOf = (quarter) => {
    const sorted = samples
      .slice((samples.length * (quarter - 1)) / 4, (samples.length * quarter) / 4)
      .sort((a, b) => a - b);
    const half = sorted.length >> 1;
    return sorted.length & 1 ? sorted[half] : (sorted[half - 1] + sorted[half]) / 2;
  };
  return middleOf(4) - middleOf(3);
}

/**
 * A `prefix` for a child whose memory is measured. With an arena for each thread and a young
 * generation that may double, memory would rise in steps at unforeseeable times.
 */
const STEADY_MEMORY = ['env', 'MALLOC_ARENA_MAX=1', 'NODE_OPTIONS=--max-semi-space-size=1'];

/** A peer whose script can stop draining its events. */
class SleepyPeer extends Peer {
  #asleep = false;

  sleep() {
    this.#asleep = true;
  }

  wake() {
    this.#asleep = false;
    this.drain();
  }

  drain(batch) {
    if (!this.#asleep) super.drain(batch);
  }
}

/** Sends `data` on a new stream to a peer that echoes, and checks that all of it comes back. */
async function assertEchoes(from, to, data) {
  const stream = await from.open(to);
  const sending = stream.write(data).then(() => stream.end());
  const [received] = await Promise.all([stream.readAll(), sending]);
  assert.ok(received.equals(data), `${received.length} bytes came back for ${data.length}`);
}

module.exports = {
  SLOWEST_CALL_MS,
  STEADY_MEMORY,
  SleepyPeer,
  assertEchoes,
  lateGrowth,
  numericArguments,
  resources,
};
