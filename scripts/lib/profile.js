'use strict';
// Profile feedback for the release build of this machine's architecture, with GCC: ngtcp2 and the
// add-on are built once with counters, run over bench/profile.js, and built again laid out and
// inlined by what the counters recorded. Everything lives in build/profile, the tree of the counted
// add-on, and each stage is redone only when what it comes from has changed.
//
// Counts are named after each object's place in its own build tree (`-fprofile-prefix-path`), so
// that those recorded in one tree serve the other, and both trees compile the same source files,
// since GCC checks where each function lies against its counts.

const { createHash } = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');

const { ensureStagedLibrary } = require('./libraries');
const { Failure, root, step } = require('./steps');

const folder = path.join(root, 'build', 'profile');
const counts = path.join(folder, 'counts');

// Threads that run the same code race on its counters and lose counts, which
// `-fprofile-correction` mends. Atomic counters made the work run 20 times slower, with other
// branches taken than at full speed.
const RECORD = [`-fprofile-generate=${counts}`, '-fprofile-update=single'];
// Code that the workload never reached is optimised as it would be without a profile.
const apply = (recorded) => [
  `-fprofile-use=${recorded}`,
  '-fprofile-partial-training',
  '-fprofile-correction',
  '-Wno-missing-profile',
];

const prefixPath = (tree) => `-fprofile-prefix-path=${tree}`;
const cmakeList = (flags) => flags.join(';');

const digestOf = (file) => createHash('sha256').update(fs.readFileSync(file)).digest('hex');

/**
 * Runs the workload over the counted add-on, which `install()` puts where index.js loads the add-on
 * from, and returns the folder that holds its counts. The add-on that was there before is put back.
 */
function record(counted, install) {
  const recorded = path.join(folder, `counts-${digestOf(counted).slice(0, 12)}`);
  if (fs.existsSync(recorded)) return recorded;
  return step('Recording a profile of the release build', (run) => {
    fs.rmSync(counts, { recursive: true, force: true });
    const loaded = path.join(root, 'prebuilt', `linux-${process.arch}`, 'corvane.node');
    const kept = `${loaded}.kept`;
    const had = fs.existsSync(loaded);
    if (had) fs.renameSync(loaded, kept);
    try {
      install();
      run([process.execPath, path.join(root, 'bench', 'profile.js')]);
    } finally {
      if (had) fs.renameSync(kept, loaded);
      else fs.rmSync(loaded, { force: true });
    }
    if (!fs.existsSync(counts) || fs.readdirSync(counts).length === 0) {
      throw new Failure(`the workload wrote no counts into ${counts}`);
    }
    for (const entry of fs.readdirSync(folder)) {
      if (entry.startsWith('counts-')) fs.rmSync(path.join(folder, entry), { recursive: true });
    }
    fs.renameSync(counts, recorded);
    return recorded;
  });
}

/**
 * Builds the counted add-on with `build(preset, defines)` and records its profile, if need be, and
 * returns what the release build's configuration takes: its flags and the ngtcp2 built from the
 * same profile.
 */
function profiledRelease(arch, { openssl }, { build, installAddon }) {
  const staged = (stage, flags) =>
    ensureStagedLibrary(
      'ngtcp2',
      arch,
      { openssl },
      {
        folder,
        stage,
        cflags: (tree) => [...flags, prefixPath(tree)],
      },
    );
  build('profile', {
    CORVANE_PROFILE_FLAGS: cmakeList(RECORD),
    CORVANE_NGTCP2_PREFIX: staged('counting', RECORD),
  });
  const recorded = record(path.join(folder, 'corvane.node'), () => installAddon('profile'));
  return {
    CORVANE_PROFILE_FLAGS: cmakeList(apply(recorded)),
    CORVANE_NGTCP2_PREFIX: staged('tuned', apply(recorded)),
  };
}

module.exports = { profiledRelease };
