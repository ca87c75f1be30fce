'use strict';

// Private networks for tests, made of network namespaces. None needs root, and no packet leaves
// them. A typical test:
//
//   test('...', { skip: NO_NAMESPACES }, async (t) => {
//     const lan = await startNetwork(t);
//     const host = await lan.addHost('10.0.0.2/24');
//     const node = host.startNode();
//     await node.run(({ Peer }, state) => void (state.peer = new Peer({ listen: [...] })));
//     const addrs = await node.run((tools, { peer }) => peer.addrs);

const { execFileSync, spawn, spawnSync } = require('node:child_process');
const { once } = require('node:events');
const { startChild } = require('./child');

// `ip` and `nft` are not on every user's path.
const env = { ...process.env, PATH: `${process.env.PATH}:/usr/sbin:/sbin` };

function namespacesWork() {
  const probe = 'ip link add type veth && nft add table ip probe';
  return spawnSync('unshare', ['-rn', 'sh', '-c', probe], { env }).status === 0;
}

/** For a test's `skip` option: why it cannot run here, or false. Under CI nothing skips. */
const NO_NAMESPACES =
  process.env.CI !== 'true' && !namespacesWork() && 'needs unshare -rn, iproute2 and nftables';

/** A Node.js process that runs the functions it is sent. */
class RemoteNode {
  #child;
  #queue = Promise.resolve();

  constructor(t, prefix, preload) {
    const main = (tools) => {
      const state = {};
      process.on('message', async ({ source, args }) => {
        try {
          process.send({ value: await eval(source)(tools, state, ...args) });
        } catch (error) {
          process.send({ error });
        }
      });
      process.on('disconnect', () => process.exit());
    };
    this.#child = startChild(t, main, { prefix, preload });
  }

  /**
   * The result of `fn({ corvane, ...harness }, state, ...args)` over there, after all earlier
   * calls. `fn` travels as text; `state` is an object that lasts from call to call.
   */
  run(fn, ...args) {
    const call = async () => {
      this.#child.send({ source: String(fn), args });
      const { value, error } = await this.#child.message();
      if (error) throw error;
      return value;
    };
    return (this.#queue = this.#queue.then(call, call));
  }
}

/** One network namespace, which lasts until the test ends. */
class Host {
  #t;

  constructor(t, pid) {
    this.#t = t;
    this.pid = pid;
    /** The command that runs its arguments in the namespace, for `startChild`. */
    this.prefix = ['nsenter', '-t', String(pid), '-U', '-n', '--preserve-credentials'];
  }

  /** Runs `unshare` and keeps a process in the namespace that it made. */
  static async create(t, unshare) {
    const [command, ...args] = [...unshare, 'sh', '-ec', 'ip link set lo up; echo; exec cat'];
    const keeper = spawn(command, args, { env, stdio: ['pipe', 'pipe', 'inherit'] });
    t.after(() => keeper.kill('SIGKILL'));
    await Promise.race([once(keeper.stdout, 'data'), once(keeper, 'exit')]);
    if (keeper.exitCode !== null) throw new Error('could not make a network namespace');
    return new Host(t, keeper.pid);
  }

  /** Runs a shell script in the namespace and gives its output. */
  sh(script) {
    const [command, ...args] = [...this.prefix, 'sh', '-ec', script];
    return execFileSync(command, args, { env, encoding: 'utf8' });
  }

  /** `preload`: libraries to preload into its Node.js. */
  startNode({ preload } = {}) {
    return new RemoteNode(this.#t, this.prefix, preload);
  }
}

/** One Ethernet segment: a bridge, `lan` unless named otherwise, of the host `hub`. */
class Network {
  #t;
  #bridge;
  #ports = 0;

  constructor(t, hub, bridge = 'lan') {
    this.#t = t;
    this.#bridge = bridge;
    this.hub = hub;
    hub.sh(`ip link add ${bridge} type bridge mcast_snooping 0; ip link set ${bridge} up`);
  }

  /** Another segment of the same hub, which can share hosts with this one. */
  addSegment(bridge) {
    return new Network(this.#t, this.hub, bridge);
  }

  /** A new host whose interface `eth0` is on this segment, with an address like '10.0.0.2/24'. */
  async addHost(address, { gateway } = {}) {
    const host = await Host.create(this.#t, [...this.hub.prefix, 'unshare', '-n']);
    this.plug(host, 'eth0', address);
    if (gateway) host.sh(`ip route add default via ${gateway}`);
    return host;
  }

  /** Gives `host`, which may be on another segment of the hub, an interface `name` on this one. */
  plug(host, name, address) {
    const port = `${this.#bridge}-port${this.#ports++}`;
    this.hub.sh(`
      ip link add ${port} type veth peer name ${name} netns ${host.pid}
      ip link set ${port} master ${this.#bridge} up`);
    host.sh(`ip address add ${address} dev ${name}; ip link set ${name} up`);
  }

  /**
   * A new host at 10.0.0.2 behind a router of its own, whose outer `address` is on this segment.
   * The router keeps a source port for all destinations, unless it is `symmetric`.
   */
  async addHostBehindNat(address, { symmetric = false } = {}) {
    const router = await this.addHost(address);
    const home = new Network(this.#t, router);
    // An unsolicited packet that the router itself accepted would take the port's mapping.
    router.sh(`
      ip address add 10.0.0.1/24 dev lan
      echo 1 > /proc/sys/net/ipv4/ip_forward
      nft 'table ip router {
        chain outbound {
          type nat hook postrouting priority srcnat
          oifname eth0 masquerade ${symmetric ? 'fully-random' : ''}
        }
        chain unsolicited {
          type filter hook input priority filter
          iifname eth0 drop
        }
      }'`);
    return home.addHost('10.0.0.2/24', { gateway: '10.0.0.1' });
  }
}

/** An empty segment that is removed when the test `t` ends. */
async function startNetwork(t) {
  return new Network(t, await Host.create(t, ['unshare', '-rn']));
}

module.exports = { NO_NAMESPACES, startNetwork };
