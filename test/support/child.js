'use strict';

const { spawn } = require('node:child_process');
const { once } = require('node:events');
const path = require('node:path');

const ROOT = path.resolve(__dirname, '..', '..');
const CHILD_LIFETIME_MS = 120_000;

// A preloaded sanitizer is meant for Node.js alone, so no child gets it except through `NODE`.
const { LD_PRELOAD } = process.env;
delete process.env.LD_PRELOAD;

/** ThreadSanitizer's allocator keeps what was freed, so a process's size says little under it. */
const UNDER_THREAD_SANITIZER = /libtsan/.test(LD_PRELOAD ?? '');

/**
 * The command that starts a Node.js which can load the add-on, with the sanitizer and `preload`,
 * a list of libraries, preloaded. Children often end by `process.exit`, which frees nothing, so
 * only the tests' own processes are checked for leaks.
 */
function nodeCommand(preload = []) {
  const libraries = [...(LD_PRELOAD ? [LD_PRELOAD] : []), ...preload];
  if (libraries.length === 0) return [process.execPath];
  const leaks = LD_PRELOAD ? ['LSAN_OPTIONS=detect_leaks=0'] : [];
  return ['env', `LD_PRELOAD=${libraries.join(' ')}`, ...leaks, process.execPath];
}

const NODE = nodeCommand();

/**
 * Source text that calls `main({ corvane, ...harness }, ...args)`, for a child process or for
 * `new Worker(text, { eval: true })`. `main` travels as text, so it sees none of the variables
 * around it, and `args` travel as JSON.
 */
function scriptText(main, ...args) {
  const load = (folder) => `require(${JSON.stringify(folder)})`;
  const tools = `{ corvane: ${load(ROOT)}, ...${load(__dirname)} }`;
  return `void (${main})(${tools}, ...${JSON.stringify(args)});`;
}

/** A script in its own Node.js process, which talks back with `process.send`. */
class Child {
  #messages = [];
  #wake = () => {};

  constructor(command, lifetimeMs) {
    this.process = spawn(command[0], command.slice(1), {
      stdio: ['ignore', 'pipe', 'pipe', 'ipc'],
      serialization: 'advanced',
      timeout: lifetimeMs,
      killSignal: 'SIGKILL',
    });
    const output = { stdout: '', stderr: '' };
    this.process.stdout.on('data', (text) => (output.stdout += text));
    this.process.stderr.on('data', (text) => (output.stderr += text));
    this.process.on('message', (message) => {
      this.#messages.push(message);
      this.#wake();
    });
    /** `{ status, signal, stdout, stderr }` once the process has ended. */
    this.exited = once(this.process, 'close').then(([status, signal]) => ({
      status,
      signal,
      ...output,
    }));
  }

  /** The next value that the child passes to `process.send`. */
  async message() {
    if (this.#messages.length === 0) {
      const end = await Promise.race([new Promise((wake) => (this.#wake = wake)), this.exited]);
      if (this.#messages.length === 0) throw new Error(`the child ended: ${JSON.stringify(end)}`);
    }
    return this.#messages.shift();
  }

  /** Raises a `message` event on the child's `process`. */
  send(message) {
    this.process.send(message);
  }
}

/**
 * Runs `main` (see `scriptText`) in a child process that has `gc()`, and kills it when the test
 * `t` ends. `prefix` is a command that wraps Node.js, such as `['unshare', '-rn']`; `preload` is
 * as for `nodeCommand`.
 */
function startChild(
  t,
  main,
  { args = [], prefix = [], preload = [], lifetimeMs = CHILD_LIFETIME_MS } = {},
) {
  const node = [...nodeCommand(preload), '--expose-gc', '-e', scriptText(main, ...args)];
  const child = new Child([...prefix, ...node], lifetimeMs);
  t.after(() => child.process.kill('SIGKILL'));
  return child;
}

module.exports = { NODE, UNDER_THREAD_SANITIZER, scriptText, startChild };
