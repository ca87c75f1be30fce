'use strict';
// Installs the Debian and npm packages that a task needs and the machine lacks.

const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const { Failure, outputOf, root, step, succeeds } = require('./steps');

const DEBIAN_PACKAGES = {
  build: [
    ...['g++', 'make', 'perl', 'patch', 'xz-utils', 'curl', 'ca-certificates'],
    ...['cmake', 'ninja-build', 'ccache', 'lld', 'libfmt-dev', 'libsodium-dev'],
  ],
  test: ['libgtest-dev', 'libgmock-dev', 'chromium', 'tshark', 'nftables', 'iproute2'],
  fuzz: ['clang-19', 'libclang-rt-19-dev'],
  lint: ['clang-format-19'],
  // For packing only: the arm64 add-on is cross-built, then run under user emulation.
  'cross-arm64': ['g++-aarch64-linux-gnu', 'libsodium-dev:arm64'],
  'emulate-arm64': ['qemu-user', 'libstdc++6:arm64'],
  // Only `npm run bench -- wan`, which emulates a wide-area link, uses these.
  wan: ['vde-switch', 'vde-wirefilter', 'iproute2'],
};

function missingDebianPackages(wanted) {
  const listing = outputOf([
    'dpkg-query',
    '--show',
    // A package of another architecture is named as `name:arch`, one of the machine's may be either.
    '--showformat=${db:Status-Status} ${Package}\n${db:Status-Status} ${binary:Package}\n',
  ]);
  // Without dpkg the packages have other names; CMake will say what it cannot find.
  if (listing === null) return [];
  const present = new Set(listing.split('\n'));
  return wanted.filter((name) => !present.has(`installed ${name}`));
}

/**
 * The words that run a command as root, or null. Before sudo is used, `notice` is shown, since
 * on a terminal sudo may ask for a password.
 */
function asRoot(notice) {
  if (process.getuid() === 0) return [];
  const probe = spawnSync('sudo', ['--non-interactive', 'true'], { stdio: 'ignore' });
  if (probe.error || (probe.status !== 0 && !process.stdin.isTTY)) return null;
  process.stderr.write(`${notice}\n`);
  return probe.status === 0 || outputOf(['sudo', '--validate']) !== null ? ['sudo'] : null;
}

/** The architectures of `packages` that dpkg does not yet install packages for. */
function newArchitectures(packages) {
  const known = (outputOf(['dpkg', '--print-foreign-architectures']) ?? '').split('\n');
  const wanted = packages.map((name) => name.split(':')[1]).filter(Boolean);
  return [...new Set(wanted)].filter((arch) => !known.includes(arch));
}

/** `groups` are keys of DEBIAN_PACKAGES. */
function ensureDebianPackages(...groups) {
  const missing = missingDebianPackages(groups.flatMap((group) => DEBIAN_PACKAGES[group]));
  if (missing.length === 0) return;
  const install = ['install', '--yes', '--no-install-recommends', ...missing];
  const architectures = newArchitectures(missing);
  const prefix = asRoot(`Installing Debian packages through sudo: ${missing.join(' ')}`);
  if (prefix === null) {
    throw new Failure(
      'Debian packages are missing. Run this as root, then try again:\n' +
        `  ${architectures.map((arch) => `dpkg --add-architecture ${arch} && `).join('')}` +
        `apt-get update && apt-get ${install.join(' ')}`,
    );
  }
  const aptGet = [...prefix, 'env', 'DEBIAN_FRONTEND=noninteractive', 'apt-get'];
  step('Installing Debian packages', (run) => {
    for (const arch of architectures) run([...prefix, 'dpkg', '--add-architecture', arch]);
    // An unrelated source that is down fails the update; the installation shows whether it mattered.
    succeeds(() => run([...aptGet, 'update']));
    run([...aptGet, ...install]);
  });
}

function installedVersion(name) {
  const manifest = path.join(root, 'node_modules', name, 'package.json');
  return fs.existsSync(manifest) ? JSON.parse(fs.readFileSync(manifest, 'utf8')).version : null;
}

function ensureNpmPackages() {
  const { devDependencies } = require(path.join(root, 'package.json'));
  if (Object.entries(devDependencies).every(([name, pin]) => installedVersion(name) === pin))
    return;
  step('Installing npm packages', (run) => {
    run(['npm', 'ci', '--include=dev', '--ignore-scripts', '--no-audit', '--no-fund']);
  });
}

module.exports = { ensureDebianPackages, ensureNpmPackages };
