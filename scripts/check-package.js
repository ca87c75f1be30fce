'use strict';
// npm run check-package: packs the module and uses the tarball as a stranger would, on every
// architecture that it holds an add-on for: on this machine's natively, on the others under
// user emulation.

const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const { ensureDebianPackages, ensureNpmPackages } = require('./lib/packages');
const { Failure, filesUnder, main, outputOf, root, step } = require('./lib/steps');
const { PACKAGED, runnerOf, targetOf } = require('./lib/targets');

// Emulation is slower by far, so other architectures run under the oldest and the newest only.
const NODE_VERSIONS = { native: [20, 22, 24], emulated: [20, 24] };
const SHIPPED_FOLDERS = ['docs', 'examples'];
const QUIET = ['--no-audit', '--no-fund'];
const GREETING = 'Hello, Bob!\n';

const addonOf = (arch) => `prebuilt/linux-${arch}/corvane.node`;

// What readelf calls each architecture, and the dynamic loader of each.
const ELF = {
  x64: { machine: 'Advanced Micro Devices X86-64', loader: 'ld-linux-x86-64.so.2' },
  arm64: { machine: 'AArch64', loader: 'ld-linux-aarch64.so.1' },
};
// An add-on may need libc and libstdc++, and nothing else: anything more is missing somewhere.
const NEEDED = ['libc.so.6', 'libm.so.6', 'libstdc++.so.6', 'libgcc_s.so.1'];
const VERSION_FAMILIES = /^(GLIBC|GLIBCXX|CXXABI|GCC)_[0-9.]+$/;
// Any other symbol that the add-on exports could take the place of one of Node's own.
const EXPORTS = ['napi_register_module_v1', 'node_api_module_get_api_version_v1'];

function expectedContents() {
  const shipped = filesUnder(SHIPPED_FOLDERS, /./).filter((file) =>
    fs.statSync(path.join(root, file)).isFile(),
  );
  const fixed = ['README.md', 'CONTRIBUTING.md', 'THIRD_PARTY_NOTICES.md', 'index.d.ts'];
  return [...PACKAGED.map(addonOf), ...fixed, 'index.js', 'package.json', ...shipped].sort();
}

