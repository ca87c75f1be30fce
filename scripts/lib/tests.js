'use strict';
// Runs the C++ tests of a built preset, and the JavaScript tests against the installed add-on.

const os = require('node:os');

const { filesUnder, runVisibly } = require('./steps');

/** `folders` of test/unit narrow the run. */
function runUnitTests(preset, folders) {
  const only = folders ? ['--tests-regex', `^(${folders.join('|')})/`] : [];
  const jobs = String(os.availableParallelism());
  runVisibly(['ctest', '--preset', preset, '--parallel', jobs, '--progress', ...only]);
}

/** The time limit ends a file that hangs inside the add-on, where no timer of its own can fire. */
function runNodeTests(files, { flags = [], env } = {}) {
  const runner = [process.execPath, '--test', '--test-reporter=spec', '--test-timeout=600000'];
  runVisibly([...runner, ...flags, ...files], { env: { ...process.env, ...env } });
}

const endToEndFiles = () => filesUnder(['test/e2e'], /\.test\.js$/);

/** One at a time, since each can keep several cores busy. */
function runStressTests() {
  runNodeTests(filesUnder(['test/stress'], /\.test\.js$/), { flags: ['--test-concurrency=1'] });
}

module.exports = { endToEndFiles, runNodeTests, runStressTests, runUnitTests };
