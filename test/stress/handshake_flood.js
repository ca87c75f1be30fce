'use strict';

const dgram = require('node:dgram');
const { once } = require('node:events');
const net = require('node:net');
const { setTimeout } = require('node:timers/promises');
const { Peer, QUIC } = require('../support');

/** The flood's source address, another than the honest peers' 127.0.0.1. */
const FLOOD_SOURCE = '127.0.0.2';

const portOf = (addr) => Number(addr.split('/')[4]);
const isRetry = (datagram) => datagram[0] >> 4 === 0xf;

/**
 * Fills an endpoint's tables with handshakes that never finish: TCP sockets that connect and say
 * nothing, and QUIC dialers that follow the Retry, send a real ClientHello and fall silent.
 */
class HandshakeFlood {
  /** What the victim was seen to do in this attack. */
  counts = HandshakeFlood.#none();
  #tcpPort;
  #quicAddr;
  #sockets = new Set();
  #running = false;
  #dialer = new Peer({ listen: [QUIC], limits: { quic: { maxConnections: 1_000_000n } } });

  constructor({ addrs }) {
    this.#tcpPort = portOf(addrs.find((addr) => addr.includes('/tcp/')));
    this.#quicAddr = addrs.find((addr) => addr.includes('/udp/'));
  }

  /** `count` silent sockets at once, and while `perSecond` is set, as many again as close. */
  async silentTcp({ count, perSecond = 0 }) {
    this.#running = true;
    await Promise.all(Array.from({ length: count }, () => this.#silentSocket()));
    if (perSecond > 0) this.#keep(count, perSecond);
  }

  /** `count` half-open handshakes at once, then `perSecond` more a second. */
  async halfOpenQuic({ count, perSecond }) {
    this.#running = true;
    await Promise.all(Array.from({ length: count }, () => this.#halfOpen()));
    void (async () => {
      while (this.#running) {
        void this.#halfOpen();
        await setTimeout(1000 / perSecond);
      }
    })();
  }

  /** Ends the flood, and gives its counts. */
  async stop() {
    this.#running = false;
    for (const socket of this.#sockets) socket.resetAndDestroy();
    this.#sockets.clear();
    await setTimeout(100);
    const counts = this.counts;
    this.counts = HandshakeFlood.#none();
    return counts;
  }

  static #none() {
    return { sockets: 0, closedByVictim: 0, retries: 0, answered: 0 };
  }

  async #keep(count, perSecond) {
    while (this.#running) {
      if (this.#sockets.size < count) void this.#silentSocket();
      await setTimeout(1000 / perSecond);
    }
  }

  async #silentSocket() {
    const socket = net.connect({
      port: this.#tcpPort,
      host: '127.0.0.1',
      localAddress: FLOOD_SOURCE,
    });
    socket.on('error', () => {}).resume(); // reads, to hear of its end
    socket.on('close', () => {
      if (this.#sockets.delete(socket) && this.#running) this.counts.closedByVictim++;
    });
    this.#sockets.add(socket);
    await Promise.race([once(socket, 'connect'), once(socket, 'close')]);
    this.counts.sockets++;
  }

  /**
   * A real dialer behind a proxy of its own port, which passes the Retry back and then nothing, so
   * that the victim holds a handshake that proved its address and never hears from it again.
   */
  async #halfOpen() {
    const port = portOf(this.#quicAddr);
    const proxy = dgram.createSocket('udp4').bind(0, FLOOD_SOURCE);
    await once(proxy, 'listening');
    const dialerPort = portOf(this.#dialer.addrs[0]);
    let answer;
    const answered = new Promise((resolve) => (answer = resolve));
    proxy.on('message', (datagram, from) => {
      if (from.port === dialerPort) {
        proxy.send(datagram, port, '127.0.0.1');
      } else if (isRetry(datagram)) {
        this.counts.retries++;
        proxy.send(datagram, dialerPort, '127.0.0.1');
      } else {
        answer(true);
      }
    });
    const through = `/ip4/${FLOOD_SOURCE}/udp/${proxy.address().port}/`;
    const connectId = this.#dialer.endpoint.connect([
      this.#quicAddr.replace(`/ip4/127.0.0.1/udp/${port}/`, through),
    ]);
    const timer = globalThis.setTimeout(answer, 2000, false);
    if (await answered) this.counts.answered++;
    clearTimeout(timer);
    proxy.close(); // first, so that the victim never hears of the dialer's giving up
    this.#dialer.endpoint.cancelConnect(connectId);
    this.#dialer.forget();
  }
}

module.exports = { FLOOD_SOURCE, HandshakeFlood };
