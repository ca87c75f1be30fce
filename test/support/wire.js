'use strict';

// Just enough protobuf, framing and address coding for the fixtures that play a server. It shares
// nothing with the endpoint's own codecs, so the two check each other.

const BASE58 = '123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz';

function varint(value) {
  const bytes = [];
  for (; value >= 128; value = Math.floor(value / 128)) bytes.push(128 + (value % 128));
  return Buffer.from([...bytes, value]);
}

/** A message from `{ fieldNumber: number | Buffer | message }`. */
function encode(fields) {
  return Buffer.concat(
    Object.entries(fields).flatMap(([number, value]) => {
      if (typeof value === 'number') return [varint(number * 8), varint(value)];
      const bytes = Buffer.isBuffer(value) ? value : encode(value);
      return [varint(number * 8 + 2), varint(bytes.length), bytes];
    }),
  );
}

/** `{ fieldNumber: [number | Buffer, ...] }` for a message of varints and byte strings. */
function decode(bytes) {
  let at = 0;
  const readVarint = () => {
    const byte = bytes.readUInt8(at++);
    return byte < 128 ? byte : byte - 128 + 128 * readVarint();
  };
  const readBytes = (length) => bytes.subarray(at, (at += length));
  const fields = {};
  while (at < bytes.length) {
    const tag = readVarint();
    (fields[tag >> 3] ??= []).push(tag % 8 === 0 ? readVarint() : readBytes(readVarint()));
  }
  return fields;
}

/** The message behind its length. */
function frame(fields) {
  const message = encode(fields);
  return Buffer.concat([varint(message.length), message]);
}

/** Reads and decodes exactly one frame of a `Stream`. */
async function readFrame(stream) {
  const readVarint = async () => {
    const [byte] = await stream.read(1);
    return byte < 128 ? byte : byte - 128 + 128 * (await readVarint());
  };
  return decode(await stream.read(await readVarint()));
}

/** The binary form of a peer identifier. */
function peerIdBytes(text) {
  const value = [...text].reduce((sum, digit) => sum * 58n + BigInt(BASE58.indexOf(digit)), 0n);
  const hex = value.toString(16);
  const zeros = '00'.repeat(text.match(/^1*/)[0].length);
  return Buffer.from(zeros + '0'.repeat(hex.length % 2) + hex, 'hex');
}

/** The text form of a binary IPv4 TCP or QUIC address. */
function addressText(bytes) {
  const host = `/ip4/${bytes.subarray(1, 5).join('.')}`;
  const isTcp = bytes[5] === 6;
  return isTcp
    ? `${host}/tcp/${bytes.readUInt16BE(6)}`
    : `${host}/udp/${bytes.readUInt16BE(7)}/quic-v1`;
}

module.exports = { addressText, decode, frame, peerIdBytes, readFrame };
