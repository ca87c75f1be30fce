// Bytes, varints and protobuf fields, for the page.

export const utf8 = (text) => new TextEncoder().encode(text);
export const hex = (bytes) => Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');

export function concat(...parts) {
  const bytes = new Uint8Array(parts.reduce((total, part) => total + part.length, 0));
  parts.reduce((offset, part) => (bytes.set(part, offset), offset + part.length), 0);
  return bytes;
}

const varint = (value) => (value < 128 ? [value] : [(value & 127) | 128, ...varint(value >>> 7)]);

export const prefixed = (bytes) => concat(varint(bytes.length), bytes);
export const field = (number, bytes) => concat([(number << 3) | 2], prefixed(bytes));

/** The values of a message whose fields are all length-delimited, as lists by field number. */
export function fields(message) {
  const values = {};
  for (let at = 0; at < message.length;) {
    const number = message[at++] >> 3;
    let length = 0;
    for (let shift = 0, more = true; more; shift += 7) {
      length |= (message[at] & 127) << shift;
      more = message[at++] > 127;
    }
    (values[number] ??= []).push(message.subarray(at, (at += length)));
  }
  return values;
}

/** A bidirectional WebTransport stream that is read by exact lengths. */
export class Stream {
  #reader;
  #writer;
  #unread = new Uint8Array();

  constructor({ readable, writable }) {
    this.#reader = readable.getReader();
    this.#writer = writable.getWriter();
  }

  write = (bytes) => this.#writer.write(bytes);
  end = () => this.#writer.close();
  // Chromium's constructor takes no message before its options.
  stop = (streamErrorCode) => this.#reader.cancel(new WebTransportError({ streamErrorCode }));

  async read(length) {
    while (this.#unread.length < length) {
      const { value } = await this.#reader.read();
      if (!value) throw new Error('the stream ended early');
      this.#unread = concat(this.#unread, value);
    }
    const bytes = this.#unread.slice(0, length);
    this.#unread = this.#unread.subarray(length);
    return bytes;
  }

  /** The rest of the stream, as it comes. */
  async *[Symbol.asyncIterator]() {
    if (this.#unread.length > 0) yield await this.read(this.#unread.length);
    for (let next; !(next = await this.#reader.read()).done;) yield next.value;
  }
}
