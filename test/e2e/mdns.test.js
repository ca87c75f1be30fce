'use strict';

// Multicast DNS sends on every interface, so all of this runs in network namespaces.

const assert = require('node:assert/strict');
const { execFileSync, spawn } = require('node:child_process');
const { once } = require('node:events');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test } = require('node:test');
const { generateSecretKey, peerIdFromSecretKey } = require('../..');
const { NODE } = require('../support');
const { NO_NAMESPACES, startNetwork } = require('../support/network');

const inNamespaces = { skip: NO_NAMESPACES };
const newPeerId = () => peerIdFromSecretKey(generateSecretKey());

const u16 = (...values) => Buffer.from(values.flatMap((value) => [value >> 8, value & 255]));
const string = (text) => Buffer.concat([Buffer.from([text.length]), Buffer.from(text)]);
const name = (text) => Buffer.concat([...text.split('.'), ''].map(string));
const record = (owner, type, data) =>
  Buffer.concat([name(owner), u16(type, 1, 0, 120, data.length), data]);
const query = (service = '_p2p._udp.local', { unicast = false } = {}) =>
  Buffer.concat([u16(7, 0, 1, 0, 0, 0), name(service), u16(12, unicast ? 0x8001 : 1)]);

function announcement(...peerIds) {
  const strings = peerIds.map((id) => string(`dnsaddr=/ip4/10.0.0.9/tcp/1/p2p/${id}`));
  return Buffer.concat([
    u16(0, 0x8400, 0, 1, 0, 1),
    record('_p2p._udp.local', 12, name('x._p2p._udp.local')),
    record('x._p2p._udp.local', 16, Buffer.concat(strings)),
  ]);
}

/** A host with the addresses 10.0.0.<number> and fd00::<number>. */
async function addHost(lan, number) {
  const host = await lan.addHost(`10.0.0.${number}/24`);
  // An address that is still being checked for duplicates cannot be bound.
  host.sh(`ip address add fd00::${number}/64 dev eth0 nodad; ip route add 224.0.0.0/4 dev eth0`);
  return host;
}

/**
 * An endpoint with mDNS on `host`, with the `Peer` methods that these tests use. `preload` is a
 * list of libraries for its Node.js to preload.
 */
async function startEndpoint(host, { listen = '/ip4/0.0.0.0/tcp/0', preload, ...mdns } = {}) {
  const node = host.startNode({ preload });
  const options = {
    listen: [listen].flat(),
    mdns: {
      enableIpv6: false,
      ttlMs: 120_000n,
      queryIntervalMs: 200n,
      maxPacketBytes: 1400,
      maxAnnouncedAddrs: 16,
      interfaceRefreshMs: 100n,
      autoDial: false,
      ...mdns,
    },
  };
  const id = await node.run(
    ({ Peer }, state, options) => (state.peer = new Peer(options)).id,
    options,
  );
  const remote =
    (method) =>
    (...args) =>
      node.run((tools, { peer }, method, args) => peer[method](...args), method, args);
  const methods = ['next', 'seen', 'ready', 'close'].map((method) => [method, remote(method)]);
  const knownPeers = () => node.run((tools, { peer }) => peer.endpoint.knownPeers());
  return { id, knownPeers, ...Object.fromEntries(methods) };
}

