'use strict';
// Two hosts joined by an emulated wide-area link, for `npm run bench -- wan`.
//
// Everything lives in network namespaces that this process makes and that vanish with the
// processes holding them. A hub namespace carries the link; each host has one veth into it:
//
//   host a: eth0 ─ veth ─ bridge ─ tap ═ vde_switch ═ wirefilter ═ tap ─ bridge ─ veth ─ eth0: host b
//
// wirefilter delays (and drops) the frames in user space, in both directions, since this kernel
// has no netem. `unshare -rn` makes the hub, so neither root nor named namespaces are needed.

const { execFileSync, spawn, spawnSync } = require('node:child_process');
const { once } = require('node:events');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const { Failure } = require('../scripts/lib/steps');

// `ip` is not on every user's path.
const env = { ...process.env, PATH: `${process.env.PATH}:/usr/sbin:/sbin` };
const ADDRESSES = { a: '10.71.0.1', b: '10.71.0.2' };

/** Why the link cannot be built here, or null. */
function missingPrerequisite() {
  for (const tool of ['vde_switch', 'wirefilter', 'ip', 'unshare', 'nsenter']) {
    if (spawnSync('sh', ['-c', `command -v ${tool}`], { env }).status !== 0) {
      return `${tool} is missing`;
    }
  }
  const probe = spawnSync('unshare', ['-rn', 'ip', 'tuntap', 'add', 'probe', 'mode', 'tap'], {
    env,
    encoding: 'utf8',
  });
  if (probe.status !== 0) {
    return (
      'network namespaces with tap devices are not allowed here: `unshare -rn ip tuntap add` ' +
      `said "${(probe.stderr || probe.error?.message || '').trim()}". Run as root, or allow ` +
      'unprivileged user namespaces (sysctl kernel.unprivileged_userns_clone=1)'
    );
  }
  return null;
}

/** A process that holds a namespace open; `prefix` runs a command inside it. */
async function keepNamespace(unshare, processes) {
  const keeper = spawn(unshare[0], [...unshare.slice(1), 'sh', '-c', 'echo; exec cat'], {
    env,
    stdio: ['pipe', 'pipe', 'inherit'],
  });
  processes.push(keeper);
  await Promise.race([once(keeper.stdout, 'data'), once(keeper, 'exit')]);
  if (keeper.exitCode !== null) throw new Failure('could not make a network namespace');
  return ['nsenter', '-t', String(keeper.pid), '-U', '-n', '--preserve-credentials'];
}

/**
 * Builds the link and gives `{ hosts, addresses, shape, remove }`: `hosts.a` and `hosts.b` are the
 * prefixes that run a command on either host; `shape({ delayMs, lossPercent })` sets what the link
 * does to every frame; `remove()` ends every process that was started and with them the link.
 */
async function buildLink() {
  const processes = [];
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'corvane-wan-'));
  let filter = null;
  const remove = async () => {
    for (const child of [filter, ...processes].filter(Boolean).reverse()) {
      if (child.exitCode === null && child.kill('SIGKILL')) await once(child, 'exit');
    }
    fs.rmSync(folder, { recursive: true, force: true });
  };
  try {
    const hub = await keepNamespace(['unshare', '-rn'], processes);
    const sh = (prefix, script) =>
      execFileSync(prefix[0], [...prefix.slice(1), 'sh', '-ec', script], { env, stdio: 'pipe' });
    const hosts = {};
    for (const name of ['a', 'b']) {
      hosts[name] = await keepNamespace([...hub, 'unshare', '-n'], processes);
      const pid = hosts[name][2];
      sh(
        hub,
        `
        ip link add port-${name} type veth peer name eth0 netns ${pid}
        ip tuntap add tap-${name} mode tap
        ip link add bridge-${name} type bridge
        for device in port-${name} tap-${name} bridge-${name}; do ip link set $device up; done
        ip link set port-${name} master bridge-${name}
        ip link set tap-${name} master bridge-${name}`,
      );
      sh(
        hosts[name],
        `
        ip link set lo up
        ip address add ${ADDRESSES[name]}/24 dev eth0
        ip link set eth0 up`,
      );
    }
    // Both read commands on standard input and end when it closes, so it stays open.
    const socket = path.join(folder, 'switch');
    const log = fs.openSync(path.join(folder, 'log'), 'a');
    const daemon = (args) => {
      const child = spawn(hub[0], [...hub.slice(1), ...args], { env, stdio: ['pipe', log, log] });
      child.on('error', () => {});
      return child;
    };
    processes.push(daemon(['vde_switch', '--hub', '--tap', 'tap-a', '--sock', socket]));
    const ready = Date.now() + 5000;
    while (!fs.existsSync(path.join(socket, 'ctl'))) {
      if (Date.now() > ready) throw new Failure('vde_switch did not start');
      await new Promise((wake) => setTimeout(wake, 20));
    }

    const shape = async ({ delayMs, lossPercent = 0 }) => {
      if (filter) {
        filter.kill('SIGKILL');
        await once(filter, 'exit');
      }
      const args = ['wirefilter', '-v', `${socket}:tap://tap-b`, '-d', String(delayMs)];
      if (lossPercent > 0) args.push('-l', String(lossPercent));
      filter = daemon(args);
      // The link carries frames once a connect to a closed port is refused across it.
      const probe = `require('net').connect(9, '${ADDRESSES.b}').on('error', (error) =>
        process.exit(error.code === 'ECONNREFUSED' ? 0 : 1)).setTimeout(1000, () => process.exit(1))`;
      for (let tries = 0; ; tries++) {
        const [command, ...args] = [...hosts.a, process.execPath, '-e', probe];
        if (spawnSync(command, args, { env }).status === 0) break;
        if (tries === 5) throw new Failure('the emulated link carries nothing');
      }
    };
    return { hosts, addresses: ADDRESSES, shape, remove };
  } catch (error) {
    await remove();
    throw error;
  }
}

/** The kernel's TCP congestion control on a host, which both node:tls and Corvane's TCP use. */
const congestionControl = ({ hosts }) =>
  execFileSync(
    hosts.a[0],
    [...hosts.a.slice(1), 'cat', '/proc/sys/net/ipv4/tcp_congestion_control'],
    {
      env,
      encoding: 'utf8',
    },
  ).trim();

module.exports = { buildLink, congestionControl, missingPrerequisite };
