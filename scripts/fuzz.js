'use strict';
// npm run fuzz [-- --seconds <n>] [--jobs <n>] [--workers <n>] [<target>...]: runs the targets of
// test/fuzz, by default all of them for a minute each, `--jobs` targets at a time with `--workers`
// processes each. What they learn stays in build/fuzz/corpus for next time. A target's line gives
// its edges before and after, and how many of those lie inside ngtcp2.

const { spawn } = require('node:child_process');
const { once } = require('node:events');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { parseArgs } = require('node:util');

const { build } = require('./lib/build');
const { Failure, main, outputOf, root } = require('./lib/steps');
const ngtcp2 = require('../third_party/ngtcp2/recipe');

const FOLDER = path.join('build', 'fuzz');
const FUZZER = path.join(FOLDER, 'fuzz');
const REPORT_LINES = 80;
// The library is built in a folder of this name, which its files' paths keep.
const IN_NGTCP2 = `/${ngtcp2.name}-${ngtcp2.version}/`;

function readArguments() {
  const options = {
    seconds: { type: 'string', default: '60' },
    jobs: { type: 'string', default: String(os.availableParallelism()) },
    workers: { type: 'string', default: '1' },
  };
  const { values, positionals } = parseArgs({ options, allowPositionals: true });
  for (const [name, value] of Object.entries(values)) {
    if (!/^[1-9]\d*$/.test(value)) throw new Failure(`--${name} takes a positive whole number`);
  }
  const { seconds, jobs, workers } = values;
  return { seconds, jobs: Number(jobs), workers: Number(workers), names: positionals };
}

function folder(...parts) {
  const name = path.join(FOLDER, ...parts);
  fs.mkdirSync(path.join(root, name), { recursive: true });
  return name;
}

/** Runs the fuzzer with `args`, its output in `logPath`. Resolves to its status and output. */
async function runFuzzer(args, logPath) {
  const log = fs.openSync(logPath, 'w');
  const child = spawn(FUZZER, args, { cwd: root, stdio: ['ignore', log, log] });
  const [status] = await once(child, 'exit');
  fs.closeSync(log);
  return { status, output: fs.readFileSync(logPath, 'utf8') };
}

function reportFinding(name, output) {
  const lines = output.split('\n').filter((line) => !/^(#\d+\t|INFO:)/.test(line));
  console.log(`${name} failed:\n${lines.slice(0, REPORT_LINES).join('\n')}`);
  console.log(`To repeat it: ${FUZZER} --target=${name} <the input in ${FOLDER}/findings>`);
}

/** All edges that the corpus reaches, and those of them inside ngtcp2, from libFuzzer's listing. */
function coverage(output) {
  const [, edges] = /^#\d+\tDONE +cov: (\d+)/m.exec(output);
  let library = 0;
  for (const [, covered, file] of output.matchAll(
    /^COVERED_FUNC: .* edges: (\d+)\/\d+ .* (\S+)$/gm,
  )) {
    if (file.includes(IN_NGTCP2)) library += Number(covered);
  }
  return { edges, library };
}

/**
 * Prints a line for the target, with the report of a finding. Resolves to whether it had none.
 * The corpus is replayed before and after, since only a replay lists the edges by file.
 */
async function fuzz(name, { seconds, workers }) {
  const corpus = folder('corpus', name);
  const logs = folder('logs');
  const common = [`--target=${name}`, '-max_len=12000', '-timeout=20', '-malloc_limit_mb=64'];
  const replay = async (extra, logName) => {
    const args = [...common, ...extra, corpus, '-runs=0', '-print_coverage=1'];
    const { status, output } = await runFuzzer(args, path.join(root, logs, logName));
    if (status !== 0) reportFinding(name, output);
    return status === 0 && coverage(output);
  };

  const before = await replay([`--seeds-to=${corpus}`], `${name}.before.log`);
  if (!before) return false;
  const args = [
    ...[...common, corpus, `-max_total_time=${seconds}`, '-len_control=20', '-print_funcs=0'],
    `-artifact_prefix=${folder('findings')}/${name}-`,
  ];
  const runs = await Promise.all(
    Array.from({ length: workers }, (_, worker) =>
      runFuzzer(args, path.join(root, logs, `${name}.${worker}.log`)),
    ),
  );
  const failed = runs.find(({ status }) => status !== 0);
  if (failed) {
    reportFinding(name, failed.output);
    return false;
  }
  const after = await replay([], `${name}.after.log`);
  if (!after) return false;

  const executions = runs.reduce(
    (sum, { output }) => sum + Number(/^#(\d+)\tDONE/m.exec(output)[1]),
    0,
  );
  const library = after.library > 0 ? `; in ngtcp2 ${before.library} to ${after.library}` : '';
  console.log(
    `${name.padEnd(16)}${String(executions).padStart(10)} runs, ` +
      `from ${before.edges} to ${after.edges} edges${library}`,
  );
  return true;
}

main(async () => {
  const { seconds, jobs, workers, names } = readArguments();
  build('fuzz', { packages: ['fuzz'] });
  const known = outputOf([FUZZER, '--list']).trim().split('\n');
  const unknown = names.find((name) => !known.includes(name));
  if (unknown) throw new Failure(`'${unknown}' is none of ${known.join(', ')}`);

  const waiting = (names.length > 0 ? names : known).values();
  const failed = [];
  const work = async () => {
    for (const name of waiting) if (!(await fuzz(name, { seconds, workers }))) failed.push(name);
  };
  await Promise.all(Array.from({ length: jobs }, work));
  if (failed.length > 0) throw new Failure(`Findings in ${failed.join(', ')}`);
});