/** A neighbour without an endpoint, which sends and hears whatever it likes. */
async function startNeighbour(host, own) {
  const node = host.startNode();
  await node.run(async (tools, state, own) => {
    const { once } = require('node:events');
    state.open = async (address, port) => {
      const socket = require('node:dgram').createSocket({ type: 'udp4', reuseAddr: true });
      await once(socket.bind(port, address), 'listening');
      return socket;
    };
    state.group = await state.open('224.0.0.251', 5353);
    state.group.addMembership('224.0.0.251');
    state.heard = [];
    state.hear = (socket) =>
      socket.on('message', (packet, { address }) => {
        if (address !== own) state.heard.push(packet);
        state.group.emit('heard');
      });
    state.hear(state.group);
  }, own);
  return {
    send: (packet, { from = own } = {}) =>
      node.run(
        async (tools, { open, hear }, packet, from) => {
          const socket = hear(await open(from, 0));
          await new Promise((sent) => socket.send(packet, 5353, '224.0.0.251', sent));
        },
        packet,
        from,
      ),
    /** Every packet so far, once one holds `bytes`. */
    heard: (bytes) =>
      node.run(async (tools, { group, heard }, bytes) => {
        while (!heard.some((packet) => packet.includes(bytes)))
          await require('node:events').once(group, 'heard');
        return heard;
      }, bytes),
  };
}

/**
 * For each `{ from, to, port }`, sends `packet` from port `port` (by default any) of the address
 * `from` to port 5353 of `to`, and gives the first datagram that comes back to that port as
 * text, or null when none comes within `waitMs`.
 */
function answers(host, sources, packet = query(), waitMs = 5000) {
  return host.startNode().run(
    async (tools, state, sources, packet, waitMs) => {
      const { once } = require('node:events');
      const ask = async ({ from, to, port = 0 }) => {
        const type = from.includes(':') ? 'udp6' : 'udp4';
        const socket = require('node:dgram').createSocket({ type, reuseAddr: true });
        await once(socket.bind(port, from), 'listening');
        const answer = once(socket, 'message').then(([datagram]) => datagram.toString('latin1'));
        socket.send(packet, 5353, to);
        const late = new Promise((resolve) => setTimeout(resolve, waitMs, null).unref());
        const text = await Promise.race([answer, late]);
        socket.close();
        return text;
      };
      return Promise.all(sources.map(ask));
    },
    sources,
    packet,
    waitMs,
  );
}

/** The IP TTL of the next UDP datagram from port 5353 to `port` that reaches `host`. */
async function ttlOfNextAnswer(t, host, port) {
  const script = `$| = 1;
    socket(my $raw, PF_INET, SOCK_RAW, 17) or die $!;
    print "listening\n";
    while (recv($raw, my $packet, 65535, 0)) {
      my ($source, $destination) = unpack('nn', substr($packet, (ord($packet) & 15) * 4, 4));
      if ($source == 5353 && $destination == ${port}) { print ord(substr($packet, 8)), "\n"; exit }
    }`;
  const [command, ...args] = [...host.prefix, 'perl', '-MSocket', '-e', script];
  const perl = spawn(command, args, { stdio: ['ignore', 'pipe', 'inherit'] });
  t.after(() => perl.kill('SIGKILL'));
  const lines = require('node:readline').createInterface(perl.stdout)[Symbol.asyncIterator]();
  assert.equal((await lines.next()).value, 'listening');
  return lines.next().then(({ value }) => Number(value));
}

/** A library that makes setsockopt refuse SO_BINDTOIFINDEX with `error`, as older kernels do. */
function withoutInterfaceBinding(t, error) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'mdns-'));
  t.after(() => fs.rmSync(folder, { recursive: true, force: true }));
  const library = path.join(folder, 'refuse.so');
  const source = path.join(__dirname, '../support/refuse_interface_binding.c');
  execFileSync('cc', ['-shared', '-fPIC', `-DREFUSAL=${error}`, '-o', library, source, '-ldl']);
  return library;
}

