'use strict';

// Every way in which an endpoint's process or thread can end, each in a child process.

const assert = require('node:assert/strict');
const { describe, test } = require('node:test');

const { scriptText, startChild } = require('../support');

/** Keeps peers echoing and, once that is in full swing, exits or tells the parent thread. */
async function busyPeers({ Peer, QUIC, TCP }, then) {
  const echoStream = async (listen) => {
    const [a, b] = [new Peer({ listen }), new Peer({ listen })];
    b.echo();
    await a.connect(b);
    return a.open(b);
  };
  const streams = await Promise.all([echoStream([TCP]), echoStream([QUIC])]);
  const data = Buffer.alloc(300_000);
  for (let round = 0; ; round++) {
    const pending = streams.flatMap((stream) => [stream.write(data), stream.read(data.length)]);
    if (round === 3 && then === 'exit') process.exit(0);
    if (round === 3) require('node:worker_threads').parentPort.postMessage('now');
    await Promise.all(pending);
  }
}

/** Runs `source` in workers, a few at a time, and terminates each that sends a message. */
async function inWorkers(_, source) {
  const { Worker } = require('node:worker_threads');
  const { once } = require('node:events');
  const one = () => {
    const worker = new Worker(source, { eval: true });
    worker.on('message', () => worker.terminate());
    return once(worker, 'exit');
  };
  for (let round = 0; round < 3; round++) await Promise.all([one(), one(), one()]);
}

/** Leaves lookups of a name under way. The name is in the hosts file, so no query is sent. */
function pendingLookups({ Peer }, then) {
  const peer = new Peer();
  const target = new Peer();
  for (const name of ['localhost', 'LOCALHOST', 'Localhost', 'localHost']) {
    peer.endpoint.connect([`/dns4/${name}/tcp/1/p2p/${target.id}`]);
  }
  if (then === 'exit') process.exit(0);
  peer.endpoint.close(0);
  target.endpoint.close(0);
}

const EXITS = {
  'an endpoint that was never started': [
    ({ corvane, options }) => {
      globalThis.kept = new corvane.NodeEndpoint(corvane.generateSecretKey(), options());
    },
  ],
  'close with a stream open': [
    async ({ Peer }) => {
      const [a, b] = [new Peer(), new Peer()];
      await a.connect(b);
      await a.open(b);
      await Promise.all([a.close(), b.close()]);
    },
  ],
  'a failed second start': [
    ({ Peer }) => {
      const { endpoint } = new Peer();
      require('node:assert').throws(() => endpoint.start(() => {}));
      endpoint.close(0);
    },
  ],
  'collection of a running endpoint': [
    async ({ corvane, options, Peer }) => {
      const witness = new Peer();
      const ignore = new Function(); // a closure would keep the endpoint reachable
      let endpoint = new corvane.NodeEndpoint(corvane.generateSecretKey(), options());
      endpoint.start(ignore);
      await witness.connect(endpoint.listenAddrs());
      endpoint = null;
      const collecting = setInterval(globalThis.gc, 10);
      await witness.next('ConnectionClosed');
      clearInterval(collecting);
      await witness.close();
    },
  ],
  'an exception in the callback, which is an uncaught exception': [
    ({ corvane, options }) => {
      const endpoint = new corvane.NodeEndpoint(corvane.generateSecretKey(), options());
      process.exitCode = 1;
      process.on('uncaughtException', (error) => (process.exitCode = error === 'boom' ? 0 : 2));
      endpoint.start(() => {
        throw 'boom';
      });
      endpoint.close(0);
    },
  ],
  'process.exit in mid-traffic': [busyPeers, 'exit'],
  'process.exit during handshakes': [
    async ({ corvane, Peer, QUIC, TCP }) => {
      const hybrid = (...listen) =>
        new Peer({ secretKey: corvane.generateHybridSecretKey(), listen });
      const hub = hybrid(TCP, QUIC);
      const spokes = Array.from({ length: 12 }, (_, index) => hybrid(index % 2 ? TCP : QUIC));
      for (const spoke of spokes) spoke.endpoint.connect(hub.addrs);
      await hub.next('ConnectionEstablished');
      process.exit(0);
    },
  ],
  'process.exit during name lookups': [pendingLookups, 'exit'],
  'name lookups that outlive their endpoint': [pendingLookups, 'close'],
  'name lookups that outlive their worker': [inWorkers, scriptText(pendingLookups, 'exit')],
  'worker termination in mid-traffic': [inWorkers, scriptText(busyPeers, 'tell')],
  'worker termination inside the callback': [
    inWorkers,
    scriptText(({ corvane, options }) => {
      const endpoint = new corvane.NodeEndpoint(corvane.generateSecretKey(), options());
      endpoint.connect(endpoint.peerId());
      endpoint.start(() => {
        require('node:worker_threads').parentPort.postMessage('now');
        for (;;) {
          endpoint.connect(endpoint.peerId());
          endpoint.drainEvents(10);
        }
      });
    }),
  ],
  'process.exit in a worker in mid-traffic': [inWorkers, scriptText(busyPeers, 'exit')],
  'process.exit beside a busy worker': [
    (_, source) => {
      const { Worker } = require('node:worker_threads');
      new Worker(source, { eval: true }).on('message', () => process.exit(0));
    },
    scriptText(busyPeers, 'tell'),
  ],
};

describe('the process ends with status 0 after', { concurrency: 3 }, () => {
  for (const [name, [main, ...args]] of Object.entries(EXITS)) {
    test(name, async (t) => {
      const { status, signal, stderr } = await startChild(t, main, { args }).exited;
      assert.deepEqual({ status, signal, stderr }, { status: 0, signal: null, stderr: '' });
    });
  }
});
