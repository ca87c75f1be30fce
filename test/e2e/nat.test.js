'use strict';

// Traversal of real NATs: Linux routers in network namespaces. Punch targets must be globally
// routable, and 192.0.0.9 and 192.0.0.10 are the two such addresses that no host owns.

const assert = require('node:assert/strict');
const { describe, test } = require('node:test');
const { AutoNatServer, startPeer, startRelay } = require('../support');
const { NO_NAMESPACES, startNetwork } = require('../support/network');

const quic = (host, port = 0) => `/ip4/${host}/udp/${port}/quic-v1`;

/** A segment with a relay and `serverCount` AutoNAT servers, and the options that name them. */
async function startInternet(t, serverCount = 0) {
  const internet = await startNetwork(t);
  const services = (await internet.addHost('192.0.0.1/24')).startNode();
  const options = await services.run(
    ({ AutoNatServer, Relay }, state, listen, length) => {
      state.relay = new Relay({ listen });
      state.servers = Array.from(
        { length },
        () => new AutoNatServer({ listen, dialTimeoutMs: 2000 }),
      );
      return { relays: state.relay.addrs, autonatServers: state.servers.flatMap((s) => s.addrs) };
    },
    [quic('192.0.0.1')],
    serverCount,
  );
  return { internet, services, options };
}

/** An echoing `state.peer` on `host` that holds a reservation. */
async function startClient(host, options) {
  const node = host.startNode();
  node.id = await node.run(async ({ Peer }, state, options) => {
    state.peer = new Peer(options);
    state.peer.echo();
    await state.peer.next('RelayReserved');
    return state.peer.id;
  }, options);
  return node;
}

/** Two clients of one relay, each behind its own NAT. */
async function startHomes(t, natOptions) {
  const { internet, services, options } = await startInternet(t);
  const clients = [];
  for (const address of ['192.0.0.9/24', '192.0.0.10/24']) {
    const host = await internet.addHostBehindNat(address, natOptions);
    clients.push(await startClient(host, { ...options, listen: [quic('0.0.0.0', 4001)] }));
  }
  return [services, ...clients];
}

const connect = (from, to) => from.run((tools, { peer }, id) => peer.connect(id), to.id);
const next = (node, tag) => node.run((tools, { peer }, tag) => peer.next(tag), tag);
const seen = (node, tag) => node.run((tools, { peer }, tag) => peer.seen(tag), tag);

async function assertEchoes(from, to) {
  const sent = Buffer.alloc(256 * 1024, 'through the wall');
  const received = await from.run(
    async (tools, { peer }, id, data) => {
      await peer.ready(id);
      const stream = await peer.open(id);
      return (await Promise.all([stream.read(data.length), stream.write(data)]))[0];
    },
    to.id,
    sent,
  );
  assert.ok(sent.equals(received));
}

describe('NAT traversal', { concurrency: true }, () => {
  test(
    'two NATs are punched, and the path outlives the relay',
    { skip: NO_NAMESPACES },
    async (t) => {
      const [services, a, b] = await startHomes(t);
      assert.deepEqual((await connect(a, b)).path, { tag: 'Punched' });
      const { from, to } = await next(a, 'PathUpgraded');
      assert.deepEqual([from.tag, to.tag], ['Relayed', 'Punched']);

      const { connId } = await next(b, 'InboundPathEstablished');
      assert.equal((await next(b, 'InboundDirectUpgrade')).oldConnId, connId);
      const info = await b.run((tools, { peer }, id) => peer.endpoint.connectionInfo(id), a.id);
      assert.deepEqual([info.path.tag, info.remoteAddr], ['Punched', quic('192.0.0.9', 4001)]);

      await services.run((tools, { relay }) => relay.close());
      for (const node of [a, b]) await next(node, 'RelayReservationLost');
      await assertEchoes(a, b);
      await assertEchoes(b, a);
    },
  );

  test('symmetric NATs fail three rounds and stay relayed', { skip: NO_NAMESPACES }, async (t) => {
    const [, a, b] = await startHomes(t, { symmetric: true });
    assert.equal((await connect(a, b)).path.tag, 'Relayed');
    const failures = await seen(a, 'HolePunchFailed');
    assert.deepEqual(
      failures.map(({ attempt }) => attempt),
      [1, 2, 3],
    );
    assert.equal(failures[2].reason, 'hole punch window elapsed without a direct connection');
    await assertEchoes(a, b);
    await assertEchoes(b, a);
  });

  test(
    'behind a NAT the verdict is Private, and the reservation is kept',
    { skip: NO_NAMESPACES },
    async (t) => {
      const { internet, services, options } = await startInternet(t, 3);
      const host = await internet.addHostBehindNat('192.0.0.9/24');
      const client = await startClient(host, { ...options, listen: [quic('10.0.0.2', 4001)] });

      assert.deepEqual(await next(client, 'ReachabilityChanged'), {
        previous: 'Unknown',
        current: 'Private',
        confirmedAddrs: [],
      });
      const asked = await services.run((tools, { servers }) => servers[2].asked);
      assert.deepEqual(asked, [quic('10.0.0.2', 4001), quic('192.0.0.9', 4001)]);
      assert.ok(await client.run((tools, { peer }) => peer.endpoint.activeReservation()));
      assert.deepEqual(await seen(client, 'RelayReservationLost'), []);
    },
  );

  test('three servers that dial back make it Public, and the reservation is dropped', async (t) => {
    const servers = [1, 2, 3].map(() => new AutoNatServer());
    t.after(() => Promise.all(servers.map((server) => server.close(0))));
    const autonatServers = servers.map(({ addrs }) => addrs[0]);
    autonatServers[1] = autonatServers[1].replace('/ip4/127.0.0.1', '/dns4/localhost');
    const client = startPeer(t, { relays: startRelay(t).addrs, autonatServers });
    await client.next('RelayReserved');

    const listening = client.addrs[0].replace(`/p2p/${client.id}`, '');
    assert.deepEqual(await client.next('ReachabilityChanged'), {
      previous: 'Unknown',
      current: 'Public',
      confirmedAddrs: [listening],
    });
    assert.equal(client.endpoint.reachability(), 'Public');
    await client.next('RelayReservationLost');
    assert.equal(client.endpoint.activeReservation(), null);

    const observer = startPeer(t);
    await observer.connect(client);
    assert.deepEqual(observer.endpoint.peerInfo(client.id).listenAddrs, [listening]);
    assert.deepEqual(
      client.log.filter(({ tag }) => tag.startsWith('Stream')),
      [],
    );
  });
});
