'use strict';

const dgram = require('node:dgram');
const { once } = require('node:events');
const net = require('node:net');
const { setImmediate } = require('node:timers/promises');
const { ECHO, Peer, QUIC, TCP } = require('../support');

const LOOPBACK = '127.0.0.1';
const TOPIC = 'flood';
/** More than the victim admits, so that its limit is what holds them off. */
const HELD_SOCKETS = 300;

const portOf = (addr) => Number(addr.split('/')[4]);
const isRetry = (datagram) => datagram[0] >> 4 === 0xf;
const repeat = (count, make) => Promise.all(Array.from({ length: count }, make));

function tryTo(call) {
  try {
    call();
  } catch (error) {
    if (!error.detail) throw error;
  }
}

/** Floods one endpoint in every way at once, a fixed amount per round. */
class Attacker {
  /** What the victim has been seen to answer. */
  counts = { sockets: 0, retries: 0, handshakes: 0, streams: 0, written: 0, pings: 0, messages: 0 };
  #victim;
  #tcpPort;
  #quicAddr;
  #sockets = [];
  #insiders = [TCP, QUIC].map((addr) => new Peer({ listen: [addr] }));
  #litterers = [TCP, QUIC].map((addr) => new Peer({ listen: [addr] }));
  #litter = new Map(this.#litterers.map((peer) => [peer, []]));

  constructor({ id, addrs }) {
    this.#victim = { id, addrs };
    this.#tcpPort = portOf(addrs.find((addr) => addr.includes('/tcp/')));
    this.#quicAddr = addrs.find((addr) => addr.includes('/udp/'));
  }

  /** Makes the proper connections while there is still room for them. */
  async getIn() {
    for (const peer of this.#insiders) {
      peer.endpoint.subscribe(TOPIC);
      await peer.connect(this.#victim.addrs);
      await peer.next('PeerSubscribed', { topic: TOPIC });
    }
    for (const peer of this.#litterers) await peer.connect(this.#victim.addrs);
  }

  async round() {
    for (const peer of this.#litterers) this.#streamsWithData(peer);
    const inside = (peer) => [this.#streams(peer), this.#pings(peer), this.#gossip(peer)];
    await Promise.all([this.#halfOpenTcp(), this.#initials(), ...this.#insiders.flatMap(inside)]);
    for (const peer of this.#insiders) peer.forget();
  }

  /** Sockets that say nothing, or stop in the middle of their first Noise message. */
  async #halfOpenTcp() {
    const opening = Buffer.from('\x13/multistream/1.0.0\n\x07/noise\n\xff\xff', 'latin1');
    const unfinished = Buffer.concat([opening, Buffer.alloc(60_000)]);
    for (let index = 0; index < 200; index++) {
      const socket = net.connect(this.#tcpPort, LOOPBACK).on('error', () => {});
      await once(socket, 'connect');
      if (index % 2) socket.write(unfinished);
      this.counts.sockets++;
      if (this.#sockets.push(socket) > HELD_SOCKETS) this.#sockets.shift().resetAndDestroy();
    }
  }

  /**
   * Real dialers behind a proxy that lets only a Retry back to them, so that each proves its address
   * and leaves a handshake half done. Each of their datagrams is also replayed with another
   * connection identifier.
   */
  async #initials() {
    const port = portOf(this.#quicAddr);
    const dial = async () => {
      const proxy = dgram.createSocket('udp4').bind(0, LOOPBACK);
      await once(proxy, 'listening');
      const dialer = new Peer({ listen: [QUIC] });
      const dialerPort = portOf(dialer.addrs[0]);
      let answer;
      const answered = new Promise((resolve) => (answer = resolve));
      proxy.on('message', (datagram, from) => {
        if (from.port === dialerPort) {
          proxy.send(datagram, port, LOOPBACK);
          for (let copy = 1; copy <= 10; copy++) {
            proxy.send(datagram.with(6, datagram[6] ^ copy), port, LOOPBACK);
          }
        } else if (isRetry(datagram)) {
          this.counts.retries++;
          proxy.send(datagram, dialerPort, LOOPBACK);
        } else if (datagram.length >= 1200) answer(true);
      });
      dialer.endpoint.connect([this.#quicAddr.replace(`/${port}/`, `/${proxy.address().port}/`)]);
      const timer = setTimeout(answer, 300, false); // a victim that is full need not answer
      if (await answered) this.counts.handshakes++;
      clearTimeout(timer);
      proxy.close(); // first, so that the victim never hears of the dialer's close
      await dialer.close(0);
    };
    await repeat(24, dial);
  }

  /** Streams that are reset as soon as they are agreed, and others that are reset before that. */
  #streams(peer) {
    return repeat(10, async () => {
      for (let index = 0; index < 40; index++) {
        const { connId, streamId } = peer.endpoint.openStream(this.#victim.id, ECHO);
        peer.endpoint.abandonStream(BigInt(connId), BigInt(streamId));
        (await peer.open(this.#victim)).reset();
        this.counts.streams++;
      }
    });
  }

  /**
   * Streams that are opened in one round, written in the next and reset in the third. A victim that
   * reads none of them soon refuses more, so nothing here waits or minds a refusal.
   */
  #streamsWithData(peer) {
    const { endpoint } = peer;
    const ready = peer.seen('StreamReady').map((ids) => [BigInt(ids.connId), BigInt(ids.streamId)]);
    peer.forget();
    for (const ids of this.#litter.get(peer)) tryTo(() => endpoint.abandonStream(...ids));
    this.#litter.set(peer, ready);
    for (const ids of ready) tryTo(() => endpoint.sendStream(...ids, Buffer.alloc(20_000)));
    this.counts.written += ready.length;
    for (let index = 0; index < 50; index++)
      tryTo(() => endpoint.openStream(this.#victim.id, ECHO));
  }

  async #pings(peer) {
    for (let index = 0; index < 50; index++) {
      peer.endpoint.ping(this.#victim.id);
      const { tag } = await peer.nextOf(['PingRttMeasured', 'PingFailed']);
      if (tag === 'PingRttMeasured') this.counts.pings++;
    }
  }

  async #gossip(peer) {
    const data = Buffer.alloc(2000);
    for (let sent = 0; sent < 500; await setImmediate()) {
      try {
        peer.endpoint.publish(TOPIC, data);
        sent++;
        this.counts.messages++;
      } catch (error) {
        if (error.code !== 'Backpressure') throw error;
      }
    }
  }
}

module.exports = { Attacker, TOPIC };
