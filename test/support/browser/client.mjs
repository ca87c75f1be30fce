// The least that a page needs to be a peer: a session, Noise, multistream-select and identify.

import { generateIdentity, handshake } from './noise.mjs';
import { Stream, concat, field, hex, prefixed, utf8 } from './wire.mjs';

const MULTISTREAM = '/multistream/1.0.0';
const IDENTIFY = '/ipfs/id/1.0.0';
const BASE58 = '123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz';

/** For an Ed25519 key, whose multihash begins with exactly one zero. */
function peerIdOf(publicKey) {
  let text = '';
  for (let rest = BigInt(`0x${hex(prefixed(publicKey))}`); rest > 0n; rest /= 58n) {
    text = BASE58[rest % 58n] + text;
  }
  return `1${text}`;
}

function fromBase64Url(text) {
  const binary = atob(text.replaceAll('-', '+').replaceAll('_', '/'));
  return Uint8Array.from(binary, (character) => character.charCodeAt(0));
}

const line = (text) => prefixed(utf8(`${text}\n`));

async function readLine(stream) {
  const [length] = await stream.read(1);
  return new TextDecoder().decode(await stream.read(length)).trimEnd();
}

class Client {
  /** `handlers` maps protocol identifiers to functions that take an inbound stream. */
  constructor(session, identity, handlers) {
    this.session = session;
    this.id = peerIdOf(identity.publicKey);
    const identify = async (stream) => {
      const protocols = Object.keys(handlers).map((protocol) => field(3, utf8(protocol)));
      const agent = field(6, utf8('browser'));
      await stream.write(prefixed(concat(field(1, identity.publicKey), ...protocols, agent)));
      await stream.end();
    };
    this.#serve({ ...handlers, [IDENTIFY]: identify }).catch(() => {}); // ends with the session
  }

  async open(protocol) {
    const stream = new Stream(await this.session.createBidirectionalStream());
    await stream.write(concat(line(MULTISTREAM), line(protocol)));
    await readLine(stream);
    if ((await readLine(stream)) !== protocol) throw new Error(`${protocol} was refused`);
    return stream;
  }

  async #serve(handlers) {
    const accept = async (stream) => {
      await stream.write(line(await readLine(stream)));
      const protocol = await readLine(stream);
      await stream.write(line(protocol in handlers ? protocol : 'na'));
      await handlers[protocol]?.(stream);
    };
    for await (const incoming of this.session.incomingBidirectionalStreams) {
      accept(new Stream(incoming)).catch(() => {}); // the endpoint's side of the test will tell
    }
  }
}

/** Dials a listen address, and checks that the peer and the certificates are the ones it names. */
export async function connect(address, handlers = {}) {
  const [, host, port, peerId] = /^\/ip4\/(.+?)\/udp\/(\d+)\/.*\/p2p\/(\w+)$/.exec(address);
  const certhashes = Array.from(address.matchAll(/\/certhash\/u([^/]+)/g), ([, text]) =>
    fromBase64Url(text),
  );
  const url = `https://${host}:${port}/.well-known/libp2p-webtransport?type=noise`;
  const session = new WebTransport(url, {
    serverCertificateHashes: certhashes.map((hash) => ({
      algorithm: 'sha-256',
      value: hash.slice(2),
    })),
  });
  await session.ready;

  const identity = await generateIdentity();
  const stream = new Stream(await session.createBidirectionalStream());
  const responder = await handshake(stream, identity);
  await stream.end();
  if (peerIdOf(responder.publicKey) !== peerId) throw new Error('reached another peer');
  const vouched = responder.certhashes.map(hex);
  if (!certhashes.every((hash) => vouched.includes(hex(hash)))) {
    throw new Error('the peer does not vouch for the certificates');
  }
  return new Client(session, identity, handlers);
}
