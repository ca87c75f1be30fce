'use strict';
// Runs the C++ tests of a built preset, and the end-to-end tests against the installed add-on.

const os = require('node:os');

const { filesUnder, runVisibly } = require('./steps');

/** `folders` of test/unit narrow the run. */
function runUnitTests(preset, folders) {
  const only = folders ? ['--tests-regex', `^(${folders.join('|')})/`] : [];
  const jobs = String(os.availableParallelism());
  runVisibly(['ctest', '--preset', preset, '--parallel', jobs, '--progress', ...only]);
}

function runEndToEndTests() {
  runVisibly([
    process.execPath,
    '--test',
    '--test-reporter=spec',
    ...filesUnder(['test/e2e'], /\.test\.js$/),
  ]);
}

module.exports = { runEndToEndTests, runUnitTests };
