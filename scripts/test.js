'use strict';
// npm test: set-up, then the C++, end-to-end and stress tests of the release build, and a line
// that says which of them skipped and why.

const { build, installAddon } = require('./lib/build');
const { main } = require('./lib/steps');
const { runEndToEndTests, runStressTests, runUnitTests, skipSummary } = require('./lib/tests');

main(() => {
  build('release', { packages: ['test'] });
  installAddon('release');
  const skips = [...runUnitTests('release'), ...runEndToEndTests(), ...runStressTests()];
  console.log(skipSummary(skips));
});
