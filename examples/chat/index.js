'use strict';

// Run this on several machines of one LAN. They find each other by multicast DNS, and every line
// typed on one appears on the others. Ctrl-D leaves.

const readline = require('node:readline');
const { NodeEndpoint, generateSecretKey } = require('../..');

const TOPIC = 'corvane-chat';
const nickname = (peerId) => peerId.slice(-6);
// Anyone on the LAN can talk here, so keep their control characters away from the terminal.
const printable = (data) => String(data).replace(/\p{Cc}/gu, '');

const endpoint = new NodeEndpoint(generateSecretKey(), {
  listen: ['/ip4/0.0.0.0/udp/0/quic-v1'],
  protocols: [],
  relays: [],
  autonatServers: [],
  forceRelay: false,
  allowUnsigned: false,
  mdns: {
    enableIpv6: false,
    ttlMs: 120_000n,
    queryIntervalMs: 10_000n,
    maxPacketBytes: 1400,
    maxAnnouncedAddrs: 8,
    interfaceRefreshMs: 10_000n,
    autoDial: true,
  },
});

const handlers = {
  PeerSubscribed: ({ peerId }) => console.log(`${nickname(peerId)} joined`),
  ConnectionClosed: ({ peerId }) => console.log(`${nickname(peerId)} left`),
  Message: ({ fromPeerId, data }) => console.log(`${nickname(fromPeerId)}: ${printable(data)}`),
  MdnsFailed: ({ detail }) => console.error(detail),
};

endpoint.subscribe(TOPIC);
endpoint.start(() => {
  for (let batch; (batch = endpoint.drainEvents(64)).length > 0;) {
    for (const { tag, inner } of batch) handlers[tag]?.(inner);
  }
});
console.log(`You are ${nickname(endpoint.peerId())}. Looking for others...`);

readline
  .createInterface(process.stdin)
  .on('line', (line) => {
    try {
      endpoint.publish(TOPIC, Buffer.from(line));
    } catch (error) {
      console.error(`Not sent: ${error.message}`);
    }
  })
  .on('close', () => endpoint.close(1000));
