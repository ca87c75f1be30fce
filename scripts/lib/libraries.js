'use strict';
// Builds the static libraries of third_party/ once, into a per-user cache. An entry is named
// <library>-<version>-<key>, where the key covers its flags, its patches and what it was built on.

const { createHash } = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const { fetchSource, newestFirst } = require('./sources');
const { root, step } = require('./steps');

const cacheHome = process.env.XDG_CACHE_HOME || path.join(os.homedir(), '.cache');
const cache = path.resolve(process.env.CORVANE_CACHE || path.join(cacheHome, 'corvane'));

function patchesOf(recipe) {
  const folder = path.join(root, 'third_party', recipe.name);
  const names = fs.readdirSync(folder).filter((name) => name.endsWith('.patch'));
  return names.sort().map((name) => path.join(folder, name));
}

function keyOf(recipe, flags, dependencies) {
  const builtOn = Object.values(dependencies).map((prefix) => path.basename(prefix));
  const hash = createHash('sha256');
  hash.update(JSON.stringify([recipe.version, flags, process.arch, builtOn]));
  for (const patch of patchesOf(recipe)) hash.update(fs.readFileSync(patch));
  return hash.digest('hex').slice(0, 12);
}

function findCached(recipe, key) {
  const [newest] = fs
    .readdirSync(cache)
    .filter((entry) => entry.startsWith(`${recipe.name}-`) && entry.endsWith(`-${key}`))
    .sort(newestFirst);
  return newest && path.join(cache, newest);
}

function build(recipe, flags, dependencies, key, run) {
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
      ...recipe.commands(staged, dependencies, flags),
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
function ensureLibrary(name, variant, dependencies = {}) {
  const recipe = require(path.join(root, 'third_party', name, 'recipe.js'));
  const flags = recipe.variants?.[variant] ?? recipe.flags;
  const key = keyOf(recipe, flags, dependencies);
  const title = `Building ${name} ${recipe.series}${flags === recipe.flags ? '' : ` for ${variant}`}`;
  return (
    findCached(recipe, key) ?? step(title, (run) => build(recipe, flags, dependencies, key, run))
  );
}

/**
 * Builds what the cache lacks and returns each library's installation prefix. `variant`, such as
 * "fuzz", selects the libraries that a build other than the release and sanitizer ones links.
 */
function ensureLibraries(variant = null) {
  fs.mkdirSync(cache, { recursive: true });
  const openssl = ensureLibrary('openssl', variant);
  return { openssl, ngtcp2: ensureLibrary('ngtcp2', variant, { openssl }) };
}

module.exports = { ensureLibraries };
