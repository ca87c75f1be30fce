'use strict';
// The processors that the package carries an add-on for, and how this machine builds and runs each.
// The machine's own is built natively; arm64 is cross-built on x64 and run under user emulation.

const path = require('node:path');

const { Failure, root } = require('./steps');

/** Node's names of the architectures in the package, in the order that they are built. */
const PACKAGED = ['x64', 'arm64'];

const CROSS = {
  arm64: {
    triplet: 'aarch64-linux-gnu',
    openssl: 'linux-aarch64', // OpenSSL's name, for its Configure
    preset: 'release-arm64',
    toolchain: path.join(root, 'cmake', 'aarch64-linux-gnu.cmake'),
    emulator: 'qemu-aarch64',
    // The Debian packages that build for it, and those that run it under emulation.
    packages: { build: 'cross-arm64', run: 'emulate-arm64' },
  },
};

/**
 * How this machine makes code for `arch`, a name from `process.arch`. `cross` is null for the
 * machine's own architecture.
 */
function targetOf(arch) {
  if (arch === process.arch) return { arch, preset: 'release', cross: null };
  const cross = process.arch === 'x64' ? CROSS[arch] : undefined;
  if (!cross) throw new Failure(`this machine (${process.arch}) cannot build for ${arch}`);
  return { arch, preset: cross.preset, cross };
}

/** The architecture that a CMake preset builds for. */
function archOfPreset(preset) {
  return Object.keys(CROSS).find((arch) => CROSS[arch].preset === preset) ?? process.arch;
}

/** The words before a command that run its program, built for `target`, on this machine. */
function runnerOf(target) {
  // The program's loader, libc and libstdc++ are Debian's packages of the target's architecture,
  // at the paths that a machine of that architecture has. (Those of the cross toolchain are another
  // build of glibc, and a loader of one build with the libc of another hangs.)
  return target.cross ? [target.cross.emulator] : [];
}

module.exports = { PACKAGED, archOfPreset, runnerOf, targetOf };
