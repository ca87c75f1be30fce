// The initiator of the libp2p Noise handshake, on WebCrypto. It shares no code with the add-on.

import { chacha20poly1305 } from '/node_modules/@noble/ciphers/chacha.js';
import { concat, field, fields, utf8 } from './wire.mjs';

const { subtle } = crypto;
const ED25519_KEY_HEADER = [0x08, 0x01, 0x12, 0x20];
const signedText = (staticKey) => concat(utf8('noise-libp2p-static-key:'), staticKey);

const sha256 = async (bytes) => new Uint8Array(await subtle.digest('SHA-256', bytes));

async function generate(name, usages) {
  const { privateKey, publicKey } = await subtle.generateKey(name, false, usages);
  return { privateKey, publicKey: new Uint8Array(await subtle.exportKey('raw', publicKey)) };
}

/** A fresh Ed25519 identity; `publicKey` is its protobuf encoding. */
export async function generateIdentity() {
  const { privateKey, publicKey } = await generate('Ed25519', ['sign', 'verify']);
  return { privateKey, publicKey: concat(ED25519_KEY_HEADER, publicKey) };
}

class SymmetricState {
  hash = utf8('Noise_XX_25519_ChaChaPoly_SHA256');
  #chainingKey = this.hash;
  #key;
  #nonce;

  async mixHash(bytes) {
    this.hash = await sha256(concat(this.hash, bytes));
  }

  async mixSharedSecret({ privateKey }, remoteKey) {
    const remote = await subtle.importKey('raw', remoteKey, 'X25519', true, []);
    const secret = await subtle.deriveBits({ name: 'X25519', public: remote }, privateKey, 256);
    const material = await subtle.importKey('raw', secret, 'HKDF', false, ['deriveBits']);
    const hkdf = { name: 'HKDF', hash: 'SHA-256', salt: this.#chainingKey, info: utf8('') };
    const keys = new Uint8Array(await subtle.deriveBits(hkdf, material, 512));
    [this.#chainingKey, this.#key, this.#nonce] = [keys.slice(0, 32), keys.slice(32), 0];
  }

  async encrypt(plaintext) {
    const ciphertext = this.#cipher().encrypt(plaintext);
    await this.mixHash(ciphertext);
    return ciphertext;
  }

  async decrypt(ciphertext) {
    const plaintext = this.#cipher().decrypt(ciphertext);
    await this.mixHash(ciphertext);
    return plaintext;
  }

  #cipher() {
    const nonce = new Uint8Array(12);
    nonce[4] = this.#nonce++;
    return chacha20poly1305(this.#key, nonce, this.hash);
  }
}

async function verifyResponder(payload, staticKey) {
  const { 1: keys, 2: signatures, 4: extensions } = fields(payload);
  const key = await subtle.importKey('raw', keys[0].subarray(4), 'Ed25519', true, ['verify']);
  if (!(await subtle.verify('Ed25519', key, signatures[0], signedText(staticKey)))) {
    throw new Error("the responder's signature is wrong");
  }
  return { publicKey: keys[0], certhashes: fields(extensions[0])[1] };
}

/** Gives the responder's encoded `publicKey` and the `certhashes` that it vouches for. */
export async function handshake(stream, identity) {
  const send = (message) =>
    stream.write(concat([message.length >> 8, message.length & 255], message));
  const ephemeral = await generate('X25519', ['deriveBits']);
  const local = await generate('X25519', ['deriveBits']);
  const state = new SymmetricState();
  await state.mixHash([]); // the prologue

  // -> e
  await state.mixHash(ephemeral.publicKey);
  await state.mixHash([]);
  await send(ephemeral.publicKey);

  // <- e, ee, s, es
  const [high, low] = await stream.read(2);
  const reply = await stream.read((high << 8) | low);
  const remoteEphemeral = reply.slice(0, 32);
  await state.mixHash(remoteEphemeral);
  await state.mixSharedSecret(ephemeral, remoteEphemeral);
  const remoteStatic = await state.decrypt(reply.slice(32, 80));
  await state.mixSharedSecret(ephemeral, remoteStatic);
  const responder = await verifyResponder(await state.decrypt(reply.slice(80)), remoteStatic);

  // -> s, se
  const sealedKey = await state.encrypt(local.publicKey);
  await state.mixSharedSecret(local, remoteEphemeral);
  const signature = await subtle.sign('Ed25519', identity.privateKey, signedText(local.publicKey));
  const payload = concat(field(1, identity.publicKey), field(2, new Uint8Array(signature)));
  await send(concat(sealedKey, await state.encrypt(payload)));
  return responder;
}
