'use strict';
// npm run check-package: packs the module and uses the tarball as a stranger would.

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const { ensureNpmPackages } = require('./lib/packages');
const { Failure, main, outputOf, root, step } = require('./lib/steps');

const NODE_VERSIONS = [20, 22, 24];
const ADDON = `prebuilt/linux-${process.arch}/corvane.node`;
const CONTENTS = [
  ADDON,
  'README.md',
  'THIRD_PARTY_NOTICES.md',
  'index.d.ts',
  'index.js',
  'package.json',
];
const QUIET = ['--no-audit', '--no-fund'];

function checkContents(installed) {
  const found = fs
    .readdirSync(installed, { recursive: true })
    .filter((file) => fs.statSync(path.join(installed, file)).isFile());
  if (String(found.sort()) !== String(CONTENTS.toSorted())) {
    throw new Failure(`the package holds ${found.join(', ')}`);
  }
  const sections = outputOf(['readelf', '--sections', path.join(installed, ADDON)]);
  if (!sections || /\.symtab|\.debug_/.test(sections))
    throw new Failure('the add-on is not stripped');
  const { scripts, dependencies } = require(path.join(installed, 'package.json'));
  const runsAtInstall = Object.keys(scripts).some((name) => /install$/.test(name));
  if (dependencies || runsAtInstall)
    throw new Failure('installing the package must do nothing else');
}

/** The path of a major version's newest Node.js, from the package that `node` on npm installs. */
function fetchNode(major, run) {
  const name = `node-linux-${process.arch}`;
  const prefix = path.join(root, 'build', `node-${major}`);
  const binary = path.join(prefix, 'node_modules', name, 'bin', 'node');
  if (!fs.existsSync(binary)) {
    run(['npm', 'install', '--prefix', prefix, '--ignore-scripts', ...QUIET, `${name}@${major}`]);
  }
  return binary;
}

function check(project) {
  const inProject = { cwd: project, timeout: 60_000 };
  step('Packing and installing', (run) => {
    run(['npm', 'pack', '--pack-destination', project]);
    const [tarball] = fs.readdirSync(project);
    fs.writeFileSync(path.join(project, 'package.json'), '{}');
    run(['npm', 'install', '--offline', ...QUIET, `./${tarball}`], inProject);
    checkContents(path.join(project, 'node_modules', 'corvane'));
  });

  const [, example] = fs
    .readFileSync(path.join(root, 'README.md'), 'utf8')
    .match(/```js\n(.*?)```/s);
  fs.writeFileSync(path.join(project, 'readme.js'), example);
  fs.copyFileSync(path.join(root, 'test/package/api.mts'), path.join(project, 'api.mts'));
  step('Compiling a typed use of the API', (run) => {
    const types = ['--typeRoots', path.join(root, 'node_modules/@types'), '--types', 'node'];
    const options = ['--strict', '--target', 'es2022', '--module', 'node16', ...types];
    run([path.join(root, 'node_modules/.bin/tsc'), ...options, 'api.mts'], inProject);
  });

  for (const major of NODE_VERSIONS) {
    step(`Using the package under Node.js ${major}`, (run) => {
      const node = fetchNode(major, run);
      run([node, 'readme.js'], inProject); // by require
      run([node, 'api.mjs'], inProject); // by named imports
    });
  }
}

main(() => {
  ensureNpmPackages();
  const project = fs.mkdtempSync(path.join(os.tmpdir(), 'corvane-package-'));
  try {
    check(project);
  } finally {
    fs.rmSync(project, { recursive: true, force: true });
  }
});
