'use strict';
// Corvane's side of every measurement: the public module, with default policies and the limits
// of the set-up, by default the defaults.

const { EventEmitter, once } = require('node:events');
const { setTimeout: sleep } = require('node:timers/promises');

const { NodeEndpoint, generateHybridSecretKey, generateSecretKey } = require('..');
const {
  CHUNK,
  CONCURRENT_DIALS,
  ONE_BYTE,
  cpuMicros,
  perSecond,
  stepsPerSecond,
  timed,
} = require('./measure');

const LISTEN = {
  TCP: (host) => `/ip4/${host}/tcp/0`,
  QUIC: (host) => `/ip4/${host}/udp/0/quic-v1`,
};
const SINK = '/bench/sink/1';
const ECHO = '/bench/echo/1';
const TOPIC = 'bench';
const DIALING_IDENTITIES = 512;

const idsOf = ({ connId, streamId }) => [BigInt(connId), BigInt(streamId)];

class Node extends EventEmitter {
  constructor({ transport, hybrid = false, host = '127.0.0.1', limits = {} }) {
    super();
    this.endpoint = new NodeEndpoint(hybrid ? generateHybridSecretKey() : generateSecretKey(), {
      listen: [LISTEN[transport](host)],
      limits,
      protocols: [SINK, ECHO],
      relays: [],
      autonatServers: [],
      forceRelay: false,
      allowUnsigned: false,
    });
    for (const tag of ['ConnectFailed', 'DriverFailed']) {
      this.on(tag, ({ detail }) => this.emit('error', new Error(detail)));
    }
    this.endpoint.start(() => {
      for (let batch; (batch = this.endpoint.drainEvents(256)).length > 0;) {
        for (const { tag, inner } of batch) this.emit(tag, inner);
      }
    });
  }

  async next(tag) {
    return (await once(this, tag))[0];
  }

  async dial(addrs) {
    this.endpoint.connect(addrs);
    const refused = () => this.emit('error', new Error('the listener hung up'));
    this.once('ConnectionClosed', refused);
    this.remote = (await this.next('PeerReady')).peerId;
    this.off('ConnectionClosed', refused);
    return this;
  }

  async open(protocol) {
    const ids = idsOf(this.endpoint.openStream(this.remote, protocol));
    await this.next('StreamReady');
    return ids;
  }
}

let node; // this process's listener, or its one dialer
let dialers;
let target;
let delivered = 0;

// ---- The listener ----

exports.listen = (setup) => {
  node = new Node(setup);
  const { endpoint } = node;
  let echoes = false; // one stream is open at a time
  node.on('StreamReady', ({ protocolId }) => (echoes = protocolId === ECHO));
  node.on('StreamData', (event) => {
    const ids = idsOf(event);
    if (echoes) endpoint.sendStream(...ids, event.data);
    endpoint.streamConsumed(...ids, event.data.length);
  });
  node.on('StreamRemoteWriteClosed', (event) => endpoint.closeStreamWrite(...idsOf(event)));
  node.on('Message', () => delivered++);
  return endpoint.listenAddrs();
};

exports.subscribe = () => node.endpoint.subscribe(TOPIC);

exports.deliveriesPerSecond = (durationMs) =>
  perSecond(durationMs, async () => {
    const before = delivered;
    await sleep(durationMs);
    return delivered - before;
  });

exports.footprint = () => {
  gc();
  return { rss: process.memoryUsage.rss(), connections: node.endpoint.connectedPeers().length };
};

/** The share of one core that this whole process uses. */
exports.cpuShare = (durationMs) =>
  perSecond(durationMs, async () => {
    const before = cpuMicros();
    await sleep(durationMs);
    return (cpuMicros() - before) / 1e6;
  });

exports.cpuMicros = cpuMicros;

// ---- The dialer ----

exports.prepare = (setup, addrs) => void (target = { setup, addrs });

/** The one connection of this dialer. Should it end, the measurement under way fails. */
async function connected() {
  if (!node) {
    node = await new Node(target.setup).dial(target.addrs);
    node.on('ConnectionClosed', ({ reason: { tag, inner } }) => {
      const detail = inner ? ` (${inner.message ?? inner.code})` : '';
      node.emit('error', new Error(`the connection closed: ${tag}${detail}`));
    });
  }
  return node;
}

async function finish(ids) {
  node.endpoint.closeStreamWrite(...ids);
  await node.next('StreamRemoteWriteClosed');
}

/** Gives the bytes sent and the seconds until the listener's script had seen the last of them. */
exports.transfer = async (durationMs) => {
  const ids = await (await connected()).open(SINK);
  return timed(durationMs, async (isRunning) => {
    let sent = 0;
    for (; isRunning(); sent += CHUNK.length) {
      if (!node.endpoint.sendStream(...ids, CHUNK)) await node.next('StreamWriteAccepted');
    }
    await finish(ids);
    return sent;
  });
};

exports.roundTripsPerSecond = async (durationMs) => {
  const ids = await (await connected()).open(ECHO);
  const rate = await perSecond(durationMs, (isRunning) => {
    return new Promise((resolve) => {
      let count = 0;
      node.on('StreamData', () => {
        count++;
        if (isRunning()) node.endpoint.sendStream(...ids, ONE_BYTE);
        else resolve(count);
        node.endpoint.streamConsumed(...ids, 1);
      });
      node.endpoint.sendStream(...ids, ONE_BYTE);
    });
  });
  node.removeAllListeners('StreamData');
  await finish(ids);
  return rate;
};

/**
 * Two peers share one connection, and a closed QUIC connection lingers for some 100 ms. So the dials
 * come from a crowd of identities, each of which rests while the others take their turns.
 */
exports.connectionsPerSecond = (durationMs) => {
  dialers ??= Array.from({ length: DIALING_IDENTITIES }, () => new Node(target.setup));
  return stepsPerSecond(durationMs, CONCURRENT_DIALS, async () => {
    const dialer = dialers.shift();
    await dialer.closed;
    await dialer.dial(target.addrs);
    dialer.closed = dialer.next('ConnectionClosed');
    dialer.endpoint.disconnect(dialer.remote);
    dialers.push(dialer);
  });
};

exports.publishFor = async (durationMs) => {
  if (!node) {
    node = new Node(target.setup);
    await Promise.all([node.next('PeerSubscribed'), node.dial(target.addrs)]);
  }
  const message = CHUNK.subarray(0, 1024);
  for (const end = performance.now() + durationMs; performance.now() < end;) {
    try {
      node.endpoint.publish(TOPIC, message);
    } catch (error) {
      if (error.code !== 'Backpressure') throw error;
      await sleep(1);
    }
  }
};

exports.holdConnections = async (count) => {
  dialers = [];
  while (dialers.length < count) dialers.push(await new Node(target.setup).dial(target.addrs));
};
