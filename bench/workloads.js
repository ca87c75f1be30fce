'use strict';
// The measurements. Each takes the scale of the run and gives rows of the table.

const { execFileSync } = require('node:child_process');
const path = require('node:path');

const { makeCredentials } = require('./certificate');
const { startSide, stopAll } = require('./processes');
const { row } = require('./report');

const TRANSPORTS = ['TCP', 'QUIC'];
const ED25519_RATE = path.join(__dirname, '..', 'build', 'release', 'ed25519_rate');

/** A listener and a dialer of one contender. */
async function startPair(side, setup) {
  const [listener, dialer] = [startSide(side), startSide(side)];
  const address = await listener('listen', setup);
  await dialer('prepare', setup, address);
  return { listener, dialer, setup, address };
}

const startTls = () => startPair('tls', { credentials: makeCredentials() });
const startEachTransport = (setup) =>
  Promise.all(TRANSPORTS.map((transport) => startPair('corvane', { transport, ...setup })));

/** Each contender's samples. They take turns, after a round that only warms them up. */
async function interleave({ rounds, roundMs }, contenders, warmUpMs = roundMs / 2) {
  for (const sample of contenders) await sample(warmUpMs);
  const samples = contenders.map(() => []);
  for (let round = 0; round < rounds; round++) {
    for (const [i, sample] of contenders.entries()) samples[i].push(await sample(roundMs));
  }
  return samples;
}

/**
 * A pair of processes keeps the cores that the machine first gave its threads, and on a virtual
 * machine that can move a stream's rate or a round trip by a third from one pair to the next, in
 * favour of either contender. So these take their turns in blocks, each with fresh processes, and
 * each contender's samples are the rounds of all blocks.
 */
async function inBlocks({ blocks, blockRounds, roundMs }, startPairs, sample, warmUpMs) {
  const samples = [];
  for (let block = 0; block < blocks; block++) {
    const pairs = await startPairs();
    const taken = await interleave({ rounds: blockRounds, roundMs }, pairs.map(sample), warmUpMs);
    taken.forEach((rounds, i) => (samples[i] ??= []).push(...rounds));
    await stopAll();
  }
  return samples;
}

/**
 * One bulk transfer: its speed, and the processor time that both processes spent on each byte. The
 * time of the few messages that ask for the figures is counted too, and is far below a round's.
 */
const transfer =
  ({ listener, dialer }) =>
  async (ms) => {
    const cpuMicros = async () => (await listener('cpuMicros')) + (await dialer('cpuMicros'));
    const before = await cpuMicros();
    const { count: bytes, seconds } = await dialer('transfer', ms);
    return {
      megabytesPerSecond: bytes / seconds / 1e6,
      nsPerByte: (((await cpuMicros()) - before) * 1e3) / bytes,
    };
  };

/** A bulk transfer warms up for longer, because its buffers are faulted in first. */
const transfers = (scale, pairs) => interleave(scale, pairs.map(transfer), 2.5 * scale.roundMs);

const figures = (samples, name) => samples.map((sample) => sample[name]);

exports.stream = async (scale) => {
  const start = async () => [await startTls(), ...(await startEachTransport())];
  const [samples, ...ours] = await inBlocks(scale, start, transfer, 2.5 * scale.roundMs);
  const yardstick = (name) => ({ name: 'node:tls', samples: figures(samples, name) });
  return [
    ...TRANSPORTS.map((name, i) =>
      row(
        `One ${name} stream`,
        'MB/s',
        figures(ours[i], 'megabytesPerSecond'),
        { atLeast: [1, 0.8][i] },
        yardstick('megabytesPerSecond'),
      ),
    ),
    ...TRANSPORTS.map((name, i) =>
      row(
        `CPU of both sides per byte of one ${name} stream`,
        'ns',
        figures(ours[i], 'nsPerByte'),
        { atMost: [1.3, 1.6][i] },
        yardstick('nsPerByte'),
      ),
    ),
  ];
};

