'use strict';
// Builds the static libraries of third_party/ once, into a per-user cache. An entry is named
// <library>-<version>-<key>, where the key covers its flags, its patches, the architecture that it
// was built for and what it was built on; a cross-build's key covers its toolchain file too. A
// recipe may have variants, other flags for builds other than those that users load.

const { createHash } = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const { fetchSource, newestFirst } = require('./sources');
const { root, step } = require('./steps');
const { targetOf } = require('./targets');

const cacheHome = process.env.XDG_CACHE_HOME || path.join(os.homedir(), '.cache');
const cache = path.resolve(process.env.CORVANE_CACHE || path.join(cacheHome, 'corvane'));

function patchesOf(recipe) {
  const folder = path.join(root, 'third_party', recipe.name);
  const names = fs.readdirSync(folder).filter((name) => name.endsWith('.patch'));
  return names.sort().map((name) => path.join(folder, name));
}

function keyOf(recipe, flags, dependencies, target) {
  const builtOn = Object.values(dependencies).map((prefix) => path.basename(prefix));
  const hash = createHash('sha256');
  hash.update(JSON.stringify([recipe.version, flags, target.arch, builtOn]));
  for (const patch of patchesOf(recipe)) hash.update(fs.readFileSync(patch));
  if (target.cross) hash.update(fs.readFileSync(target.cross.toolchain));
  return hash.digest('hex').slice(0, 12);
}

function findCached(recipe, key) {
  const [newest] = fs
    .readdirSync(cache)
    .filter((entry) => entry.startsWith(`${recipe.name}-`) && entry.endsWith(`-${key}`))
    .sort(newestFirst);
  return newest && path.join(cache, newest);
}

function build(recipe, flags, dependencies, target, key, run) {
  const work = fs.mkdtempSync(path.join(cache, 'work-'));
  try {
    const { file, version } = fetchSource(recipe, work, run);
    // Named so that the library's own files can be told apart in debugging and coverage output.
    const source = path.join(work, `${recipe.name}-${version}`);
    const staged = path.join(work, 'staged');
    fs.mkdirSync(source);
    const commands = [
      ['tar', '--extract', '--no-same-owner', '--strip-components=1', '--file', file],
      ...patchesOf(recipe).map((patch) => ['patch', '-p1', '--batch', '--input', patch]),
      ...recipe.commands(staged, dependencies, target, flags),
    ];
    for (const command of commands) run(command, { cwd: source });

    // An entry appears whole or not at all. If another build got there first, its result serves.
    const prefix = path.join(cache, `${recipe.name}-${version}-${key}`);
    if (!fs.existsSync(prefix)) fs.renameSync(staged, prefix);
    return prefix;
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

/** `variant` names one of the recipe's `variants`; a recipe without it is built as it is. */
function ensureLibrary(name, target, variant, dependencies = {}) {
  const recipe = require(path.join(root, 'third_party', name, 'recipe.js'));
  const flags = recipe.variants?.[variant] ?? recipe.flags;
  const key = keyOf(recipe, flags, dependencies, target);
  const purposes = [target.cross && target.arch, flags !== recipe.flags && variant].filter(Boolean);
  const title = `Building ${name} ${recipe.series}${purposes.map((p) => ` for ${p}`).join('')}`;
  return (
    findCached(recipe, key) ??
    step(title, (run) => build(recipe, flags, dependencies, target, key, run))
  );
}

/**
 * Builds what the cache lacks for `arch`, a name from `process.arch`, and returns each library's
 * installation prefix. `variant`, such as "fuzz", selects the libraries of a build other than the
 * release and sanitizer ones.
 */
function ensureLibraries(arch = process.arch, variant = null) {
  const target = targetOf(arch);
  fs.mkdirSync(cache, { recursive: true });
  const openssl = ensureLibrary('openssl', target, variant);
  return { openssl, ngtcp2: ensureLibrary('ngtcp2', target, variant, { openssl }) };
}

module.exports = { ensureLibraries };
