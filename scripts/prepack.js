'use strict';
// Before npm pack: the release add-on of every architecture in the package, stripped, in place of
// whichever build was installed last. Those of other architectures than this machine's are cross-built.

const { build, installAddon } = require('./lib/build');
const { main, step } = require('./lib/steps');
const { PACKAGED, targetOf } = require('./lib/targets');

main(() => {
  for (const arch of PACKAGED) {
    const { preset, cross } = targetOf(arch);
    build(preset, { targets: ['addon'] });
    const addon = installAddon(preset);
    const strip = cross ? `${cross.triplet}-strip` : 'strip';
    step(`Stripping the ${arch} add-on`, (run) => run([strip, '--strip-unneeded', addon]));
  }
});
