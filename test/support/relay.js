'use strict';

const { Peer } = require('./peer');
const { decode, frame, peerIdBytes, readFrame } = require('./wire');

const HOP = '/libp2p/circuit/relay/0.2.0/hop';
const STOP = '/libp2p/circuit/relay/0.2.0/stop';
const [HOP_RESERVE, HOP_STATUS] = [0, 2];
const STOP_CONNECT = 0;
const [OK, NO_RESERVATION] = [100, 204];

/**
 * A circuit relay v2 server, which the endpoint itself is not. It has no relays of its own: an
 * endpoint with NAT traversal resets the HOP streams that it receives.
 */
class Relay extends Peer {
  /** The lifetime of the reservations that it grants. */
  ttlSecs = 3600;
  /** When set, takes each HOP stream after its CONNECT, in place of the relay. */
  onConnect = null;
  /** When set, the peer that the relay names as the initiator of every circuit. */
  falseInitiator = null;
  /** When set, awaited with each chunk before it is forwarded. */
  tap = null;
  #reservations = new Map(); // peer identifiers, by their binary form

  constructor(overrides) {
    super({ protocols: [HOP, STOP], ...overrides });
    this.serve(HOP, async (hop) => {
      const [{ peerId }] = this.seen('StreamReady', hop.ids);
      const request = await readFrame(hop);
      if (request[1][0] === HOP_RESERVE) return this.#reserve(hop, peerId);
      if (this.onConnect) return this.onConnect(hop);
      return this.#connect(hop, peerId, decode(request[2][0])[1][0]);
    });
  }

  async #reserve(hop, peerId) {
    this.#reservations.set(peerIdBytes(peerId).toString('hex'), peerId);
    const expire = Math.ceil(Date.now() / 1000) + this.ttlSecs;
    await hop.write(frame({ 1: HOP_STATUS, 3: { 1: expire }, 5: OK }));
    hop.end();
  }

  async #connect(hop, initiator, targetBytes) {
    const answer = (status) => hop.write(frame({ 1: HOP_STATUS, 5: status }));
    const target = this.#reservations.get(targetBytes.toString('hex'));
    if (!target) return answer(NO_RESERVATION);

    const stop = await this.open(target, STOP);
    const named = peerIdBytes(this.falseInitiator ?? initiator);
    await stop.write(frame({ 1: STOP_CONNECT, 2: { 1: named } }));
    const [status] = (await readFrame(stop))[4];
    await answer(status);
    if (status === OK) await Promise.all([this.#forward(hop, stop), this.#forward(stop, hop)]);
  }

  /** Reads no further while `to` is full, so backpressure reaches from end to end. */
  async #forward(from, to) {
    try {
      for await (const chunk of from) {
        await this.tap?.(chunk);
        await to.write(chunk);
      }
      to.end();
    } catch {
      from.discard();
      to.discard();
    }
  }
}

/** A `Relay` that is closed when the test `t` ends. */
function startRelay(t, overrides) {
  const relay = new Relay(overrides);
  t.after(() => relay.close(0));
  return relay;
}

module.exports = { Relay, startRelay };
