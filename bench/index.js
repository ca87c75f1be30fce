'use strict';
// npm run bench [-- [--quick] [--json <file>] [stream | latency | connect | gossip | idle]...]
// npm run bench -- [--quick] [--json <file>] wan
//
// Every figure is taken between two processes on loopback, in turns with its yardstick, so that
// both meet the same machine. `--quick` only shows that the benchmark runs. `wan` instead sends
// one stream across an emulated wide-area link; it needs root or unprivileged user namespaces.

const fs = require('node:fs');
const os = require('node:os');
const { parseArgs } = require('node:util');

const { build, installAddon } = require('../scripts/lib/build');
const { Failure, main } = require('../scripts/lib/steps');
const { stopAll } = require('./processes');
const { formatTable } = require('./report');
const { missingPrerequisite } = require('./link');
const { runWan } = require('./wan');
const workloads = require('./workloads');

const FULL = {
  ...{ rounds: 5, roundMs: 1000, blocks: 3, blockRounds: 3 },
  ...{ idleConnections: 1000, idleMs: 30_000 },
};
const QUICK = {
  ...{ rounds: 1, roundMs: 50, blocks: 1, blockRounds: 1 },
  ...{ idleConnections: 10, idleMs: 100 },
};

const machineName = () =>
  `${os.availableParallelism()} × ${os.cpus()[0].model}, Node.js ${process.version}`;

async function run(names, scale, jsonFile) {
  const machine = machineName();
  const rows = [];
  for (const name of names) {
    console.error(`Measuring ${name} ...`);
    rows.push(...(await workloads[name](scale).finally(stopAll)));
  }
  console.log(`\n${machine}\n\n${formatTable(rows)}`);
  if (jsonFile) fs.writeFileSync(jsonFile, JSON.stringify({ machine, scale, rows }, null, 2));
}

async function wan(quick, jsonFile) {
  const missing = missingPrerequisite();
  if (missing) throw new Failure(`The emulated link cannot be built: ${missing}.`);
  const { table, note, results } = await runWan({ quick });
  console.log(`\n${machineName()}\n\n${note}\n\n${table}`);
  if (jsonFile)
    fs.writeFileSync(jsonFile, JSON.stringify({ machine: machineName(), results }, null, 2));
}

main(() => {
  const options = { quick: { type: 'boolean' }, json: { type: 'string' } };
  const { values, positionals } = parseArgs({ options, allowPositionals: true });
  if (positionals.includes('wan')) {
    if (positionals.length > 1) throw new Failure("'wan' is measured alone");
    build('release', { targets: ['addon'], packages: ['wan'] });
    installAddon('release');
    return wan(values.quick, values.json);
  }
  const unknown = positionals.find((name) => !Object.hasOwn(workloads, name));
  if (unknown) throw new Failure(`'${unknown}' is none of ${Object.keys(workloads).join(', ')}`);

  build('release', { targets: ['addon', 'ed25519_rate'] });
  installAddon('release');
  const names = positionals.length > 0 ? positionals : Object.keys(workloads);
  run(names, values.quick ? QUICK : FULL, values.json);
});
