'use strict';
// Runs one side of a measurement in a process of its own.

const { fork } = require('node:child_process');
const { once } = require('node:events');
const { setTimeout: sleep } = require('node:timers/promises');

const running = new Set();

/**
 * Starts a process with `./<name>.js` loaded, and gives `call(exportName, ...args)` for it.
 * `prefix` is a command that runs Node.js elsewhere, such as in another network namespace.
 */
function startSide(name, prefix = []) {
  const [execPath, ...wrapper] = [...prefix, process.execPath];
  const execArgv = [...wrapper, '--expose-gc'];
  // The advanced serialization carries bigints, which the endpoint's limits are.
  const child = fork(__filename, [name], { execPath, execArgv, serialization: 'advanced' });
  running.add(child);
  const exited = once(child, 'exit');
  return async (method, ...args) => {
    child.send({ method, args });
    const [reply, signal] = await Promise.race([once(child, 'message'), exited]);
    if (typeof reply !== 'object' || signal) throw new Error(`${name} ended during ${method}`);
    if (reply.error) throw new Error(`${name} failed in ${method}: ${reply.error}`);
    return reply.value;
  };
}

/**
 * Ends every side at once, the newest first: a dialer that lived on to see its listener go would
 * take that for a failure and die of it. One that has died but is not reaped yet is not waited for
 * long.
 */
async function stopAll() {
  const killed = [...running]
    .reverse()
    .filter(
      (child) => child.exitCode === null && child.signalCode === null && child.kill('SIGKILL'),
    );
  running.clear();
  await Promise.all(killed.map((child) => Promise.race([once(child, 'exit'), sleep(1000)])));
}

if (require.main === module) {
  const side = require(`./${process.argv[2]}`);
  process.on('message', async ({ method, args }) => {
    try {
      process.send({ value: await side[method](...args) });
    } catch (error) {
      process.send({ error: error.message });
    }
  });
  process.on('disconnect', () => process.exit());
}

module.exports = { startSide, stopAll };
