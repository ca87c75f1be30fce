'use strict';

// Ed25519 keys for tests that sign with node:crypto rather than the add-on: the first two of
// RFC 8032's examples. They are fixed and never exported, since Node.js 20 can deadlock when a key
// from generateKeyPairSync is exported while a garbage collection ends the job that made it.

const crypto = require('node:crypto');

const PKCS8_PREFIX = Buffer.from('302e020100300506032b657004220420', 'hex');
const SPKI_PREFIX = Buffer.from('302a300506032b6570032100', 'hex');

function fixedKey(seedHex, publicHex) {
  const [seed, publicBytes] = [seedHex, publicHex].map((hex) => Buffer.from(hex, 'hex'));
  return {
    seed,
    publicBytes,
    privateKey: crypto.createPrivateKey({
      key: Buffer.concat([PKCS8_PREFIX, seed]),
      format: 'der',
      type: 'pkcs8',
    }),
    publicKey: crypto.createPublicKey({
      key: Buffer.concat([SPKI_PREFIX, publicBytes]),
      format: 'der',
      type: 'spki',
    }),
  };
}

const ED25519_KEYS = [
  fixedKey(
    '9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60',
    'd75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a',
  ),
  fixedKey(
    '4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb',
    '3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c',
  ),
];

module.exports = { ED25519_KEYS };