for (const [family, listen, enableIpv6, reachedAt] of [
  ['IPv4', '/ip4/0.0.0.0/tcp/4001', false, '/ip4/10.0.0.2/tcp/4001'],
  ['IPv6', '/ip6/::/udp/4001/quic-v1', true, '/ip6/fd00::2/udp/4001/quic-v1'],
]) {
  test(
    `neighbours find and dial each other over ${family}, and say goodbye`,
    inNamespaces,
    async (t) => {
      const lan = await startNetwork(t);
      const hosts = [await addHost(lan, 1), await addHost(lan, 2)];
      hosts[0].sh('ip link add unplugged type veth; ip address add 10.9.0.1/24 dev unplugged');
      const [a, b] = await Promise.all(
        hosts.map((host) => startEndpoint(host, { listen, enableIpv6, autoDial: true })),
      );
      assert.deepEqual(await a.next('PeerDiscovered'), {
        peerId: b.id,
        addrs: [reachedAt],
        source: 'Mdns',
      });
      await Promise.all([a.ready(b.id), b.ready(a.id)]);
      await b.close();
      await a.next('PeerExpired', { peerId: b.id }); // long before the two minutes of its records
      assert.deepEqual(await a.seen('MdnsFailed'), []);
    },
  );
}

test('an interface that appears later is used', inNamespaces, async (t) => {
  const lan = await startNetwork(t);
  const hosts = [await addHost(lan, 1), await addHost(lan, 2)];
  hosts[0].sh('ip link set eth0 down');
  const [a, b] = await Promise.all(hosts.map((host) => startEndpoint(host)));
  hosts[0].sh('ip link set eth0 up');
  await a.next('PeerDiscovered', { peerId: b.id });
});

test('hostile neighbours leave discovery working and bounded', inNamespaces, async (t) => {
  const lan = await startNetwork(t);
  const [home, away] = [await addHost(lan, 1), await addHost(lan, 2)];
  const endpoint = await startEndpoint(home);
  const neighbour = await startNeighbour(away, '10.0.0.2');
  const announce = async (from) => {
    const peerId = newPeerId();
    await neighbour.send(announcement(peerId), { from });
    await endpoint.next('PeerDiscovered', { peerId });
  };

  // Among sockets that share a port, the kernel picks by the sender's address.
  for (let number = 100; number < 120; number++) {
    away.sh(`ip address add 10.0.0.${number}/24 dev eth0`);
    await announce(`10.0.0.${number}`);
  }

  const loop = Buffer.concat([u16(0, 0, 1, 0, 0, 0), string('dnsaddr='), u16(0xc00c, 12, 1)]);
  for (const [packet, reason] of [
    [loop, 'DNS name exceeds 255 bytes'],
    [announcement(newPeerId(), newPeerId()), 'one mDNS response claims more than one peer id'],
  ]) {
    await neighbour.send(packet);
    await endpoint.next('DiscoveryProtocolViolation', { source: 'Mdns', reason });
  }

  away.sh('ip address add 10.7.0.2/24 dev eth0');
  home.sh('ip route add 10.7.0.0/24 dev eth0');
  await neighbour.send(announcement(newPeerId()), { from: '10.7.0.2' });
  await neighbour.send(Buffer.concat([announcement(newPeerId())], 9001));
  // Only a raw socket sends from port 0.
  const fromPortZero = Buffer.concat([u16(0, 5353, 8 + query().length, 0), query()]);
  away.sh(`perl -MSocket -e 'socket(RAW, PF_INET, SOCK_RAW, 17) or die $!;
    my $group = pack_sockaddr_in(0, inet_aton("224.0.0.251"));
    send(RAW, pack("H*", "${fromPortZero.toString('hex')}"), 0, $group) or die $!'`);
  await announce();
  assert.equal((await endpoint.knownPeers()).length, 21);

  for (let count = 0; count < 200; count++) await announce();
  assert.equal((await endpoint.knownPeers()).length, 128);
  await neighbour.send(query());
  await neighbour.heard(endpoint.id);
  assert.equal((await endpoint.seen('DiscoveryProtocolViolation')).length, 2);
  assert.deepEqual(await endpoint.seen('MdnsFailed'), []);
});

