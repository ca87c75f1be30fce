'use strict';

// Two endpoints in one process meet on the loopback interface and try out what they can do.

const { EventEmitter, once } = require('node:events');
const { NodeEndpoint, generateSecretKey } = require('../..');

const ECHO = '/tour/echo/1.0.0';
const TOPIC = 'tour/news';

/** Starts an endpoint, and an emitter that raises each of its events under the event's tag. */
function startNode(listen) {
  const endpoint = new NodeEndpoint(generateSecretKey(), {
    listen: [listen],
    protocols: [ECHO],
    relays: [],
    autonatServers: [],
    forceRelay: false,
    allowUnsigned: false,
  });
  const events = new EventEmitter();
  events.on('ConnectFailed', ({ detail }) => events.emit('error', new Error(detail)));
  // The callback comes only when the queue was empty, so it has to drain the queue dry.
  endpoint.start(() => {
    for (let batch; (batch = endpoint.drainEvents(64)).length > 0;) {
      for (const { tag, inner } of batch) events.emit(tag, inner);
    }
  });
  const next = async (tag) => (await once(events, tag))[0];
  return { endpoint, events, next };
}

/** Small identifiers arrive as numbers, but must go back as BigInt. */
const idsOf = ({ connId, streamId }) => [BigInt(connId), BigInt(streamId)];

/** Enough for short texts. With more, wait for `StreamWriteAccepted` when a send returns false. */
function serveEcho({ endpoint, events }) {
  events.on('StreamData', (event) => {
    endpoint.sendStream(...idsOf(event), event.data);
    endpoint.streamConsumed(...idsOf(event), event.data.length);
  });
  events.on('StreamRemoteWriteClosed', (event) => endpoint.closeStreamWrite(...idsOf(event)));
}

async function echo({ endpoint, events, next }, peerId, text) {
  const stream = idsOf(endpoint.openStream(peerId, ECHO));
  await next('StreamReady');
  endpoint.sendStream(...stream, Buffer.from(text));
  endpoint.closeStreamWrite(...stream);

  const parts = [];
  events.on('StreamData', ({ data }) => {
    parts.push(data);
    endpoint.streamConsumed(...stream, data.length);
  });
  await next('StreamRemoteWriteClosed');
  return Buffer.concat(parts).toString();
}

/** A message reaches only the subscribers that its publisher has heard of. */
async function gossip(publisher, subscriber, text) {
  subscriber.endpoint.subscribe(TOPIC);
  await publisher.next('PeerSubscribed');
  publisher.endpoint.publish(TOPIC, Buffer.from(text));
  return subscriber.next('Message');
}

async function close({ endpoint, next }) {
  endpoint.close(1000);
  return (await next('EndpointClosed')).outcome;
}

async function tour(transport, listen) {
  const say = (step, text) => console.log(`${transport.padEnd(5)}${step.padEnd(9)}${text}`);
  const alice = startNode(listen);
  const bob = startNode(listen);
  serveEcho(bob);
  say('listen', `Bob is at ${bob.endpoint.listenAddrs()[0]}`);

  alice.endpoint.connect(bob.endpoint.listenAddrs());
  const { peerId } = await alice.next('PeerReady');
  say('connect', `Alice reached Bob, who runs ${alice.endpoint.peerInfo(peerId).agentVersion}`);

  alice.endpoint.ping(peerId);
  say('ping', `Bob answered in ${(await alice.next('PingRttMeasured')).rttMs} ms`);

  say('echo', `Bob sent back "${await echo(alice, peerId, 'Hello, Bob!')}"`);

  const { data, fromPeerId } = await gossip(alice, bob, 'Hello, everyone!');
  say('publish', `Bob read "${data}" on ${TOPIC}, signed by ${fromPeerId}`);

  const outcomes = await Promise.all([close(alice), close(bob)]);
  say('close', `Alice: ${outcomes[0]}, Bob: ${outcomes[1]}`);
}

async function main() {
  await tour('TCP', '/ip4/127.0.0.1/tcp/0');
  await tour('QUIC', '/ip4/127.0.0.1/udp/0/quic-v1');
}

main();
