'use strict';
// Builds the static libraries if need be and prints their prefixes as JSON, for CMake.

const { ensureLibraries } = require('./lib/libraries');
const { main } = require('./lib/steps');

main(() => console.log(JSON.stringify(ensureLibraries())));
