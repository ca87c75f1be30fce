'use strict';
// npm test: set-up, then the C++ and the end-to-end tests of the release build.

const { build, installAddon } = require('./lib/build');
const { main } = require('./lib/steps');
const { runEndToEndTests, runUnitTests } = require('./lib/tests');

main(() => {
  build('release', { packages: ['test'] });
  installAddon('release');
  runUnitTests('release');
  runEndToEndTests();
});
