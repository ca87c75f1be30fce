'use strict';
// Runs the set-up's steps: one line each on standard error, with the commands' output in a log.

const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const root = path.resolve(__dirname, '..', '..');
const logFolder = path.join(root, 'build', 'logs');
const LOG_TAIL_LINES = 40;

/** A failure whose message says all that the user needs; it is shown without a stack. */
class Failure extends Error {}

function execute([program, ...args], options) {
  const result = spawnSync(program, args, { cwd: root, maxBuffer: 1 << 28, ...options });
  if (result.error) throw new Failure(`could not run ${program}: ${result.error.message}`);
  if (result.status !== 0) {
    throw new Failure(`${program} ended with ${result.signal ?? `status ${result.status}`}`);
  }
  return result.stdout;
}

/** Runs a command with its output on the terminal. */
function runVisibly(command, options = {}) {
  execute(command, { stdio: 'inherit', ...options });
}

/** A command's standard output, or null if it is missing or fails. */
function outputOf([program, ...args]) {
  const result = spawnSync(program, args, { cwd: root, encoding: 'utf8', maxBuffer: 1 << 28 });
  return result.status === 0 ? result.stdout : null;
}

/** Calls `work(run)`, where `run(command, options)` logs a command's output or throws. */
function step(title, work) {
  fs.mkdirSync(logFolder, { recursive: true });
  const logPath = path.join(logFolder, `${title.toLowerCase().replace(/\W+/g, '-')}.log`);
  const log = fs.openSync(logPath, 'w');
  const run = (command, options = {}) => {
    fs.writeSync(log, `$ ${command.join(' ')}\n`);
    execute(command, { stdio: ['ignore', log, log], ...options });
  };
  const started = Date.now();
  process.stderr.write(`${title} ... `);
  try {
    const result = work(run);
    process.stderr.write(`done (${Math.round((Date.now() - started) / 1000)} s)\n`);
    return result;
  } catch (error) {
    const tail = fs.readFileSync(logPath, 'utf8').split('\n').slice(-LOG_TAIL_LINES).join('\n');
    process.stderr.write(`failed\n${tail}\n`);
    if (!(error instanceof Failure)) throw error;
    throw new Failure(`${title} failed: ${error.message}\nThe full log is in ${logPath}`);
  } finally {
    fs.closeSync(log);
  }
}

/** The files below those of `folders` that exist, whose paths match, relative to the checkout. */
function filesUnder(folders, pattern) {
  return folders
    .filter((folder) => fs.existsSync(path.join(root, folder)))
    .flatMap((folder) =>
      fs
        .readdirSync(path.join(root, folder), { recursive: true })
        .map((file) => path.join(folder, file)),
    )
    .filter((file) => pattern.test(file))
    .sort();
}

/** Whether `work` ends without a `Failure`. */
function succeeds(work) {
  try {
    work();
    return true;
  } catch (error) {
    if (error instanceof Failure) return false;
    throw error;
  }
}

/** Runs a script's body and turns a `Failure` into a message and exit status 1. */
async function main(body) {
  try {
    await body();
  } catch (error) {
    if (!(error instanceof Failure)) throw error;
    console.error(error.message);
    process.exitCode = 1;
  }
}

module.exports = { Failure, filesUnder, main, outputOf, root, runVisibly, step, succeeds };
