'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const crypto = require('node:crypto');
const path = require('node:path');
const { test } = require('node:test');

const corvane = require('../..');
const { connectedPair, options, startChild } = require('../support');
const { ED25519_KEYS } = require('../support/ed25519');
const { peerIdBytes } = require('../support/wire');

const ROOT = path.join(__dirname, '..', '..');
const EXPORTS = [
  'NodeEndpoint',
  'circuitAddress',
  'generateHybridSecretKey',
  'generateSecretKey',
  'peerIdFromSecretKey',
];

test('require and import give the same five exports', async () => {
  assert.deepEqual(Object.keys(corvane).sort(), EXPORTS);
  const { default: whole, 'module.exports': _, ...named } = await import('../../index.js');
  assert.equal(whole, corvane);
  assert.deepEqual(named, { ...corvane });
});

test('the typings are valid and declare exactly the methods that the class has', () => {
  const ts = require('typescript');
  const file = path.join(ROOT, 'index.d.ts');
  const program = ts.createProgram([file], {
    strict: true,
    target: ts.ScriptTarget.ES2022,
    module: ts.ModuleKind.Node16,
    types: [],
  });
  const source = program.getSourceFile(file);
  const faults = [
    ...program.getSyntacticDiagnostics(source),
    ...program.getSemanticDiagnostics(source),
  ];
  assert.deepEqual(
    faults.map((fault) => fault.messageText),
    [],
  );

  const declared = source.statements
    .find(ts.isClassDeclaration)
    .members.filter(ts.isMethodDeclaration)
    .map((method) => method.name.text);
  assert.equal(declared.length, 30);
  assert.deepEqual(Object.keys(corvane.NodeEndpoint.prototype), declared.sort());
});

test('an unsupported platform is named plainly', () => {
  const load = (property, value) => () =>
    execFileSync(
      process.execPath,
      ['-e', `Object.defineProperty(process, '${property}', { value: '${value}' }); require('.')`],
      { cwd: ROOT, stdio: 'pipe' },
    );
  assert.throws(
    load('platform', 'darwin'),
    /corvane does not support darwin-\w+: it runs on Linux/,
  );
  assert.throws(load('arch', 'mips'), /corvane has no add-on for linux-mips/);
});

test('secret keys are fresh, left unchanged, and name the endpoint made from them', () => {
  for (const [generate, length] of [
    [corvane.generateSecretKey, 68],
    [corvane.generateHybridSecretKey, 70],
  ]) {
    const key = generate('surplus');
    assert.equal(Object.getPrototypeOf(key), Uint8Array.prototype);
    assert.equal(key.length, length);
    assert.notDeepEqual(key, generate());

    const view = Buffer.concat([Buffer.alloc(3), key]).subarray(3);
    const endpoint = new corvane.NodeEndpoint(view, options());
    assert.equal(endpoint.peerId(), corvane.peerIdFromSecretKey(view));
    assert.deepEqual(view, Buffer.from(key));
    endpoint.close(0);
  }
});

test('circuitAddress puts the target behind the relay', () => {
  const [relay, target] = [0, 1].map(() =>
    corvane.peerIdFromSecretKey(corvane.generateSecretKey()),
  );
  const relayAddr = `/ip4/1.2.3.4/udp/4001/quic-v1/p2p/${relay}`;
  assert.equal(corvane.circuitAddress(relayAddr, target), `${relayAddr}/p2p-circuit/p2p/${target}`);
});

test('node:crypto works beside the add-on, and agrees with it on Ed25519 keys', async (t) => {
  await connectedPair(t);
  const [{ seed, publicBytes, publicKey, privateKey }] = ED25519_KEYS;
  const text = Buffer.from('signed by the runtime');
  assert.ok(crypto.verify(null, text, publicKey, crypto.sign(null, text, privateKey)));

  const secretKey = Buffer.concat([Buffer.from([8, 1, 18, 64]), seed, publicBytes]);
  assert.deepEqual(
    peerIdBytes(corvane.peerIdFromSecretKey(secretKey)),
    Buffer.concat([Buffer.from('002408011220', 'hex'), publicBytes]),
  );
});

test("the add-on exports only its two entry points and takes none of Node's OpenSSL", () => {
  const addon = Object.keys(require.cache).find((file) => file.endsWith('corvane.node'));
  const symbols = (which) =>
    execFileSync('nm', ['-D', '-j', which, addon], { encoding: 'utf8' }).trim().split('\n');
  assert.deepEqual(symbols('--defined-only'), [
    'napi_register_module_v1',
    'node_api_module_get_api_version_v1',
  ]);
  assert.deepEqual(
    symbols('--undefined-only').filter((name) =>
      /^(EVP|SSL|OSSL|OPENSSL|CRYPTO|X509|ERR|RAND|BN)_/.test(name),
    ),
    [],
  );
});

test('the example tour runs to its end', async (t) => {
  const tour = path.join(ROOT, 'examples', 'tour');
  const { status, stdout, stderr } = await startChild(t, (_, file) => require(file), {
    args: [tour],
  }).exited;
  assert.deepEqual({ status, stderr }, { status: 0, stderr: '' });
  assert.match(stdout, /Bob sent back "Hello, Bob!"/);
  assert.match(stdout, /Alice: Drained, Bob: Drained\n$/);
});

test('a method may be called while the result of another is being built', async (t) => {
  const [a, b] = await connectedPair(t);
  const expected = a.endpoint.peerInfo(b.id);
  let nested = false;
  let nestedCalls = 0;
  Object.defineProperty(Array.prototype, 0, {
    configurable: true,
    set(value) {
      Object.defineProperty(this, 0, {
        value,
        writable: true,
        enumerable: true,
        configurable: true,
      });
      if (nested) return;
      nested = true;
      a.endpoint.peerInfo(b.id);
      nestedCalls += 1;
      nested = false;
    },
  });
  let info;
  try {
    info = a.endpoint.peerInfo(b.id);
  } finally {
    delete Array.prototype[0];
  }
  assert.ok(nestedCalls > 0);
  assert.deepEqual(info, expected);
});
