'use strict';

// The harness of the end-to-end tests. A typical test:
//
//   const [a, b] = await connectedPair(t, { listen: [TCP] });
//   b.echo();
//   const stream = await a.open(b);
//   await stream.write('hello');
//   assert.equal(String(await stream.read(5)), 'hello');
//   a.endpoint.ping(b.id);
//   const { rttMs } = await a.next('PingRttMeasured', { peerId: b.id });

module.exports = {
  ...require('./peer'),
  ...require('./child'),
  ...require('./relay'),
  ...require('./autonat'),
};
