'use strict';

// Valid, stale and absurd arguments for every method of an endpoint. No address that is made here
// leads anywhere but to loopback.

const { ECHO } = require('../support');

/** The protocol of the streams that random calls may write to. Nothing checks what they carry. */
const JUNK = '/test/junk/1.0.0';
const BEACONS = 'beacons';
const TOPICS = ['a', 'b', 'c', BEACONS];
const PROTOCOLS = [JUNK, JUNK, JUNK, JUNK, '/test/rare', '/ipfs/ping/1.0.0', '/meshsub/1.1.0'];

function detachedArray() {
  const array = new Uint8Array(64);
  structuredClone(array.buffer, { transfer: [array.buffer] });
  return array;
}

function revokedProxy() {
  const { proxy, revoke } = Proxy.revocable([], {});
  revoke();
  return proxy;
}

/** None of these is the identifier of a stream, so none can write into one that is checked. */
const ABSURD = [
  ...[undefined, null, true, Symbol('absurd'), {}, () => {}, revokedProxy()],
  ...[0, -1, 0.5, NaN, Infinity, 2 ** 31, 2 ** 32, 2 ** 53],
  ...[-1n, 2n ** 62n, 2n ** 63n, 2n ** 64n - 1n, 2n ** 64n, 2n ** 200n],
  ...['', '/', '\0', '\n', '\ud800', '12D3KooW', '/p2p/', '/ip4/127.0.0.1', 'z'.repeat(70_000)],
  ...[[], [[]], [''], [null], new Array(100_000), ['/ip4/127.0.0.1/tcp/65536']],
  ...[new Uint8Array(0), new Uint8Array(5 << 20), new Uint8Array(new SharedArrayBuffer(9))],
  ...[new Float64Array(3), new ArrayBuffer(8), new DataView(new ArrayBuffer(8)), detachedArray()],
];

/**
 * For each method, how often to call it and how to make its arguments for `peer`. `known` holds the
 * `{ id, addrs }` of peers past and present.
 */
function callTable(dice, known) {
  const recent = (list) => list.at(-1 - dice.size(5)) ?? dice.pick(list);
  const none = () => [];
  const somePeer = ({ endpoint }) => [
    (endpoint.isRunning() && !dice.oneIn(4) && dice.pick(endpoint.connectedPeers())) ||
      recent(known).id,
  ];
  const streamOf = (streams) => {
    const { connId, streamId } = recent(streams) ?? { connId: 1, streamId: 2 ** 40 };
    return [BigInt(connId), BigInt(streamId)];
  };
  const junkStream = (peer) => streamOf(peer.junkStreams);
  const anyStream = (peer) =>
    dice.oneIn(8) ? streamOf(peer.seen('StreamReady', { protocolId: ECHO })) : junkStream(peer);
  const target = () => {
    const { id, addrs } = recent(known);
    const some = addrs.filter(() => dice.oneIn(2));
    const named = some.map((addr) => addr.replace('/ip4/127.0.0.1/', '/dns4/localhost/'));
    const impostor = addrs.map((addr) => addr.replace(id, recent(known).id));
    return [dice.pick([id, id, addrs, some, some, named, impostor, [...addrs, ...impostor]])];
  };
  const topic = () => [dice.pick(TOPICS)];

  return {
    start: [1, () => [() => {}]],
    close: [1, () => [dice.size(9)]],
    isRunning: [2, none],
    drainEvents: [4, () => [dice.size(10)]],
    resume: [2, none],
    peerId: [2, none],
    listenAddrs: [2, none],
    reachability: [2, none],
    activeReservation: [2, none],
    connect: [12, target],
    cancelConnect: [4, (peer) => [recent(peer.connectIds) ?? 0n]],
    disconnect: [2, somePeer],
    ping: [8, somePeer],
    connectedPeers: [2, none],
    isPeerReady: [2, somePeer],
    peerInfo: [2, somePeer],
    connectionInfo: [2, somePeer],
    path: [2, somePeer],
    addProtocol: [2, () => [dice.pick(PROTOCOLS)]],
    openStream: [24, (peer) => [...somePeer(peer), dice.pick(PROTOCOLS)]],
    sendStream: [40, (peer) => [...junkStream(peer), Buffer.alloc(dice.size(21))]],
    streamConsumed: [12, (peer) => [...junkStream(peer), dice.size(21)]],
    closeStreamWrite: [6, junkStream],
    resetStream: [6, anyStream],
    abandonStream: [6, anyStream],
    subscribe: [6, topic],
    unsubscribe: [2, topic],
    publish: [12, () => [...topic(), dice.bytes(dice.size(17))]],
    knownPeers: [2, none],
    discoveryNowMs: [2, none],
  };
}

/** Gives `{ methods, pickMethod(), argumentsFor(method, peer) }`. */
function randomCalls(dice, known) {
  const table = callTable(dice, known);
  const weighted = Object.entries(table).flatMap(([name, [weight]]) => Array(weight).fill(name));
  return {
    methods: Object.keys(table),
    pickMethod: () => dice.pick(weighted),
    argumentsFor(method, peer) {
      const args = table[method][1](peer);
      if (dice.oneIn(6)) args[dice.below(args.length + 1)] = dice.pick(ABSURD);
      return args;
    },
  };
}

module.exports = { BEACONS, JUNK, randomCalls };
