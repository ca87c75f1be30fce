'use strict';
// What both contenders do alike.

const CHUNK = require('node:crypto').randomBytes(64 * 1024);
const ONE_BYTE = Buffer.alloc(1);
const CONCURRENT_DIALS = 16;

/** Runs `work(isRunning)`, which gives a count, and returns that count and the seconds it took. */
async function timed(durationMs, work) {
  const start = performance.now();
  const count = await work(() => performance.now() - start < durationMs);
  return { count, seconds: (performance.now() - start) / 1000 };
}

/** Runs `work(isRunning)`, which gives a count, and returns that count per second. */
async function perSecond(durationMs, work) {
  const { count, seconds } = await timed(durationMs, work);
  return count / seconds;
}

/** The processor time that this whole process has used so far, in microseconds. */
function cpuMicros() {
  const { user, system } = process.cpuUsage();
  return user + system;
}

/** Completed calls of `step` per second, with `concurrency` of them under way. */
function stepsPerSecond(durationMs, concurrency, step) {
  return perSecond(durationMs, async (isRunning) => {
    let count = 0;
    const repeat = async () => {
      for (; isRunning(); count++) await step();
    };
    await Promise.all(Array.from({ length: concurrency }, repeat));
    return count;
  });
}

module.exports = {
  CHUNK,
  CONCURRENT_DIALS,
  ONE_BYTE,
  cpuMicros,
  perSecond,
  stepsPerSecond,
  timed,
};
