'use strict';
// Every record and query result has the shape that the typings declare: its properties in the
// declared order, each a plain data property, optional ones left out rather than undefined, and
// identifiers that are numbers up to 2^32 - 1.

const assert = require('node:assert/strict');
const { once } = require('node:events');
const net = require('node:net');
const path = require('node:path');
const { test } = require('node:test');
const { inspect } = require('node:util');
const ts = require('typescript');

const { NodeEndpoint, generateSecretKey } = require('../..');
const { options, startPeer } = require('../support');

const FILE = path.join(__dirname, '..', '..', 'index.d.ts');
const text = require('node:fs').readFileSync(FILE, 'utf8');
const source = ts.createSourceFile(FILE, text, ts.ScriptTarget.Latest, true);
const declared = new Map();
for (const statement of source.statements) {
  if (ts.isInterfaceDeclaration(statement)) declared.set(statement.name.text, statement);
  if (ts.isTypeAliasDeclaration(statement)) declared.set(statement.name.text, statement.type);
}
const U32_MAX = 2 ** 32 - 1;

/** Checks `value` against the type `node`; `where` names the value in a failure. */
function conforms(value, node, where) {
  if (ts.isParenthesizedTypeNode(node)) return conforms(value, node.type, where);
  if (ts.isTypeReferenceNode(node)) {
    const name = node.typeName.text;
    if (name === 'U64') {
      const small = typeof value === 'number' && Number.isInteger(value) && value <= U32_MAX;
      assert.ok(small || (typeof value === 'bigint' && value > U32_MAX), `${where}: ${value}`);
    } else if (name === 'Buffer') {
      assert.ok(Buffer.isBuffer(value), `${where} is a Buffer`);
    } else {
      conforms(value, declared.get(name), where);
    }
  } else if (ts.isLiteralTypeNode(node)) {
    assert.equal(value, node.literal.kind === ts.SyntaxKind.NullKeyword ? null : node.literal.text);
  } else if (ts.isUnionTypeNode(node)) {
    const literals = node.types.filter(ts.isLiteralTypeNode).map((type) => type.literal.text);
    if (literals.length === node.types.length) return assert.ok(literals.includes(value), where);
    const variant = node.types.find((type) => {
      if (ts.isLiteralTypeNode(type) && type.literal.kind === ts.SyntaxKind.NullKeyword) {
        return value === null;
      }
      const tag = type.members?.find((member) => member.name.text === 'tag');
      return tag ? tag.type.literal.text === value?.tag : value !== null;
    });
    if (!variant) assert.fail(`${where}: no variant for ${inspect(value)}`);
    if (value !== null) conforms(value, variant, where);
  } else if (ts.isArrayTypeNode(node)) {
    assert.ok(Array.isArray(value), `${where} is an array`);
    value.forEach((element, index) => conforms(element, node.elementType, `${where}[${index}]`));
  } else if (ts.isTypeLiteralNode(node) || ts.isInterfaceDeclaration(node)) {
    assert.equal(Object.getPrototypeOf(value), Object.prototype, `${where} is a plain object`);
    const present = node.members.filter(
      (member) => !member.questionToken || member.name.text in value,
    );
    assert.deepEqual(
      Reflect.ownKeys(value),
      present.map((member) => member.name.text),
      where,
    );
    for (const member of present) {
      const name = member.name.text;
      const { writable, enumerable, configurable } = Object.getOwnPropertyDescriptor(value, name);
      assert.ok(writable && enumerable && configurable, `${where}.${name} is a data property`);
      conforms(value[name], member.type, `${where}.${name}`);
    }
  } else {
    const kinds = { string: 'string', boolean: 'boolean', number: 'number' };
    const keyword = ts.tokenToString(node.kind);
    assert.ok(keyword in kinds, `${where}: a type this test does not know: ${keyword}`);
    assert.equal(typeof value, kinds[keyword], where);
  }
}

/** Checks a drained record, `{ tag }` or `{ tag, inner }` as its kind's fields say. */
function isRecord(record, where) {
  const fields = declared.get('P2pEventFields').members.find((m) => m.name.text === record.tag);
  assert.ok(fields, `${where}: ${record.tag} is declared`);
  const bare = fields.type.kind === ts.SyntaxKind.UndefinedKeyword;
  assert.equal(Object.getPrototypeOf(record), Object.prototype, where);
  assert.deepEqual(Reflect.ownKeys(record), bare ? ['tag'] : ['tag', 'inner'], where);
  if (!bare) conforms(record.inner, fields.type, `${where} ${record.tag}`);
}

