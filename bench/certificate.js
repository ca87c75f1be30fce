'use strict';
// A fresh self-signed P-256 certificate for node:tls, since node:crypto cannot make one.

const { X509Certificate, generateKeyPairSync, sign } = require('node:crypto');

function der(tag, ...parts) {
  const body = Buffer.concat(parts.map((part) => Buffer.from(part)));
  const { length } = body;
  const prefix =
    length < 128 ? [length] : length < 256 ? [0x81, length] : [0x82, length >> 8, length];
  return Buffer.from([tag, ...prefix, ...body]);
}

const sequence = (...parts) => der(0x30, ...parts);
const oid = (hex) => der(0x06, Buffer.from(hex, 'hex'));

/** `key`, `cert` and `ca` for both ends; the name is "bench". */
function makeCredentials() {
  const { publicKey, privateKey } = generateKeyPairSync('ec', { namedCurve: 'P-256' });
  const ecdsaWithSha256 = sequence(oid('2a8648ce3d040302'));
  const name = sequence(der(0x31, sequence(oid('550403'), der(0x0c, 'bench'))));
  const validity = sequence(der(0x17, '200101000000Z'), der(0x18, '99991231235959Z'));
  const spki = publicKey.export({ type: 'spki', format: 'der' });
  const signed = sequence(der(0x02, [1]), ecdsaWithSha256, name, validity, name, spki);
  const signature = der(0x03, [0], sign('sha256', signed, privateKey));
  const cert = new X509Certificate(sequence(signed, ecdsaWithSha256, signature)).toString();
  return { key: privateKey.export({ type: 'pkcs8', format: 'pem' }), cert, ca: cert };
}

module.exports = { makeCredentials };
