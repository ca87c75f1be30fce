'use strict';
// node bench/profile.js: the work that the release build's profile records, which the build runs
// over its add-on with counters. Over each transport, between two processes: one stream, round
// trips, new connections of both kinds of identity and signed gossip. Each process then exits by
// itself, which writes its counts out.

const { endAll, startSide } = require('./processes');

const STREAM_MS = 1500;
const BRIEF_MS = 300;

async function pair(setup) {
  const [listener, dialer] = [startSide('corvane'), startSide('corvane')];
  await dialer('prepare', setup, await listener('listen', setup));
  return { listener, dialer };
}

async function main() {
  for (const transport of ['TCP', 'QUIC']) {
    const { listener, dialer } = await pair({ transport });
    await dialer('transfer', STREAM_MS);
    await dialer('roundTripsPerSecond', BRIEF_MS);
    await dialer('connectionsPerSecond', BRIEF_MS);
    await listener('subscribe');
    await Promise.all([listener('deliveriesPerSecond', BRIEF_MS), dialer('publishFor', BRIEF_MS)]);
    const hybrid = await pair({ transport, hybrid: true });
    await hybrid.dialer('connectionsPerSecond', BRIEF_MS);
    await endAll();
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
