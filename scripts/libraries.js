'use strict';
// node scripts/libraries.js [<arch> [<variant>]]: builds the static libraries for an architecture of
// Node's naming (by default this machine's), and of a recipe's variant such as "fuzz", if need be,
// and prints their prefixes as JSON, for CMake.

const { ensureLibraries } = require('./lib/libraries');
const { main } = require('./lib/steps');

main(() => console.log(JSON.stringify(ensureLibraries(...process.argv.slice(2)))));
