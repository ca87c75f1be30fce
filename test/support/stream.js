'use strict';

/** One stream of a `Peer`. Receive credit is returned only for what the test reads. */
class Stream {
  /** Bytes that have arrived and were not read yet. */
  unread = 0;
  /** No more data will arrive. */
  ended = false;
  /** The stream or its connection is gone. */
  closed = false;
  #peer;
  #chunks = [];
  #blocked = false;
  #stopped = false;

  constructor(peer, connId, streamId) {
    this.#peer = peer;
    this.connId = BigInt(connId);
    this.streamId = BigInt(streamId);
  }

  /** The identifiers as a filter for `Peer.next`. */
  get ids() {
    return { connId: this.connId, streamId: this.streamId };
  }

  /** `sendStream` itself: whether the transport took every byte. */
  send(data) {
    const bytes = typeof data === 'string' ? Buffer.from(data) : data;
    const whole = this.#peer.endpoint.sendStream(this.connId, this.streamId, bytes);
    this.#blocked = !whole;
    return whole;
  }

  /** Sends, and waits until the transport has taken every byte. */
  async write(data) {
    if (!this.send(data)) await this.flushed();
  }

  /** Waits until the rest of the last `send` has been taken. */
  async flushed() {
    await this.#until('to take a write', () => !this.#blocked || this.#stopped || this.closed);
    if (this.#blocked) throw new Error(`stream ${this.streamId} ended with writes queued`);
  }

  end() {
    this.#peer.endpoint.closeStreamWrite(this.connId, this.streamId);
  }

  reset() {
    this.#peer.endpoint.resetStream(this.connId, this.streamId);
  }

  /** Resets the stream if it is still there. */
  discard() {
    try {
      this.reset();
    } catch {
      // Already gone.
    }
  }

  /** Exactly `length` bytes. */
  async read(length) {
    const parts = [];
    for (let missing = length; missing > 0; missing -= parts.at(-1).length) {
      const part = await this.#take(missing);
      if (!part) throw new Error(`stream ${this.streamId} ended ${missing} bytes early`);
      parts.push(part);
    }
    return Buffer.concat(parts);
  }

  /** Everything up to the end of the stream. */
  async readAll() {
    const parts = [];
    for await (const part of this) parts.push(part);
    return Buffer.concat(parts);
  }

  async *[Symbol.asyncIterator]() {
    for (let part; (part = await this.#take(Infinity));) yield part;
  }

  /** Called by the `Peer` with each record of this stream, and with the end of its connection. */
  notify({ tag, inner }) {
    if (tag === 'StreamData') {
      this.#chunks.push(inner.data);
      this.unread += inner.data.length;
    } else if (tag === 'StreamWriteAccepted') this.#blocked = false;
    else if (tag === 'StreamWriteStopped') this.#stopped = true;
    else if (tag === 'StreamRemoteWriteClosed') this.ended = true;
    else if (tag !== 'StreamReady') this.ended = this.closed = true;
  }

  #until(what, probe) {
    return this.#peer.until(`stream ${this.streamId} ${what}`, probe);
  }

  async #take(most) {
    await this.#until('to receive', () => this.#chunks.length > 0 || this.ended);
    let part = this.#chunks.shift();
    if (!part) return null;
    if (part.length > most) {
      this.#chunks.unshift(part.subarray(most));
      part = part.subarray(0, most);
    }
    this.unread -= part.length;
    try {
      this.#peer.endpoint.streamConsumed(this.connId, this.streamId, part.length);
    } catch (error) {
      if (error.code !== 'Stopped') throw error;
    }
    return part;
  }
}

module.exports = { Stream };
