'use strict';
// node watchdog.js <ms> <command...> runs a node:test runner, and ends each of its test files,
// with all that the file started, once the file has run for <ms>. The runner then fails it by
// name. node:test's own time limits are timers in the file's process, which cannot fire while that
// process hangs in native code, and Node.js 24 no longer applies them to whole files.

const { spawn } = require('node:child_process');
const fs = require('node:fs');

const POLL_MS = 250;

/** Every process as `{ pid, parent, key }`, where `key` tells apart two that reused one pid. */
function processes() {
  return fs.readdirSync('/proc').flatMap((name) => {
    if (!/^\d+$/.test(name)) return [];
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
    } catch {
      return []; // it has ended meanwhile
    }
    // After the command's name, which may hold spaces and parentheses, come the state, the
    // parent and, 19 fields later, the start time.
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return [{ pid: Number(name), parent: Number(fields[1]), key: `${name}@${fields[19]}` }];
  });
}

/** The test file that a runner's child runs: its last argument. */
function fileOf(pid) {
  try {
    return fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0').filter(Boolean).at(-1);
  } catch {
    return `process ${pid}`;
  }
}

function end(file, all) {
  const doomed = [file.pid];
  for (let grew = true; grew;) {
    const more = all.filter(({ pid, parent }) => doomed.includes(parent) && !doomed.includes(pid));
    doomed.push(...more.map(({ pid }) => pid));
    grew = more.length > 0;
  }
  for (const pid of doomed) {
    try {
      process.kill(pid, 'SIGKILL');
    } catch {
      // it has ended meanwhile
    }
  }
}

const [limitText, program, ...args] = process.argv.slice(2);
const limitMs = Number(limitText);
const runner = spawn(program, args, { stdio: 'inherit' });
const started = new Map(); // when each test file's process was first seen, by `key`
const ended = new Set();

const watch = setInterval(() => {
  const all = processes();
  const now = Date.now();
  for (const file of all.filter(({ parent }) => parent === runner.pid)) {
    const since = started.get(file.key);
    if (since === undefined) {
      started.set(file.key, now);
    } else if (now - since >= limitMs && !ended.has(file.key)) {
      ended.add(file.key);
      const name = fileOf(file.pid);
      process.stderr.write(
        `✖ ${name} ran past its limit of ${limitMs / 1000} s, so it was ended\n`,
      );
      end(file, all);
    }
  }
}, POLL_MS);

runner.on('exit', (code) => {
  clearInterval(watch);
  process.exitCode = code ?? 1;
});
