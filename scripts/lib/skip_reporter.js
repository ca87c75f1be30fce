'use strict';
// A node:test reporter that writes a line of JSON, `{ name, reason }`, for each test that skipped.

const NO_REASON = 'skipped without a reason';

async function* skipReporter(source) {
  for await (const { type, data } of source) {
    if (type !== 'test:pass' || !data.skip) continue;
    const reason = typeof data.skip === 'string' ? data.skip : NO_REASON;
    yield `${JSON.stringify({ name: data.name, reason })}\n`;
  }
}

module.exports = skipReporter;
module.exports.NO_REASON = NO_REASON;
