'use strict';

const { inspect, isDeepStrictEqual } = require('node:util');
const { NodeEndpoint, generateSecretKey } = require('../..');
const { Stream } = require('./stream');

const TCP = '/ip4/127.0.0.1/tcp/0';
const QUIC = '/ip4/127.0.0.1/udp/0/quic-v1';
/** The application protocol that every peer registers unless told otherwise. */
const ECHO = '/test/echo/1.0.0';
/** How long a wait may last before it fails the test. Only a broken run gets there. */
const PATIENCE_MS = 60_000;

/** A complete options record for a loopback TCP endpoint, with `overrides` on top. */
function options(overrides = {}) {
  return {
    relays: [],
    autonatServers: [],
    forceRelay: false,
    allowUnsigned: false,
    protocols: [ECHO],
    listen: [TCP],
    ...overrides,
  };
}

/** Whether `inner` has the wanted fields (1 and 1n are alike) or passes the wanted predicate. */
function matches(inner, wanted) {
  if (typeof wanted === 'function') return wanted(inner);
  const widen = (value) => (Number.isInteger(value) ? BigInt(value) : value);
  return Object.entries(wanted).every(([name, value]) =>
    isDeepStrictEqual(widen(inner[name]), widen(value)),
  );
}

/** A started endpoint whose events can be awaited. */
class Peer {
  /** Every record so far, oldest first, except `StreamData`, which goes to its `Stream`. */
  log = [];
  #unclaimed = [];
  #waiters = new Set();
  #streams = new Map();
  #servers = new Map();

  /** Takes the endpoint's options (see `options`), and optionally its `secretKey`. */
  constructor({ secretKey = generateSecretKey(), ...overrides } = {}) {
    this.endpoint = new NodeEndpoint(secretKey, options(overrides));
    this.id = this.endpoint.peerId();
    this.endpoint.start(() => this.drain());
  }

  /** The listen addresses, each ending in this peer's identifier. */
  get addrs() {
    return this.endpoint.listenAddrs();
  }

  /** The fields of every logged record of a kind that matches. */
  seen(tag, wanted = {}) {
    return this.log
      .filter((record) => record.tag === tag && matches(record.inner ?? {}, wanted))
      .map((record) => record.inner ?? {});
  }

  /**
   * The fields of the oldest matching record that no earlier `next` has returned, whether it has
   * already arrived or is still to come. `wanted` is a set of fields or a predicate.
   */
  async next(tag, wanted = {}) {
    return (await this.nextOf([tag], wanted)).inner ?? {};
  }