/** The declared return type of a method of `NodeEndpoint`. */
const returnOf = (name) =>
  source.statements
    .find(ts.isClassDeclaration)
    .members.find((member) => ts.isMethodDeclaration(member) && member.name.text === name).type;

test('records and query results have the declared shapes, over both transports', async (t) => {
  for (const listen of [['/ip4/127.0.0.1/tcp/0'], ['/ip4/127.0.0.1/udp/0/quic-v1']]) {
    const [a, b] = [startPeer(t, { listen }), startPeer(t, { listen })];
    const drained = [];
    for (const { endpoint } of [a, b]) {
      const drain = endpoint.drainEvents;
      endpoint.drainEvents = function (max) {
        const records = drain.call(this, max);
        drained.push(...records);
        return records;
      };
    }
    await a.connect(b);
    b.echo();
    const stream = await a.open(b);
    await stream.write('shapes');
    assert.equal(String(await stream.read(6)), 'shapes');
    stream.end();
    a.endpoint.ping(b.id);
    await a.next('PingRttMeasured');
    conforms(a.endpoint.openStream(b.id, '/test/echo/1.0.0'), returnOf('openStream'), 'opened');
    conforms(a.endpoint.connectionInfo(b.id), returnOf('connectionInfo'), 'connectionInfo');
    conforms(a.endpoint.peerInfo(b.id), returnOf('peerInfo'), 'peerInfo');
    conforms(a.endpoint.path(b.id), returnOf('path'), 'path');
    conforms(a.endpoint.knownPeers(), returnOf('knownPeers'), 'knownPeers');
    a.endpoint.disconnect(b.id);
    await Promise.all([a.next('ConnectionClosed'), b.next('ConnectionClosed')]);
    const tcp = listen[0].includes('/tcp/');
    if (tcp) {
      // A connection that never authenticates is left unfinished, with no peer to name. The
      // listener greets it once it has taken it on.
      const raw = net.connect(Number(b.addrs[0].split('/')[4]), '127.0.0.1');
      t.after(() => raw.destroy());
      await once(raw, 'data');
    }
    const [{ unfinished }] = await Promise.all([b.close(0), a.close()]);

    if (tcp) assert.ok(unfinished.some((each) => !('peerId' in each)));
    const tags = new Set(drained.map(({ tag }) => tag));
    for (const tag of ['PeerReady', 'IdentifyReceived', 'StreamData', 'ConnectionClosed']) {
      assert.ok(tags.has(tag), `${tag} was drained`);
    }
    drained.forEach((record, index) => isRecord(record, `${listen} record ${index}`));
  }
});

test('each of several endpoints answers for itself, called in any order', (t) => {
  const endpoints = [0, 1, 2].map(() => new NodeEndpoint(generateSecretKey(), options()));
  t.after(() => endpoints.forEach((endpoint) => endpoint.close(0)));
  const ids = endpoints.map((endpoint) => endpoint.peerId());
  assert.equal(new Set(ids).size, 3);
  for (const index of [0, 0, 2, 1, 2, 0, 1, 1]) {
    assert.equal(endpoints[index].peerId(), ids[index]);
    assert.equal(NodeEndpoint.prototype.peerId.call(endpoints[index]), ids[index]);
  }
});

test('drained records are stored into their array as any element is, through its setters', async (t) => {
  const endpoint = new NodeEndpoint(generateSecretKey(), options());
  t.after(() => endpoint.close(0));
  const rung = new Promise((resolve) => endpoint.start(resolve));
  endpoint.close(0);
  await rung;
  const stored = new Set();
  Object.defineProperty(Array.prototype, 0, {
    configurable: true,
    set(value) {
      stored.add(value);
      Object.defineProperty(this, 0, {
        value,
        writable: true,
        enumerable: true,
        configurable: true,
      });
    },
  });
  let records;
  try {
    records = endpoint.drainEvents(8);
  } finally {
    delete Array.prototype[0];
  }
  assert.equal(records[0].tag, 'EndpointClosed');
  assert.ok(stored.has(records[0]));
});
