'use strict';
// npm run lint [-- --fix]: formatting, and the layering of src/.

const { layerProblems } = require('./lib/layers');
const { ensureDebianPackages, ensureNpmPackages } = require('./lib/packages');
const { Failure, filesUnder, main, step } = require('./lib/steps');

main(() => {
  const fix = process.argv.includes('--fix');
  ensureDebianPackages('lint');
  ensureNpmPackages();
  step('Checking C++ formatting', (run) => {
    const files = filesUnder(['src', 'test', 'bench'], /\.(h|cpp)$/);
    run(['clang-format-19', ...(fix ? ['-i'] : ['--dry-run', '--Werror']), ...files]);
  });
  step('Checking JavaScript formatting', (run) => {
    run(['node_modules/.bin/prettier', fix ? '--write' : '--check', '**/*.{js,mjs,cjs,ts,mts}']);
  });
  step('Checking the layers', () => {
    const problems = layerProblems();
    if (problems.length > 0) throw new Failure(`\n${problems.join('\n')}`);
  });
});