test(
  'queries sent to an interface are answered, and unicast leaves with TTL 255',
  inNamespaces,
  async (t) => {
    const lan = await startNetwork(t);
    const [home, away] = [await addHost(lan, 1), await addHost(lan, 2)];
    const neighbour = await startNeighbour(away, '10.0.0.2');
    const { id } = await startEndpoint(home, {
      listen: ['/ip4/0.0.0.0/tcp/4001', '/ip6/::/tcp/4001'],
      enableIpv6: true,
    });
    await neighbour.heard(u16(0, 0x8400));
    const ttl = ttlOfNextAnswer(t, away, 40001);

    const [v4, v6] = await answers(away, [
      { from: '10.0.0.2', to: '10.0.0.1', port: 40001 },
      { from: 'fd00::2', to: 'fd00::1' },
    ]);
    assert.match(v4, new RegExp(`dnsaddr=/ip4/10.0.0.1/tcp/4001/p2p/${id}`));
    assert.match(v6, new RegExp(`dnsaddr=/ip6/fd00::1/tcp/4001/p2p/${id}`));
    assert.equal(await ttl, 255); // RFC 6762, section 11
    // From port 5353, only a question that asks for a unicast answer gets one.
    const [unicast] = await answers(
      away,
      [{ from: '10.0.0.2', to: '10.0.0.1', port: 5353 }],
      query('_p2p._udp.local', { unicast: true }),
    );
    assert.match(unicast, new RegExp(`dnsaddr=/ip4/10.0.0.1/tcp/4001/p2p/${id}`));
  },
);

for (const error of ['ENOPROTOOPT', 'EPERM']) {
  test(
    `where setsockopt refuses SO_BINDTOIFINDEX with ${error}, each interface answers its own`,
    inNamespaces,
    async (t) => {
      const lan = await startNetwork(t);
      const other = lan.addSegment('other');
      const [home, away] = [await addHost(lan, 1), await addHost(lan, 2)];
      const far = await other.addHost('10.1.0.2/24');
      other.plug(home, 'eth1', '10.1.0.1/24');
      home.sh(`ip address add 10.0.0.5/24 dev eth0
        ip address add fd01::1/64 dev eth1 nodad; ip address add fe80::1/64 dev eth0 nodad`);
      away.sh('ip address add fe80::2/64 dev eth0 nodad');
      far.sh('ip address add fd01::2/64 dev eth0 nodad; ip route add 224.0.0.0/4 dev eth0');
      const { id } = await startEndpoint(home, {
        listen: ['/ip4/0.0.0.0/tcp/4001', '/ip6/::/tcp/4001'],
        enableIpv6: true,
        preload: [withoutInterfaceBinding(t, error)],
      });

      // Untied sockets would hear other interfaces' datagrams, chosen by the sender's port.
      let port = 41000; // each socket has its own, and so its own answer
      const ask = (from, to) => Array.from({ length: 8 }, () => ({ from, to, port: port++ }));
      const fromAway = await answers(away, [
        ...ask('10.0.0.2', '224.0.0.251'),
        ...ask('10.0.0.2', '10.0.0.5'),
        ...ask('fd00::2', 'ff02::fb%eth0'),
        ...ask('fe80::2%eth0', 'ff02::fb%eth0'),
      ]);
      const fromFar = await answers(far, [
        ...ask('10.1.0.2', '224.0.0.251'),
        ...ask('fd01::2', 'ff02::fb%eth0'),
      ]);
      const names = (answers) =>
        new Set(answers.map((text) => text?.match(/dnsaddr=[^/]*\/[^/]*\/[^/]*/)?.[0]));
      assert.deepEqual(names(fromAway.slice(0, 16)), new Set(['dnsaddr=/ip4/10.0.0.1']));
      assert.deepEqual(names(fromAway.slice(16)), new Set(['dnsaddr=/ip6/fd00::1']));
      assert.deepEqual(names(fromFar.slice(0, 8)), new Set(['dnsaddr=/ip4/10.1.0.1']));
      assert.deepEqual(names(fromFar.slice(8)), new Set(['dnsaddr=/ip6/fd01::1']));
      assert.ok(fromAway.every((text) => text.includes(id)));
      // Answers come within 120 ms; a group that mDNS does not use gets none.
      const toAllNodes = [{ from: 'fd00::2', to: 'ff02::1%eth0' }];
      assert.deepEqual(await answers(away, toAllNodes, query(), 1000), [null]);
    },
  );
}