/** The relative links of a Markdown file that do not lead to a file of `installed`. */
function brokenLinks(installed, file) {
  const text = fs.readFileSync(path.join(installed, file), 'utf8').replace(/```.*?```/gs, '');
  const targets = [
    ...[...text.matchAll(/\]\(([^)\s]+)(?:\s+"[^"]*")?\)/g)].map((match) => match[1]),
    ...[...text.matchAll(/^\s*\[[^\]]+\]:\s*(\S+)/gm)].map((match) => match[1]),
  ];
  return [...new Set(targets)]
    .filter((target) => !/^([a-z][a-z0-9+.-]*:|#)/i.test(target))
    .filter((target) => {
      const resolved = path.resolve(installed, path.dirname(file), target.replace(/[#?].*$/, ''));
      const inside = !path.relative(installed, resolved).startsWith('..');
      return !inside || !fs.existsSync(resolved);
    });
}

/** The names of the symbols that the add-on defines for others, sorted. */
function exportedSymbols(addon) {
  return (outputOf(['readelf', '--dyn-syms', '--wide', addon]) ?? '')
    .split('\n')
    .map((line) => line.trim().split(/\s+/))
    .filter(([, , , , bind, , index]) => /^(GLOBAL|WEAK)$/.test(bind) && index !== 'UND')
    .map((fields) => fields[7])
    .sort();
}

/** Each needed library and the versions of its symbols that the add-on asks for. */
function linkedLibraries(addon) {
  const dynamic = outputOf(['readelf', '--dynamic', addon]) ?? '';
  const needed = [...dynamic.matchAll(/\(NEEDED\).*\[(.+)\]/g)].map((match) => match[1]);
  const versions = new Map(needed.map((library) => [library, []]));
  let library = null;
  for (const line of (outputOf(['readelf', '--version-info', addon]) ?? '').split('\n')) {
    const file = line.match(/\bFile: (\S+)/);
    const name = line.match(/\bName: (\S+)/);
    if (file) library = file[1];
    else if (name && versions.has(library)) versions.get(library).push(name[1]);
  }
  return versions;
}

/** The newest version of a family, such as GLIBC, among `versions`. */
function newest(versions, family) {
  const numbers = versions
    .filter((version) => version.startsWith(`${family}_`))
    .map((version) => version.slice(family.length + 1));
  return numbers.sort((a, b) => b.localeCompare(a, 'en', { numeric: true }))[0] ?? '0';
}

const isNewer = (a, b) => a.localeCompare(b, 'en', { numeric: true }) > 0;

/** Checks one add-on's ELF file; returns a line that describes it. */
function checkAddon(installed, arch, reference) {
  const addon = path.join(installed, addonOf(arch));
  const machine = outputOf(['readelf', '--file-header', addon])?.match(/Machine:\s+(.+)/)?.[1];
  if (machine !== ELF[arch].machine)
    throw new Failure(`${addonOf(arch)} is for ${machine}, not for ${arch}`);
  const sections = outputOf(['readelf', '--sections', addon]);
  if (!sections || /\.symtab|\.debug_/.test(sections))
    throw new Failure(`${addonOf(arch)} is not stripped`);

  const exported = exportedSymbols(addon);
  if (String(exported) !== String(EXPORTS))
    throw new Failure(`${addonOf(arch)} exports ${exported.join(', ')}`);

  const libraries = linkedLibraries(addon);
  const allowed = [...NEEDED, ELF[arch].loader];
  const extra = [...libraries.keys()].filter((library) => !allowed.includes(library));
  if (extra.length > 0) throw new Failure(`${addonOf(arch)} needs ${extra.join(', ')}`);
  const versions = [...libraries.values()].flat();
  const odd = versions.filter((version) => !VERSION_FAMILIES.test(version));
  if (odd.length > 0) throw new Failure(`${addonOf(arch)} needs the symbol versions ${odd}`);
  const glibc = newest(versions, 'GLIBC');
  const glibcxx = newest(versions, 'GLIBCXX');
  if (reference && (isNewer(glibc, reference.glibc) || isNewer(glibcxx, reference.glibcxx))) {
    throw new Failure(
      `${addonOf(arch)} needs glibc ${glibc} and libstdc++ ${glibcxx}, ` +
        `newer than the ${reference.glibc} and ${reference.glibcxx} of the ${reference.arch} add-on`,
    );
  }
  const size = (fs.statSync(addon).size / 2 ** 20).toFixed(1);
  const description =
    `${addonOf(arch)}: ${size} MiB, needs ${[...libraries.keys()].join(' ')}; ` +
    `newest versions GLIBC_${glibc}, GLIBCXX_${glibcxx}`;
  return { arch, glibc, glibcxx, description };
}

function checkPackage(installed) {
  const found = fs
    .readdirSync(installed, { recursive: true })
    .filter((file) => fs.statSync(path.join(installed, file)).isFile())
    .sort();
  for (const file of found.filter((name) => name.endsWith('.md'))) {
    const broken = brokenLinks(installed, file);
    if (broken.length > 0)
      throw new Failure(`${file} links to what the package lacks: ${broken.join(', ')}`);
  }
  const expected = expectedContents();
  const missing = expected.filter((file) => !found.includes(file));
  const extra = found.filter((file) => !expected.includes(file));
  if (missing.length > 0 || extra.length > 0) {
    throw new Failure(
      `the package lacks [${missing.join(', ')}] and holds also [${extra.join(', ')}]`,
    );
  }
  const { scripts, dependencies, cpu } = require(path.join(installed, 'package.json'));
  const runsAtInstall = Object.keys(scripts).some((name) => /install$/.test(name));
  if (dependencies || runsAtInstall)
    throw new Failure('installing the package must do nothing else');
  if (String(cpu?.toSorted()) !== String(PACKAGED.toSorted()))
    throw new Failure(`package.json's cpu is ${cpu}, but the package holds ${PACKAGED}`);

  // The add-on of this machine sets how new a glibc and libstdc++ the others may need.
  const native = checkAddon(installed, process.arch, null);
  const others = PACKAGED.filter((arch) => arch !== process.arch);
  return [native, ...others.map((arch) => checkAddon(installed, arch, native))];
}

/** The path of a major version's newest Node.js for `arch`, from the package on npm. */
function fetchNode(major, arch, run) {
  const folder = path.join(root, 'build', 'node', `${arch}-${major}`);
  const binary = path.join(folder, 'bin', 'node');
  if (!fs.existsSync(binary)) {
    // Packed and unpacked rather than installed, since npm installs no other processor's package.
    fs.rmSync(folder, { recursive: true, force: true });
    fs.mkdirSync(folder, { recursive: true });
    run(['npm', 'pack', '--pack-destination', folder, `node-linux-${arch}@${major}`]);
    const [tarball] = fs.readdirSync(folder);
    const tar = ['tar', '--extract', '--no-same-owner', '--strip-components=1'];
    run([...tar, '--file', tarball], { cwd: folder });
    fs.rmSync(path.join(folder, tarball));
  }
  return binary;
}

/** Runs a script of the project folder and checks what it prints. */
function runScript(command, project, expected) {
  const result = spawnSync(command[0], command.slice(1), {
    cwd: project,
    encoding: 'utf8',
    timeout: 120_000,
  });
  if (result.status !== 0 || (expected !== undefined && result.stdout !== expected)) {
    const ending = result.error?.message ?? result.signal ?? `status ${result.status}`;
    throw new Failure(
      `${command.join(' ')} ended with ${ending} and printed\n${result.stdout}${result.stderr}`,
    );
  }
}

function check(project) {
  const inProject = { cwd: project, timeout: 60_000 };
  const facts = step('Packing and installing', (run) => {
    run(['npm', 'pack', '--pack-destination', project]);
    const [tarball] = fs.readdirSync(project);
    fs.writeFileSync(path.join(project, 'package.json'), '{}');
    run(['npm', 'install', '--offline', ...QUIET, `./${tarball}`], inProject);
    const addons = checkPackage(path.join(project, 'node_modules', 'corvane'));
    const size = (fs.statSync(path.join(project, tarball)).size / 2 ** 20).toFixed(1);
    return [`${tarball}: ${size} MiB`, ...addons.map((addon) => addon.description)];
  });
  for (const line of facts) process.stderr.write(`  ${line}\n`);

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

  for (const arch of PACKAGED) {
    const target = targetOf(arch);
    if (target.cross) ensureDebianPackages(target.cross.packages.run);
    const versions = target.cross ? NODE_VERSIONS.emulated : NODE_VERSIONS.native;
    const where = target.cross ? ` on ${arch} under ${target.cross.emulator}` : '';
    for (const major of versions) {
      step(`Using the package under Node.js ${major}${where}`, (run) => {
        const node = [...runnerOf(target), fetchNode(major, arch, run)];
        runScript([...node, 'readme.js'], project, GREETING); // by require
        runScript([...node, 'api.mjs'], project); // by named imports
      });
    }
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
