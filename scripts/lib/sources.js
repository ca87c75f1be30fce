'use strict';
// Finds a library's source archive. Every archive returned has been verified: by the recipe's
// SHA-256, or by apt against the Debian archive's signature.

const { createHash } = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');

const { Failure, outputOf, succeeds } = require('./steps');

const KEYRING = '/usr/share/keyrings/debian-archive-keyring.gpg';
const SUITES_BY_LABEL = {
  Debian: ['trixie', 'trixie-backports'],
  'Debian-Security': ['trixie-security'],
};

/** Orders dotted versions, newest first. */
const newestFirst = (a, b) => b.localeCompare(a, 'en', { numeric: true });

const hasPinnedHash = (recipe, file) =>
  createHash('sha256').update(fs.readFileSync(file)).digest('hex') === recipe.sha256;

function pinned(recipe, file) {
  if (!fs.existsSync(file)) throw new Failure(`${file} does not exist`);
  if (!hasPinnedHash(recipe, file)) {
    throw new Failure(`${file} does not have the SHA-256 ${recipe.sha256}`);
  }
  return { file, version: recipe.version };
}

/** Source-list lines for the newer suites, on the Debian mirrors that this machine already uses. */
function debianSourceLines() {
  if (!fs.existsSync(KEYRING)) return [];
  const targets = outputOf(['apt-get', 'indextargets', '--format', '$(LABEL)|$(REPO_URI)']) ?? '';
  const mirrors = new Map(targets.split('\n').map((line) => line.split('|')));
  return Object.entries(SUITES_BY_LABEL)
    .filter(([label]) => mirrors.has(label))
    .flatMap(([label, suites]) =>
      suites.map((suite) => `deb-src [signed-by=${KEYRING}] ${mirrors.get(label)} ${suite} main\n`),
    );
}

/** Options for an apt with a source list and state of its own, which needs no root. */
function privateApt(folder, sourceLines) {
  for (const part of ['parts', 'lists/partial', 'cache/archives/partial']) {
    fs.mkdirSync(path.join(folder, part), { recursive: true });
  }
  fs.writeFileSync(path.join(folder, 'sources.list'), sourceLines.join(''));
  return [
    `Dir::Etc::SourceList=${folder}/sources.list`,
    `Dir::Etc::SourceParts=${folder}/parts`,
    `Dir::State::Lists=${folder}/lists`,
    `Dir::Cache=${folder}/cache`,
  ].flatMap((option) => ['-o', option]);
}

/** The newest release of the recipe's series that apt can download, or null. */
function fromDebian(recipe, folder, run) {
  const sourceLines = debianSourceLines();
  if (sourceLines.length === 0) return null;
  const apt = privateApt(path.join(folder, 'apt'), sourceLines);
  // One unreachable suite fails the update, but the others are still usable.
  succeeds(() => run(['apt-get', ...apt, 'update']));

  const listed = (outputOf(['apt-cache', ...apt, 'madison', recipe.name]) ?? '')
    .split('\n')
    .map((line) => line.split('|')[1]?.trim())
    .filter((version) => version?.startsWith(`${recipe.series}.`))
    .sort(newestFirst);
  for (const debianVersion of listed) {
    const download = ['source', '--download-only', `${recipe.name}=${debianVersion}`];
    if (!succeeds(() => run(['apt-get', ...apt, ...download], { cwd: folder }))) continue;
    const version = debianVersion.split('-')[0];
    const name = `${recipe.name}_${version}.orig.tar${path.extname(recipe.tarball)}`;
    const file = path.join(folder, name);
    if (fs.existsSync(file)) return { file, version };
  }
  return null;
}

function fromUpstream(recipe, folder, run) {
  const file = path.join(folder, recipe.tarball);
  const url = `${recipe.releases}/${recipe.tarball}`;
  if (
    !succeeds(() => run(['curl', '--fail', '--location', '--no-progress-meter', '-o', file, url]))
  ) {
    throw new Failure(
      `neither apt nor ${url} gave the source; ` +
        `put ${recipe.tarball} in a folder and name that folder in CORVANE_SOURCES`,
    );
  }
  return pinned(recipe, file);
}

/** Returns `{ file, version }`. Downloads go into `folder`. */
function fetchSource(recipe, folder, run) {
  const named = process.env.CORVANE_SOURCES;
  if (named) return pinned(recipe, path.resolve(named, recipe.tarball));
  return fromDebian(recipe, folder, run) ?? fromUpstream(recipe, folder, run);
}

module.exports = { fetchSource, newestFirst };
