'use strict';
// Sets up whatever is missing, then configures and builds one of the CMake presets.

const fs = require('node:fs');
const path = require('node:path');

const { ensureLibraries } = require('./libraries');
const { ensureDebianPackages, ensureNpmPackages } = require('./packages');
const { root, step } = require('./steps');
const { archOfPreset, targetOf } = require('./targets');

/** Builds `targets`, or everything. `packages` names further groups of Debian packages. */
function build(preset, { targets = [], packages = [] } = {}) {
  const arch = archOfPreset(preset);
  const { cross } = targetOf(arch);
  ensureDebianPackages('build', ...(cross ? [cross.packages.build] : []), ...packages);
  ensureNpmPackages();
  ensureLibraries(arch, preset === 'fuzz' ? 'fuzz' : null);
  step(`Building ${preset}`, (run) => {
    run(['cmake', '--preset', preset]);
    run(['cmake', '--build', '--preset', preset, ...targets.flatMap((name) => ['--target', name])]);
  });
}

/** Puts a preset's add-on where index.js loads it from, and returns that path. */
function installAddon(preset) {
  const built = path.join(root, 'build', preset, 'corvane.node');
  const installed = path.join(root, 'prebuilt', `linux-${archOfPreset(preset)}`, 'corvane.node');
  fs.mkdirSync(path.dirname(installed), { recursive: true });
  // Writing over the file would crash a process that has it mapped.
  fs.copyFileSync(built, `${installed}.new`);
  fs.renameSync(`${installed}.new`, installed);
  return installed;
}

module.exports = { build, installAddon };