  /** Like `next` for several kinds at once; gives the whole record. */
  nextOf(tags, wanted = {}) {
    return this.until(`${tags.join(' or ')} ${inspect(wanted)}`, () => {
      const index = this.#unclaimed.findIndex(
        (record) => tags.includes(record.tag) && matches(record.inner ?? {}, wanted),
      );
      return index >= 0 && this.#unclaimed.splice(index, 1)[0];
    });
  }

  /** The first truthy result of `probe`, which runs now and after every drain. */
  until(what, probe) {
    return new Promise((resolve, reject) => {
      const found = probe();
      if (found) return resolve(found);
      const settle = (finish, value) => {
        clearTimeout(timer);
        this.#waiters.delete(check);
        finish(value);
      };
      const giveUp = (why) => {
        const recent = inspect(this.log.slice(-12), { depth: 4 });
        settle(reject, new Error(`${why} while waiting for ${what}; last records: ${recent}`));
      };
      const check = () => {
        try {
          const value = probe();
          if (value) settle(resolve, value);
          else if (this.#closed) giveUp('the endpoint closed');
        } catch (error) {
          settle(reject, error);
        }
      };
      const timer = setTimeout(giveUp, PATIENCE_MS, 'timed out');
      this.#waiters.add(check);
      if (this.#closed) giveUp('the endpoint closed');
    });
  }

  /**
   * Connects to `target` (a `Peer`, a list of addresses or a peer identifier) and gives the fields
   * of `PathEstablished` once the peer is ready; a `Peer` is then ready on its side too.
   */
  async connect(target) {
    const connectId = this.endpoint.connect(target.addrs ?? target);
    const { tag, inner } = await this.nextOf(['PathEstablished', 'ConnectFailed'], { connectId });
    if (tag === 'ConnectFailed') throw new Error(`connect failed: ${inner.detail}`);
    await Promise.all([this.ready(inner.peerId), target instanceof Peer && target.ready(this.id)]);
    return inner;
  }

  /** Waits until streams can be opened to the peer. */
  ready(peerId) {
    return this.until(`${peerId} to be ready`, () => this.endpoint.isPeerReady(peerId));
  }

  /** Opens a stream to a `Peer` or a peer identifier and waits for the protocol to be agreed. */
  async open(peer, protocolId = ECHO) {
    const ids = this.endpoint.openStream(peer.id ?? peer, protocolId);
    const stream = this.#stream(ids);
    await this.next('StreamReady', ids);
    return stream;
  }

  /** The next stream that a peer opens. */
  async accept(protocolId = ECHO) {
    return this.#stream(await this.next('StreamReady', { protocolId, initiatedLocally: false }));
  }

  /** Runs `handler(stream)` for every inbound stream of a protocol; a failure resets the stream. */
  serve(protocolId, handler) {
    this.#servers.set(protocolId, handler);
  }

  /** Sends back whatever arrives on inbound streams, and ends each when its opener does. */
  echo(protocolId = ECHO) {
    this.serve(protocolId, async (stream) => {
      for await (const chunk of stream) await stream.write(chunk);
      stream.end();
    });
  }

  /** Closes the endpoint and gives the fields of `EndpointClosed`. May be called again. */
  async close(timeoutMs = 5000) {
    this.endpoint.close(timeoutMs);
    await this.until('EndpointClosed', () => this.#closed);
    return this.log.at(-1).inner;
  }

  /** Takes all queued events, `batch` at a time. The endpoint's callback calls it. */
  drain(batch = 256) {
    for (let records; (records = this.endpoint.drainEvents(batch)).length > 0;) {
      records.forEach((record) => this.#route(record));
    }
    for (const check of [...this.#waiters]) check();
  }

  /** Lets go of the records so far and of closed streams, so that a long run does not grow. */
  forget() {
    this.log = [];
    this.#unclaimed = [];
    for (const [key, stream] of this.#streams) if (stream.closed) this.#streams.delete(key);
  }

  get #closed() {
    return this.log.at(-1)?.tag === 'EndpointClosed';
  }

  #stream({ connId, streamId }) {
    const key = `${connId}/${streamId}`;
    if (!this.#streams.has(key)) this.#streams.set(key, new Stream(this, connId, streamId));
    return this.#streams.get(key);
  }

  #route(record) {
    const { tag, inner } = record;
    if (tag.startsWith('Stream')) this.#stream(inner).notify(record);
    if (tag === 'StreamData') return;
    this.log.push(record);
    this.#unclaimed.push(record);

    if (tag === 'ConnectionClosed' || tag === 'ConnectionReplaced') {
      const gone = BigInt(inner.connId ?? inner.oldConnId);
      for (const stream of this.#streams.values()) {
        if (stream.connId === gone) stream.notify(record);
      }
    } else if (tag === 'StreamReady' && !inner.initiatedLocally) {
      const stream = this.#stream(inner);
      this.#servers
        .get(inner.protocolId)?.(stream)
        .catch(() => stream.discard());
    }
  }
}

/** A `Peer` that is closed when the test `t` ends. */
function startPeer(t, overrides) {
  const peer = new Peer(overrides);
  t.after(() => peer.close(0));
  return peer;
}

/** Two peers, the first having dialled the second, both ready. */
async function connectedPair(t, dialerOptions, listenerOptions = dialerOptions) {
  const dialer = startPeer(t, dialerOptions);
  const listener = startPeer(t, listenerOptions);
  await dialer.connect(listener);
  return [dialer, listener];
}

module.exports = { ECHO, QUIC, TCP, Peer, connectedPair, options, startPeer };