test('a firewall gives one failure, and lifting it one recovery', inNamespaces, async (t) => {
  const lan = await startNetwork(t);
  const [home, away] = [await addHost(lan, 1), await addHost(lan, 2)];
  home.sh(`nft 'add table ip wall; add chain ip wall out { type filter hook output priority 0; }
    add rule ip wall out udp dport 5353 counter drop'`);
  const walled = await startEndpoint(home);
  assert.match((await walled.next('MdnsFailed')).detail, /^sending an mDNS datagram failed on/);

  const other = await startEndpoint(away); // it answers its own queries, which is heard here
  await walled.next('PeerDiscovered', { peerId: other.id });
  home.sh('nft delete table ip wall');
  await other.next('PeerDiscovered', { peerId: walled.id });
  await walled.close();
  assert.equal((await walled.seen('MdnsRecovered')).length, 1);
  assert.equal((await walled.seen('MdnsFailed')).length, 1);
});

test('tshark decodes every kind of packet that an endpoint sends', inNamespaces, async (t) => {
  const lan = await startNetwork(t);
  const [home, away] = [await addHost(lan, 1), await addHost(lan, 2)];
  const neighbour = await startNeighbour(away, '10.0.0.2');
  const endpoint = await startEndpoint(home, { listen: '/ip4/0.0.0.0/tcp/4001' });
  await neighbour.heard(u16(0, 0x8400));
  await neighbour.send(query());
  await neighbour.heard(u16(7, 0x8400));
  await neighbour.send(query('_services._dns-sd._udp.local'));
  await neighbour.heard('_dns-sd');
  await endpoint.close();
  const packets = await neighbour.heard(u16(16, 1, 0, 0));

  const dump = packets.map((packet) => `0000 ${packet.toString('hex').replace(/../g, '$& ')}\n`);
  const fields = ['_ws.malformed', 'dns.qry.name', 'dns.resp.ttl', 'dns.txt'];
  const decode = `text2pcap -q -u 5353,5353 - - | tshark -r - -T fields -e ${fields.join(' -e ')}`;
  const output = execFileSync('sh', ['-c', decode], { input: dump.join(''), stdio: 'pipe' });
  const text = `dnsaddr=/ip4/10.0.0.1/tcp/4001/p2p/${endpoint.id}`;
  assert.deepEqual(
    new Set(String(output).slice(0, -1).split('\n')),
    new Set([
      '\t_p2p._udp.local\t\t',
      `\t\t120,120\t${text}`,
      `\t_p2p._udp.local\t10,10\t${text}`,
      '\t_services._dns-sd._udp.local\t10\t',
      `\t\t0,0\t${text}`,
    ]),
  );
});

test('the chat example carries a line from one host to another', inNamespaces, async (t) => {
  const lan = await startNetwork(t);
  const script = path.join(__dirname, '../../examples/chat');
  const [alice, bob] = [await addHost(lan, 1), await addHost(lan, 2)].map(({ prefix }) => {
    const chat = spawn(prefix[0], [...prefix.slice(1), ...NODE, script], {
      stdio: ['pipe', 'pipe', 'inherit'],
      timeout: 60_000,
    });
    t.after(() => chat.kill('SIGKILL'));
    const lines = require('node:readline').createInterface(chat.stdout)[Symbol.asyncIterator]();
    const prints = async (pattern) => {
      for (let line; !(line = await lines.next()).done;) if (pattern.test(line.value)) return;
      assert.fail(`the chat ended without printing ${pattern}`);
    };
    return { stdin: chat.stdin, prints, exited: once(chat, 'exit') };
  });
  await alice.prints(/joined$/);
  alice.stdin.end('hello\n');
  await bob.prints(/: hello$/);
  assert.deepEqual(await alice.exited, [0, null]);
});
