'use strict';
// The yardstick: node:tls with its defaults, TLS 1.3, no Nagle delay, and certificates on both sides.

const { once } = require('node:events');
const tls = require('node:tls');

const {
  CHUNK,
  CONCURRENT_DIALS,
  ONE_BYTE,
  cpuMicros,
  perSecond,
  stepsPerSecond,
  timed,
} = require('./measure');

const SINK = 'sink';
const ECHO = 'echo';

let options;

exports.listen = async ({ credentials, host = '127.0.0.1' }) => {
  const settings = {
    ...credentials,
    requestCert: true,
    noDelay: true,
    ALPNProtocols: [SINK, ECHO],
  };
  const server = tls.createServer(settings, (socket) => {
    socket.on('error', () => {}); // a dialer that hangs up
    socket.write(ONE_BYTE); // its certificate was accepted
    socket.on('data', socket.alpnProtocol === ECHO ? (data) => socket.write(data) : () => {});
  });
  await once(server.listen(0, host), 'listening');
  return server.address();
};

exports.prepare = ({ credentials }, { address, port }) => {
  const secureContext = tls.createSecureContext(credentials);
  options = { host: address, port, servername: 'bench', secureContext };
};

async function dial(protocol) {
  const socket = tls.connect({ ...options, ALPNProtocols: [protocol] }).setNoDelay();
  await once(socket, 'data');
  return socket;
}

exports.cpuMicros = cpuMicros;

/** Gives the bytes sent and the seconds until the listener had them all. */
exports.transfer = async (durationMs) => {
  const socket = await dial(SINK);
  return timed(durationMs, async (isRunning) => {
    let sent = 0;
    for (; isRunning(); sent += CHUNK.length) {
      if (!socket.write(CHUNK)) await once(socket, 'drain');
    }
    await once(socket.end(), 'end');
    return sent;
  });
};

exports.roundTripsPerSecond = async (durationMs) => {
  const socket = await dial(ECHO);
  const rate = await perSecond(durationMs, (isRunning) => {
    return new Promise((resolve) => {
      let count = 0;
      socket.on('data', () => {
        count++;
        if (isRunning()) socket.write(ONE_BYTE);
        else resolve(count);
      });
      socket.write(ONE_BYTE);
    });
  });
  socket.end();
  return rate;
};

exports.connectionsPerSecond = (durationMs) =>
  stepsPerSecond(durationMs, CONCURRENT_DIALS, async () => {
    (await dial(SINK)).destroy();
  });
