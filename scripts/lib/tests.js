'use strict';
// Runs the C++ tests of a built preset, and the JavaScript tests against the installed add-on.
// Each run returns the tests that skipped, as `{ name, reason }`.

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const { NO_REASON } = require('./skip_reporter');
const { filesUnder, root, runVisibly } = require('./steps');

/** What one end-to-end file may take. Its longest test waits out a 30 s connect deadline. */
const END_TO_END_LIMIT_MS = 60_000;
/** What a stress test or a file under a sanitizer may take. */
const LONG_LIMIT_MS = 600_000;

const SKIP_REPORTER = path.join(__dirname, 'skip_reporter.js');
const WATCHDOG = path.join(__dirname, 'watchdog.js');

/** `folders` of test/unit narrow the run. */
function runUnitTests(preset, folders) {
  const only = folders ? ['--tests-regex', `^(${folders.join('|')})/`] : [];
  const jobs = String(os.availableParallelism());
  const results = path.join(root, 'build', preset, 'test-results.xml');
  fs.rmSync(results, { force: true });
  runVisibly([
    ...['ctest', '--preset', preset, '--parallel', jobs, '--progress'],
    ...['--output-junit', results, ...only],
  ]);
  return skipsInJunit(fs.readFileSync(results, 'utf8'));
}

const XML_ENTITIES = { lt: '<', gt: '>', amp: '&', quot: '"', apos: "'" };
const unescapeXml = (text) =>
  text.replace(/&(#x[\da-f]+|#\d+|\w+);/gi, (whole, name) => {
    if (name[0] !== '#') return XML_ENTITIES[name] ?? whole;
    return String.fromCodePoint(Number(name[1] === 'x' ? `0${name.slice(1)}` : name.slice(1)));
  });

/** The skipped cases of ctest's JUnit report, each with the first line of GoogleTest's reason. */
function skipsInJunit(xml) {
  return [...xml.matchAll(/<testcase\b([^>]*)>([\s\S]*?)<\/testcase>/g)]
    .filter(([, attributes]) => /\bstatus="notrun"/.test(attributes))
    .map(([, attributes, body]) => {
      const name = unescapeXml(attributes.match(/\bname="([^"]*)"/)[1]);
      const output = unescapeXml(body.match(/<system-out>([\s\S]*?)<\/system-out>/)?.[1] ?? '');
      const reason = output.match(/: Skipped\n(?!\[ )(.+)/)?.[1].trim() ?? NO_REASON;
      return { name, reason };
    });
}

/** Runs `files` under node:test. One that runs for `limitMs` fails by name, even when it hangs. */
function runNodeTests(files, { limitMs, flags = [], env }) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'corvane-tests-'));
  const skips = path.join(folder, 'skips.jsonl');
  try {
    runVisibly(
      [
        ...[process.execPath, WATCHDOG, String(limitMs), process.execPath, '--test'],
        ...['--test-reporter=spec', '--test-reporter-destination=stdout'],
        ...[`--test-reporter=${SKIP_REPORTER}`, `--test-reporter-destination=${skips}`],
        ...flags,
        ...files,
      ],
      { env: { ...process.env, ...env } },
    );
    const lines = fs.readFileSync(skips, 'utf8').split('\n').filter(Boolean);
    return lines.map((line) => JSON.parse(line));
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

const endToEndFiles = () => filesUnder(['test/e2e'], /\.test\.js$/);

/** The end-to-end tests, and those of the scripts that run them. */
function runEndToEndTests() {
  const files = [...filesUnder(['test/scripts'], /\.test\.js$/), ...endToEndFiles()];
  return runNodeTests(files, { limitMs: END_TO_END_LIMIT_MS });
}

/** One at a time, since each can keep several cores busy. */
function runStressTests() {
  return runNodeTests(filesUnder(['test/stress'], /\.test\.js$/), {
    limitMs: LONG_LIMIT_MS,
    flags: ['--test-concurrency=1'],
  });
}

/** One line: how many tests skipped and why, the commonest reason first. */
function skipSummary(skips) {
  if (skips.length === 0) return 'No test skipped.';
  const counts = new Map();
  for (const { reason } of skips) counts.set(reason, (counts.get(reason) ?? 0) + 1);
  const reasons = [...counts]
    .sort(([, a], [, b]) => b - a)
    .map(([reason, count]) => `${reason} (${count})`);
  const tests = skips.length === 1 ? 'test' : 'tests';
  return `Skipped ${skips.length} ${tests} (see Set-up in CONTRIBUTING.md): ${reasons.join('; ')}`;
}

module.exports = {
  LONG_LIMIT_MS,
  endToEndFiles,
  runEndToEndTests,
  runNodeTests,
  runStressTests,
  runUnitTests,
  skipSummary,
  skipsInJunit,
};
