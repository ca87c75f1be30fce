'use strict';
// Checks that the folders of src/ depend on each other only downwards, and as their CMake targets
// declare.

const fs = require('node:fs');
const path = require('node:path');

const { filesUnder, root } = require('./steps');

/** Each may use itself and those before it. */
const LAYERS =
  'core crypto identity address os protocol transport swarm services engine host node'.split(' ');

/** The targets that are not folders of src/, by the headers that they stand for. */
const LIBRARIES = {
  openssl: /^openssl\//,
  ngtcp2: /^ngtcp2\//,
  sodium: /^sodium[./]/,
  node_api: /^(node_api|js_native_api)\b/,
};

const read = (file) => fs.readFileSync(path.join(root, file), 'utf8');
const folderOf = (file) => path.dirname(path.relative('src', file));
const rankOf = (folder) => LAYERS.indexOf(folder.split('/')[0]);

/** Each target's folder and direct dependencies, by name. */
function readTargets() {
  const targets = new Map(Object.keys(LIBRARIES).map((name) => [name, { deps: [] }]));
  targets.get('ngtcp2').deps.push('openssl');
  for (const file of filesUnder(['src'], /CMakeLists\.txt$/)) {
    const [, kind, list] = /^corvane_(library|addon)\(([^)]*)\)/m.exec(read(file));
    const words = list.split(/\s+/).filter((word) => word && word !== 'DEPS');
    const [name, ...deps] = kind === 'addon' ? ['addon', 'node_api', ...words] : words;
    targets.set(name, { file, folder: folderOf(file), deps });
  }
  return targets;
}

function reachableFrom(name, targets) {
  const reached = new Set([name]);
  for (const next of reached) targets.get(next)?.deps.forEach((dep) => reached.add(dep));
  return reached;
}

function* targetProblems(targets) {
  for (const [name, { file, folder, deps }] of targets) {
    if (!folder) continue;
    if (rankOf(folder) < 0) yield `${file}: ${folder} is in no layer`;
    for (const dep of deps) {
      const used = targets.get(dep);
      if (!used) yield `${file}: there is no target ${dep}`;
      else if (used.folder && rankOf(used.folder) > rankOf(folder))
        yield `${file}: ${dep} is in a higher layer`;
      else if (reachableFrom(dep, targets).has(name))
        yield `${file}: ${dep} depends on ${name} in turn`;
      else if (dep === 'node_api' && folder !== 'node')
        yield `${file}: only src/node sees Node-API`;
    }
  }
}

function* includeProblems(targets) {
  const nameOf = new Map([...targets].map(([name, { folder }]) => [folder, name]));
  for (const file of filesUnder(['src'], /\.(h|cpp)$/)) {
    const linked = reachableFrom(nameOf.get(folderOf(file)), targets);
    for (const [, ours, theirs] of read(file).matchAll(/^#include (?:"(.+?)"|<(.+?)>)/gm)) {
      const needed = ours
        ? (nameOf.get(path.dirname(ours)) ?? path.dirname(ours))
        : Object.keys(LIBRARIES).find((name) => LIBRARIES[name].test(theirs));
      if (needed && !linked.has(needed)) {
        yield `${file}: includes ${ours ?? theirs}, but its folder does not depend on ${needed}`;
      }
    }
  }
}

/** One line for each problem. */
function layerProblems() {
  const targets = readTargets();
  return [...targetProblems(targets), ...includeProblems(targets)];
}

module.exports = { layerProblems };
