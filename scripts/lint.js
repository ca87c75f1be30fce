'use strict';
// npm run lint [-- --fix]: formatting, the generated assembly, and the layering of src/.

const { layerProblems } = require('./lib/layers');
const { ensureDebianPackages, ensureNpmPackages } = require('./lib/packages');
const fs = require('node:fs');
const path = require('node:path');
const { Failure, filesUnder, main, outputOf, root, step } = require('./lib/steps');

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
  step('Checking the generated assembly', () => {
    const generator = path.join('src', 'crypto', 'chacha20_poly1305_avx2_gen.mjs');
    for (const part of ['steps', 'key_stream']) {
      const target = path.join('src', 'crypto', `chacha20_poly1305_avx2_${part}.S`);
      const written = outputOf([process.execPath, generator, part]);
      if (written === null) throw new Failure(`${generator} ${part} failed`);
      if (fix) fs.writeFileSync(path.join(root, target), written);
      else if (written !== fs.readFileSync(path.join(root, target), 'utf8')) {
        throw new Failure(`${target} is not what ${generator} ${part} writes; --fix writes it`);
      }
    }
  });
  step('Checking the layers', () => {
    const problems = layerProblems();
    if (problems.length > 0) throw new Failure(`\n${problems.join('\n')}`);
  });
});
