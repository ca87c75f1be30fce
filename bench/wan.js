'use strict';
// `npm run bench -- wan`: one stream over an emulated wide-area link, beside node:tls.
//
// For each shape of the link, node:tls and Corvane's TCP and QUIC, with the default limits and
// with limits raised for a long path, take turns sending one stream from host b to host a. The
// table gives each as a ratio to node:tls. The link is built anew and removed by every run.

const { makeCredentials } = require('./certificate');
const { buildLink, congestionControl } = require('./link');
const { startSide, stopAll } = require('./processes');

const MIB = 1024 * 1024;

const LINKS = [
  { name: '25 ms each way', delayMs: 25 },
  { name: '25 ms each way, 0.5 % loss', delayMs: 25, lossPercent: 0.5 },
  { name: '5 ms each way', delayMs: 5 },
];

/**
 * Windows that cover 8 MiB in flight, about 140 MB/s at 57 ms, and a controller that bears loss.
 * Yamux's window also has to cover what the two kernels' socket buffers hold (4 MiB each at most
 * here) and the credit not yet given back, so it is twice QUIC's.
 */
const TUNED = {
  quic: { streamReceiveWindow: BigInt(8 * MIB), congestionController: 'bbr' },
  tcp: { yamux: { receiveWindow: 16 * MIB } },
};

const CONTENDERS = [
  { name: 'TCP', setup: { transport: 'TCP' } },
  { name: 'QUIC', setup: { transport: 'QUIC' } },
  { name: 'TCP, tuned', setup: { transport: 'TCP', limits: TUNED }, goals: [0.95, null, null] },
  { name: 'QUIC, tuned', setup: { transport: 'QUIC', limits: TUNED }, goals: [1, 1, null] },
];

const FULL = { rounds: 3, roundMs: 5000, warmUpMs: 5000 };
const QUICK = { rounds: 1, roundMs: 300, warmUpMs: 300 };

async function startPair(link, side, setup) {
  const listener = startSide(side, link.hosts.a);
  const dialer = startSide(side, link.hosts.b);
  const address = await listener('listen', { ...setup, host: link.addresses.a });
  await dialer('prepare', { ...setup, host: link.addresses.b }, address);
  return dialer;
}

// A stream that has moved nothing for this long is taken as stuck.
const STUCK_MS = 60_000;

function withDeadline(promise, ms) {
  let timer;
  const expired = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`no answer within ${ms / 1000} s`)), ms);
  });
  return Promise.race([promise, expired]).finally(() => clearTimeout(timer));
}

const median = (values) => values.toSorted((a, b) => a - b)[values.length >> 1];

/** Each contender's MB/s samples on one shape of the link, node:tls first, and its round trip. */
async function measureLink(link, shape, { rounds, roundMs, warmUpMs }) {
  await link.shape(shape);
  try {
    const tls = await startPair(link, 'tls', { credentials: makeCredentials() });
    const dialers = [tls];
    for (const { setup } of CONTENDERS) dialers.push(await startPair(link, 'corvane', setup));
    const roundTripMs = 1e3 / (await tls('roundTripsPerSecond', 1000));
    // A contender that fails is left out from then on, and the table says so.
    const samples = dialers.map(() => []);
    const failures = [];
    const sample = async (i, ms, keep) => {
      if (failures[i]) return;
      try {
        const { count, seconds } = await withDeadline(dialers[i]('transfer', ms), ms + STUCK_MS);
        if (keep) samples[i].push(count / seconds / 1e6);
      } catch (error) {
        failures[i] = error.message;
      }
    };
    for (const i of dialers.keys()) await sample(i, warmUpMs, false);
    for (let round = 0; round < rounds; round++) {
      for (const i of dialers.keys()) await sample(i, roundMs, true);
    }
    return { roundTripMs, samples, failures };
  } finally {
    await stopAll();
  }
}

const figure = (value) => Number(value.toPrecision(3)).toLocaleString('en');

function formatTable(results) {
  const header = [
    'Link',
    'Round trip, ms',
    'node:tls, MB/s',
    ...CONTENDERS.map(({ name }) => name),
  ];
  const lines = results.map(({ link, roundTripMs, samples: [tls, ...ours], failures }, row) => {
    if (failures[0]) return [link.name, roundTripMs.toFixed(1), 'failed', ...ours.map(() => '')];
    const yardstick = median(tls);
    const cells = ours.map((samples, i) => {
      if (failures[i + 1]) return 'failed';
      const ratio = median(samples) / yardstick;
      const goal = CONTENDERS[i].goals?.[row];
      const judged = goal == null ? '' : ratio >= goal ? ` (≥ ${goal})` : ` (≥ ${goal} MISSED)`;
      return `${ratio.toFixed(2)}${judged}`;
    });
    const range = `${figure(yardstick)} (${figure(Math.min(...tls))}–${figure(Math.max(...tls))})`;
    return [link.name, roundTripMs.toFixed(1), range, ...cells];
  });
  const widths = header.map((_, i) =>
    Math.max(...[header, ...lines].map((line) => line[i].length)),
  );
  const names = ['node:tls', ...CONTENDERS.map(({ name }) => name)];
  const failed = results.flatMap(({ link, failures }) =>
    failures.flatMap((why, i) => (why ? [`\n${names[i]}, ${link.name}, failed: ${why}`] : [])),
  );
  return [header, widths.map((width) => '-'.repeat(width)), ...lines]
    .map((line) => `| ${line.map((cell, i) => cell.padEnd(widths[i])).join(' | ')} |`)
    .concat(failed)
    .join('\n');
}

/** Measures every shape of the link and gives the table, with what it was measured on. */
async function runWan({ quick }) {
  const scale = quick ? QUICK : FULL;
  const link = await buildLink();
  // An interrupted run removes the link too.
  const interrupted = () =>
    stopAll()
      .then(link.remove, link.remove)
      .finally(() => process.exit(130));
  process.once('SIGINT', interrupted).once('SIGTERM', interrupted);
  try {
    const results = [];
    for (const shape of LINKS) {
      console.error(`Measuring ${shape.name} ...`);
      results.push({ link: shape, ...(await measureLink(link, shape, scale)) });
    }
    const note =
      `One stream from host to host for ${scale.rounds} rounds of ${scale.roundMs / 1000} s, ` +
      `medians; the kernel's TCP congestion control is ${congestionControl(link)}. Ratios are ` +
      "to node:tls; 'tuned' raises streamReceiveWindow to 8 MiB, Yamux's receiveWindow to 16 MiB and " +
      "makes QUIC's congestion controller bbr.";
    return { table: formatTable(results), note, results };
  } finally {
    process.off('SIGINT', interrupted).off('SIGTERM', interrupted);
    await link.remove();
  }
}

module.exports = { runWan };
