'use strict';
// Builds the static libraries of third_party/ once, into a per-user cache. An entry is named
// <library>-<version>-<key>, where the key covers its flags, its patches, the architecture that it
// was built for and what it was built on; a cross-build's key covers its toolchain file too.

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

function keyOf(recipe, dependencies, target) {
  const builtOn = Object.values(dependencies).map((prefix) => path.basename(prefix));
  const hash = createHash('sha256');
  hash.update(JSON.stringify([recipe.version, recipe.flags, target.arch, builtOn]));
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

function build(recipe, dependencies, target, key, run) {
  const work = fs.mkdtempSync(path.join(cache, 'work-'));
  try {
    const { file, version } = fetchSource(recipe, work, run);
    const source = path.join(work, 'source');
    const staged = path.join(work, 'staged');
    fs.mkdirSync(source);
    const commands = [
      ['tar', '--extract', '--no-same-owner', '--strip-components=1', '--file', file],
      ...patchesOf(recipe).map((patch) => ['patch', '-p1', '--batch', '--input', patch]),
      ...recipe.commands(staged, dependencies, target),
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

function ensureLibrary(name, target, dependencies = {}) {
  const recipe = require(path.join(root, 'third_party', name, 'recipe.js'));
  const key = keyOf(recipe, dependencies, target);
  const title = `Building ${name} ${recipe.series}${target.cross ? ` for ${target.arch}` : ''}`;
  return (
    findCached(recipe, key) ?? step(title, (run) => build(recipe, dependencies, target, key, run))
  );
}

/**
 * Builds what the cache lacks for `arch`, a name from `process.arch`, and returns each library's
 * installation prefix.
 */
function ensureLibraries(arch = process.arch) {
  const target = targetOf(arch);
  fs.mkdirSync(cache, { recursive: true });
  const openssl = ensureLibrary('openssl', target);
  return { openssl, ngtcp2: ensureLibrary('ngtcp2', target, { openssl }) };
}

module.exports = { ensureLibraries };
