'use strict';
// node scripts/libraries.js [<variant>]: builds the static libraries if need be and prints their
// prefixes as JSON, for CMake.

const { ensureLibraries } = require('./lib/libraries');
const { main } = require('./lib/steps');

main(() => console.log(JSON.stringify(ensureLibraries(process.argv[2]))));
