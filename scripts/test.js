'use strict';
// npm test: set-up, then the C++, end-to-end and stress tests of the release build.

const { build, installAddon } = require('./lib/build');
const { main } = require('./lib/steps');
const { endToEndFiles, runNodeTests, runStressTests, runUnitTests } = require('./lib/tests');

main(() => {
  build('release', { packages: ['test'] });
  installAddon('release');
  runUnitTests('release');
  runNodeTests(endToEndFiles());
  runStressTests();
});
