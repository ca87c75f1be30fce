'use strict';
// ngtcp2 and its OpenSSL helper, static and position-independent. The patches in this folder are
// applied in the order of their names, with `patch -p1`. The fuzzer links a variant that carries
// libFuzzer's coverage counters and the sanitizers of our own code, so that it explores the
// library's packet and frame handlers as well as ours.

const version = '1.22.1';

const flags = [
  '-DCMAKE_BUILD_TYPE=Release',
  '-DCMAKE_C_FLAGS=-ffunction-sections -fdata-sections',
  '-DCMAKE_POSITION_INDEPENDENT_CODE=ON',
  '-DCMAKE_INSTALL_LIBDIR=lib',
  '-DBUILD_TESTING=OFF',
  '-DENABLE_LIB_ONLY=ON',
  '-DENABLE_STATIC_LIB=ON',
  '-DENABLE_SHARED_LIB=OFF',
  '-DENABLE_OPENSSL=ON',
  '-DOPENSSL_USE_STATIC_LIBS=ON',
];

const instrumented = [
  '-fsanitize=fuzzer-no-link,address,undefined',
  '-fno-sanitize-recover=all',
  '-fno-omit-frame-pointer',
  '-g1',
];

/** The flags of each build other than the one that users load. */
const variants = {
  fuzz: [
    '-DCMAKE_C_COMPILER=clang-19',
    ...flags.map((flag) =>
      flag.startsWith('-DCMAKE_C_FLAGS=') ? [flag, ...instrumented].join(' ') : flag,
    ),
  ],
};

module.exports = {
  name: 'ngtcp2',
  version,
  series: '1.22',
  tarball: `ngtcp2-${version}.tar.xz`,
  releases: `https://github.com/ngtcp2/ngtcp2/releases/download/v${version}`,
  sha256: 'dfd2c68bd64b89847c611425b9487105c46e8447b5c21e6aeb00642c8fbe2ca8',
  flags,
  variants,
  commands: (prefix, { openssl }, { cross }, chosen) => [
    [
      ...['cmake', '-B', 'build', '-G', 'Ninja', ...chosen, `-DOPENSSL_ROOT_DIR=${openssl}`],
      ...(cross ? [`-DCMAKE_TOOLCHAIN_FILE=${cross.toolchain}`] : []),
    ],
    ['cmake', '--build', 'build'],
    ['cmake', '--install', 'build', '--prefix', prefix],
  ],
};
