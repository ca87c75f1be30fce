'use strict';
// npm run sanitize [-- [--brief] [asan | tsan]]: the C++ tests, the random stress test and, unless
// brief, the end-to-end tests under the sanitizers. The release add-on is installed afterwards.

const fs = require('node:fs');
const path = require('node:path');
const { parseArgs } = require('node:util');

const { build, installAddon } = require('./lib/build');
const { Failure, main, outputOf, root, succeeds } = require('./lib/steps');
const { LONG_LIMIT_MS, endToEndFiles, runNodeTests, runUnitTests } = require('./lib/tests');

/** `folders` are those of test/unit to run, the ones whose tests start threads, by their library. */
const PRESETS = {
  asan: { runtime: 'libasan.so' },
  tsan: {
    runtime: 'libtsan.so',
    folders: {
      os: 'os',
      'protocol/noise': 'noise',
      'transport/secure_mux': 'secure_mux',
      'transport/tcp': 'tcp',
      engine: 'engine',
      host: 'host',
      'transport/quic/engine': 'quic_engine',
    },
  },
};

/** Node.js is not instrumented, so it must load the sanitizer's runtime before anything else. */
function environment(preset, reports) {
  const cache = fs.readFileSync(path.join(root, 'build', preset, 'CMakeCache.txt'), 'utf8');
  const [, compiler] = /^CMAKE_CXX_COMPILER:\w+=(.+)$/m.exec(cache);
  const log = `log_path="${path.join(reports, 'report')}"`;
  return {
    LD_PRELOAD: outputOf([compiler, `-print-file-name=${PRESETS[preset].runtime}`]).trim(),
    ASAN_OPTIONS: `${log}:quarantine_size_mb=64:malloc_context_size=8`,
    UBSAN_OPTIONS: `${log}:print_stacktrace=1`,
    TSAN_OPTIONS: `${log}:exitcode=0:suppressions="${path.join(__dirname, 'tsan.supp')}"`,
  };
}

/**
 * ThreadSanitizer sees neither the atomics that order Node's own threads nor libuv's way of closing
 * descriptors. So it finds races between two accesses of Node's, and between a descriptor that Node
 * once opened and a later one of the same number. Every other report counts.
 */
function isNodesOwn(report) {
  if (!report.includes('WARNING: ThreadSanitizer: data race')) return false;
  const stacks = report.split('\n\n').filter((part) => /(read|write) of size \d+ at/i.test(part));
  const caller = (stack) => stack.match(/^ +#\d+ (?!.*\(lib(tsan|stdc)).*$/m)?.[0] ?? '';
  const isOurs = (stack) => caller(stack).includes('corvane.node');
  const opensDescriptor = (stack) =>
    /#0 (accept|epoll_create|eventfd|open|pipe|socket)/.test(stack);
  return !stacks.some(isOurs) || stacks.some((stack) => !isOurs(stack) && opensDescriptor(stack));
}

function findingsIn(folder) {
  return fs
    .readdirSync(folder)
    .flatMap((name) => fs.readFileSync(path.join(folder, name), 'utf8').split(/^=+$/m))
    .map((report) => report.replace(/^ThreadSanitizer: reported \d+ warnings$/m, '').trim())
    .filter((report) => report && !isNodesOwn(report));
}

/** Reports go to files, so that one from a child whose end no test looks at still counts. */
function runInsideNode(preset, brief) {
  const reports = path.join(root, 'build', preset, 'reports');
  fs.rmSync(reports, { recursive: true, force: true });
  fs.mkdirSync(reports);
  const env = environment(preset, reports);
  const files = ['test/stress/random.test.js', ...(brief ? [] : endToEndFiles())];
  const passed = succeeds(() => runNodeTests(files, { limitMs: LONG_LIMIT_MS, env }));
  const findings = findingsIn(reports);
  if (findings.length > 0) throw new Failure(findings.join('\n\n'));
  if (!passed) throw new Failure(`tests failed under ${preset}`);
}

function sanitize(preset, brief) {
  const { folders } = PRESETS[preset];
  const targets = folders && ['addon', ...Object.values(folders).map((name) => `${name}_test`)];
  build(preset, { packages: ['test'], targets });
  runUnitTests(preset, folders && Object.keys(folders));
  try {
    installAddon(preset);
    runInsideNode(preset, brief);
  } finally {
    installAddon('release');
  }
}

main(() => {
  const options = { brief: { type: 'boolean' } };
  const { values, positionals } = parseArgs({ options, allowPositionals: true });
  const chosen = positionals.length > 0 ? positionals : Object.keys(PRESETS);
  const unknown = chosen.find((preset) => !Object.hasOwn(PRESETS, preset));
  if (unknown) throw new Failure(`'${unknown}' is neither asan nor tsan`);
  build('release', { targets: ['addon'] });
  for (const preset of chosen) sanitize(preset, values.brief);
});
