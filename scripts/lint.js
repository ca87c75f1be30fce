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
    const folder = path.join('src', 'crypto');
    const generator = path.join(folder, 'chacha20_poly1305_avx2_gen.mjs');
    const parts = outputOf([process.execPath, generator, '--parts']);
    if (parts === null) throw new Failure(`${generator} --parts failed`);
    const targets = parts
      .split('\n')
      .filter((part) => part !== '')
      .map((part) => {
        const target = path.join(folder, `chacha20_poly1305_avx2_${part}.S`);
        const written = outputOf([process.execPath, generator, part]);
        if (written === null) throw new Failure(`${generator} ${part} failed`);
        const file = path.join(root, target);
        if (fix) fs.writeFileSync(file, written);
        else if (!fs.existsSync(file)) throw new Failure(`${target} is missing; --fix writes it`);
        else if (written !== fs.readFileSync(file, 'utf8')) {
          throw new Failure(`${target} is not what ${generator} ${part} writes; --fix writes it`);
        }
        return target;
      });
    // A file that the generator no longer writes would be left behind unchecked.
    const stale = filesUnder([folder], /chacha20_poly1305_avx2_[^/]*\.S$/).filter(
      (file) => !targets.includes(file),
    );
    if (stale.length > 0) {
      throw new Failure(`${stale.join(', ')}: not written by ${generator}; remove it`);
    }
  });
  step('Checking the layers', () => {
    const problems = layerProblems();
    if (problems.length > 0) throw new Failure(`\n${problems.join('\n')}`);
  });
});
