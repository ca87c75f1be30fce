'use strict';

const { createHash } = require('node:crypto');

/** Random choices that follow from a seed. */
class Dice {
  #seed;
  #draws = 0;

  constructor(seed) {
    this.#seed = seed;
  }

  bytes(length) {
    const hash = createHash('shake128', { outputLength: length });
    return hash.update(`${this.#seed}/${this.#draws++}`).digest();
  }

  below(limit) {
    return this.bytes(4).readUInt32LE() % limit;
  }

  oneIn(count) {
    return this.below(count) === 0;
  }

  /** One of `choices`, or undefined if there are none. */
  pick(choices) {
    return choices[this.below(choices.length)];
  }

  /** A size below 2 ** `bits`, with every magnitude as likely as any other. */
  size(bits) {
    return this.below(2 ** this.below(bits + 1));
  }
}

module.exports = { Dice };
