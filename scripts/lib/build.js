'use strict';
// Sets up whatever is missing, then configures and builds one of the CMake presets.

const fs = require('node:fs');
const path = require('node:path');

const { ensureLibraries } = require('./libraries');
const { ensureDebianPackages, ensureNpmPackages } = require('./packages');
const { root, step } = require('./steps');

/**
 * Builds `targets`, or everything. `packages` names further groups of Debian packages; `arch` is the
 * architecture that the preset builds for.
 */
function build(preset, { targets = [], packages = [], arch = process.arch } = {}) {
  ensureDebianPackages('build', ...packages);
  ensureNpmPackages();
  ensureLibraries(arch);
  step(`Building ${preset}`, (run) => {
    run(['cmake', '--preset', preset]);
    run(['cmake', '--build', '--preset', preset, ...targets.flatMap((name) => ['--target', name])]);
  });
}

/** Puts a preset's add-on for `arch` where index.js loads it from, and returns that path. */
function installAddon(preset, arch = process.arch) {
  const built = path.join(root, 'build', preset, 'corvane.node');
  const installed = path.join(root, 'prebuilt', `linux-${arch}`, 'corvane.node');
  fs.mkdirSync(path.dirname(installed), { recursive: true });
  // Writing over the file would crash a process that has it mapped.
  fs.copyFileSync(built, `${installed}.new`);
  fs.renameSync(`${installed}.new`, installed);
  return installed;
}

module.exports = { build, installAddon };
