'use strict';

const fs = require('node:fs');
const path = require('node:path');

function loadAddon() {
  const platform = `${process.platform}-${process.arch}`;
  if (process.platform !== 'linux') {
    throw new Error(`corvane does not support ${platform}: it runs on Linux only`);
  }
  const file = path.join(__dirname, 'prebuilt', platform, 'corvane.node');
  if (!fs.existsSync(file)) {
    throw new Error(
      `corvane has no add-on for ${platform} (${file} is missing); ` +
        'build one from the source tree with "npm run build"',
    );
  }
  return require(file);
}

const addon = loadAddon();

// Spelled out one by one: Node.js finds the names for ES imports by reading this source text.
exports.circuitAddress = addon.circuitAddress;
exports.generateSecretKey = addon.generateSecretKey;
exports.peerIdFromSecretKey = addon.peerIdFromSecretKey;
exports.generateHybridSecretKey = addon.generateHybridSecretKey;
exports.NodeEndpoint = addon.NodeEndpoint;
