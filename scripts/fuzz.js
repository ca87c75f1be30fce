'use strict';
// npm run fuzz [-- --seconds <n>] [--jobs <n>] [<target>...]: runs the targets of test/fuzz, by
// default all of them for a minute each. What they learn stays in build/fuzz/corpus for next time.

const { spawn } = require('node:child_process');
const { once } = require('node:events');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { parseArgs } = require('node:util');

const { build } = require('./lib/build');
const { Failure, main, outputOf, root } = require('./lib/steps');

const FOLDER = path.join('build', 'fuzz');
const FUZZER = path.join(FOLDER, 'fuzz');
const REPORT_LINES = 80;

function readArguments() {
  const options = {
    seconds: { type: 'string', default: '60' },
    jobs: { type: 'string', default: String(os.availableParallelism()) },
  };
  const { values, positionals } = parseArgs({ options, allowPositionals: true });
  for (const [name, value] of Object.entries(values)) {
    if (!/^[1-9]\d*$/.test(value)) throw new Failure(`--${name} takes a positive whole number`);
  }
  return { seconds: values.seconds, jobs: Number(values.jobs), names: positionals };
}

function folder(...parts) {
  const name = path.join(FOLDER, ...parts);
  fs.mkdirSync(path.join(root, name), { recursive: true });
  return name;
}

/** Prints a line for the target, with the report of a finding. Resolves to whether it had none. */
async function fuzz(name, seconds) {
  const corpus = folder('corpus', name);
  const logPath = path.join(root, folder('logs'), `${name}.log`);
  const log = fs.openSync(logPath, 'w');
  const args = [
    ...[`--target=${name}`, `--seeds-to=${corpus}`, corpus],
    ...[`-max_total_time=${seconds}`, '-max_len=12000', '-timeout=20', '-malloc_limit_mb=64'],
    ...[`-artifact_prefix=${folder('findings')}/${name}-`, '-len_control=20', '-print_funcs=0'],
  ];
  const child = spawn(FUZZER, args, { cwd: root, stdio: ['ignore', log, log] });
  const [status] = await once(child, 'exit');
  fs.closeSync(log);

  const output = fs.readFileSync(logPath, 'utf8');
  if (status !== 0) {
    const lines = output.split('\n').filter((line) => !/^(#\d+\t|INFO:)/.test(line));
    console.log(`${name} failed:\n${lines.slice(0, REPORT_LINES).join('\n')}`);
    console.log(`To repeat it: ${FUZZER} --target=${name} <the input in ${FOLDER}/findings>`);
    return false;
  }
  const [, seeded] = /\tINITED cov: (\d+)/.exec(output);
  const [, runs, edges] = /^#(\d+)\tDONE +cov: (\d+)/m.exec(output);
  console.log(`${name.padEnd(16)}${runs.padStart(10)} runs, from ${seeded} to ${edges} edges`);
  return true;
}

main(async () => {
  const { seconds, jobs, names } = readArguments();
  build('fuzz', { packages: ['fuzz'] });
  const known = outputOf([FUZZER, '--list']).trim().split('\n');
  const unknown = names.find((name) => !known.includes(name));
  if (unknown) throw new Failure(`'${unknown}' is none of ${known.join(', ')}`);

  const waiting = (names.length > 0 ? names : known).values();
  const failed = [];
  const work = async () => {
    for (const name of waiting) if (!(await fuzz(name, seconds))) failed.push(name);
  };
  await Promise.all(Array.from({ length: jobs }, work));
  if (failed.length > 0) throw new Failure(`Findings in ${failed.join(', ')}`);
});
