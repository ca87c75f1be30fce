'use strict';
// Before npm pack: the release add-on, stripped, whichever preset was built last.

const { build, installAddon } = require('./lib/build');
const { main, step } = require('./lib/steps');

main(() => {
  build('release', { targets: ['addon'] });
  const addon = installAddon('release');
  step('Stripping the add-on', (run) => run(['strip', '--strip-unneeded', addon]));
});
