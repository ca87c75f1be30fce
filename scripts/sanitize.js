'use strict';
// npm run sanitize [-- asan | tsan]: the C++ tests under the sanitizers, by default all of them.

const { build } = require('./lib/build');
const { Failure, main } = require('./lib/steps');
const { runUnitTests } = require('./lib/tests');

/** The folders of test/unit that each preset runs. Only these three start threads. */
const FOLDERS = { asan: undefined, tsan: ['os', 'engine', 'host'] };

main(() => {
  const chosen = process.argv.slice(2);
  for (const preset of chosen.length > 0 ? chosen : Object.keys(FOLDERS)) {
    if (!Object.hasOwn(FOLDERS, preset)) throw new Failure(`'${preset}' is neither asan nor tsan`);
    const folders = FOLDERS[preset];
    build(preset, { packages: ['test'], targets: folders?.map((name) => `${name}_test`) });
    runUnitTests(preset, folders);
  }
});
