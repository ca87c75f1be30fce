'use strict';

const { Peer } = require('./peer');
const { addressText, decode, frame, readFrame } = require('./wire');

const AUTONAT = '/libp2p/autonat/1.0.0';
const DIAL_RESPONSE = 1;
const [OK, DIAL_ERROR] = [0, 100];

/** An AutoNAT v1 server for IPv4 clients, which the endpoint itself is not. */
class AutoNatServer extends Peer {
  /** The addresses that clients have asked to be dialled on. */
  asked = [];
  #dialer;
  #dialTimeoutMs;

  constructor({ dialTimeoutMs = 15_000, ...overrides } = {}) {
    super({ protocols: [AUTONAT], ...overrides });
    // A second endpoint, because the first would just use the client's own connection.
    this.#dialer = new Peer(overrides);
    this.#dialTimeoutMs = dialTimeoutMs;
    this.serve(AUTONAT, (stream) => this.#answer(stream));
  }

  async close(timeoutMs) {
    await this.#dialer.close(timeoutMs);
    return super.close(timeoutMs);
  }

  async #answer(stream) {
    const [{ peerId }] = this.seen('StreamReady', stream.ids);
    const [dial] = (await readFrame(stream))[2];
    const addrs = decode(decode(dial)[1][0])[2];
    this.asked.push(...addrs.map(addressText));

    let response = { 1: DIAL_ERROR };
    for (const addr of addrs) {
      if (!(await this.#reaches(addressText(addr), peerId))) continue;
      response = { 1: OK, 3: addr };
      break;
    }
    await stream.write(frame({ 1: DIAL_RESPONSE, 3: response }));
    stream.end();
  }

  async #reaches(addr, peerId) {
    const { endpoint } = this.#dialer;
    const connectId = endpoint.connect([`${addr}/p2p/${peerId}`]);
    const timer = setTimeout(() => endpoint.cancelConnect(connectId), this.#dialTimeoutMs);
    const { tag } = await this.#dialer
      .nextOf(['PathEstablished', 'ConnectFailed', 'ConnectCancelled'], { connectId })
      .finally(() => clearTimeout(timer));
    if (tag === 'PathEstablished') endpoint.disconnect(peerId);
    return tag === 'PathEstablished';
  }
}

module.exports = { AutoNatServer };