exports.latency = async (scale) => {
  const start = async () => [await startTls(), ...(await startEachTransport())];
  const roundTrip =
    ({ dialer }) =>
    async (ms) =>
      1e6 / (await dialer('roundTripsPerSecond', ms / 2));
  const [samples, ...ours] = await inBlocks(scale, start, roundTrip, scale.roundMs / 2);
  const tls = { name: 'node:tls', samples };
  return TRANSPORTS.map((name, i) =>
    row(`${name} round trip`, 'µs', ours[i], { atMost: 1.3 }, tls),
  );
};

exports.connect = async (scale) => {
  const pairs = [
    await startTls(),
    ...(await startEachTransport()),
    ...(await startEachTransport({ hybrid: true })),
  ];
  const [samples, ...ours] = await interleave(
    scale,
    pairs.map(
      ({ dialer }) =>
        (ms) =>
          dialer('connectionsPerSecond', ms),
    ),
  );
  return pairs.slice(1).map(({ setup: { transport, hybrid } }, i) => {
    const work = `New ${transport} connections${hybrid ? ' of hybrid identities' : ''}`;
    return row(
      work,
      'per s',
      ours[i],
      { atLeast: hybrid ? 0.7 : 2 },
      { name: 'node:tls', samples },
    );
  });
};

exports.gossip = async (scale) => {
  const pairs = await startEachTransport();
  for (const { listener } of pairs) await listener('subscribe');
  const verifications = (ms) => Number(execFileSync(ED25519_RATE, [String(ms)]));
  // Nothing else is measured until the listener has worked off what is still on its way.
  const deliveries =
    ({ listener, dialer }) =>
    async (ms) => {
      const [rate] = await Promise.all([
        listener('deliveriesPerSecond', ms),
        dialer('publishFor', ms),
      ]);
      while ((await listener('deliveriesPerSecond', 20)) > 0);
      return rate;
    };
  const [samples, ...ours] = await interleave(scale, [verifications, ...pairs.map(deliveries)]);
  return TRANSPORTS.map((name, i) =>
    row(
      `Signed 1 KiB gossip over ${name}`,
      'per s',
      ours[i],
      { atLeast: 0.5 },
      { name: 'Ed25519 checks', samples },
    ),
  );
};

/** Connects a crowd to a listener, and gives what each connection adds to its resident memory. */
async function crowd({ listener, setup, address }, count) {
  const idlers = startSide('corvane');
  await idlers('prepare', setup, address);
  const before = await listener('footprint');
  await idlers('holdConnections', count);
  return ((await listener('footprint')).rss - before.rss) / count / 1024;
}

exports.idle = async (scale) => {
  const { idleConnections: count, idleMs } = scale;
  const [crowded, alone] = [await startEachTransport(), await startEachTransport()];
  const memory = await Promise.all(crowded.map((pair) => crowd(pair, count)));
  // A full run's window spans a whole keep-alive period of both transports.
  const cpu = await Promise.all(crowded.map(({ listener }) => listener('cpuShare', idleMs)));
  const samples = (await transfers(scale, [...crowded, ...alone])).map((rounds) =>
    figures(rounds, 'megabytesPerSecond'),
  );
  for (const { listener } of crowded) {
    const { connections } = await listener('footprint');
    if (connections !== count + 1) throw new Error(`only ${connections} connections lasted`);
  }
  return TRANSPORTS.flatMap((name, i) => [
    row(
      `One ${name} stream beside ${count} idle connections`,
      'MB/s',
      samples[i],
      { atLeast: 0.8 },
      { name: 'alone', samples: samples[i + 2] },
    ),
    row(`Memory per idle ${name} connection`, 'KiB', [memory[i]], { atMost: [64, 200][i] }),
    row(`CPU with ${count} idle ${name} connections`, '% of a core', [100 * cpu[i]], { atMost: 2 }),
  ]);
};
