'use strict';
// npm run build [-- <preset>]: set-up and an incremental build of the add-on.

const { build, installAddon } = require('./lib/build');
const { main } = require('./lib/steps');

main(() => {
  const [preset = 'release'] = process.argv.slice(2);
  build(preset, { targets: ['addon'] });
  installAddon(preset);
});
