'use strict';
// node scripts/libraries.js [<arch>]: builds the static libraries for an architecture of Node's
// naming (by default this machine's) if need be, and prints their prefixes as JSON, for CMake.

const { ensureLibraries } = require('./lib/libraries');
const { main } = require('./lib/steps');

main(() => console.log(JSON.stringify(ensureLibraries(...process.argv.slice(2)))));
