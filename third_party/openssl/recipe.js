'use strict';
// OpenSSL, static and position-independent. 3.5 is the first series with X25519MLKEM768, ML-DSA
// and the TLS interface that ngtcp2 uses.

const os = require('node:os');

const version = '3.5.10';

// `no-atexit`: OpenSSL's exit handler frees state that a driver thread may still be using.
// `no-quic` drops OpenSSL's own QUIC stack and keeps the interface for external ones.
const flags = `
  no-shared no-module no-dso no-engine no-autoload-config no-atexit no-tests no-docs no-legacy
  no-comp no-ssl3 no-dtls no-srp no-ui-console no-apps no-quic no-cms no-cmp no-ts no-ocsp no-ct
  -fPIC -ffunction-sections -fdata-sections --prefix=/ --libdir=lib --openssldir=/etc/ssl`
  .trim()
  .split(/\s+/);

module.exports = {
  name: 'openssl',
  version,
  series: '3.5',
  tarball: `openssl-${version}.tar.gz`,
  releases: `https://github.com/openssl/openssl/releases/download/openssl-${version}`,
  sha256: '809c73022dfbda5dc7c6c6908cb838d59cbbace61c02f4e6b5cbf0b3c456ca03',
  flags,
  // A cross-build names OpenSSL's target and the prefix of the cross toolchain's programs.
  commands: (prefix, dependencies, { cross }) => [
    [
      'perl',
      'Configure',
      ...(cross ? [cross.openssl, `--cross-compile-prefix=${cross.triplet}-`] : []),
      ...flags,
    ],
    ['make', `-j${os.availableParallelism()}`, 'build_libs'],
    ['make', 'install_dev', `DESTDIR=${prefix}`],
  ],
};
