'use strict';

// Headless Chromium, showing a page from loopback that can import the modules in browser/.

const { once } = require('node:events');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const ROOT = path.resolve(__dirname, '..', '..');
const MODULE_PATH = /^\/(test\/support\/browser|node_modules\/@noble\/ciphers)\/\w+\.m?js$/;

const chromiumPath = (process.env.PATH ?? '')
  .split(path.delimiter)
  .map((folder) => path.join(folder, 'chromium'))
  .find((file) => fs.existsSync(file));

/** For a test's `skip` option: why it cannot run here, or false. Under CI nothing skips. */
const withoutBrowser = process.env.CI !== 'true' && !chromiumPath && 'needs chromium on PATH';

function respond({ url }, response) {
  if (MODULE_PATH.test(url)) {
    response.setHeader('content-type', 'text/javascript');
    fs.createReadStream(path.join(ROOT, url)).pipe(response);
  } else {
    response.setHeader('content-type', 'text/html');
    response.end(`<!doctype html><script type="module">
      import { connect } from '/test/support/browser/client.mjs';
      globalThis.connect = connect;
    </script>`);
  }
}

/** A page on which `connect` of browser/client.mjs is global. It lasts as long as the test `t`. */
async function openPage(t) {
  const server = http.createServer(respond).listen(0, '127.0.0.1');
  t.after(() => server.close());
  await once(server, 'listening');

  const browser = await require('playwright-core').chromium.launch({
    executablePath: chromiumPath ?? 'chromium',
    // No name resolves, so the browser can reach nothing but loopback.
    args: ['--no-proxy-server', '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1'],
  });
  t.after(() => browser.close());
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  return page;
}

module.exports = { openPage, withoutBrowser };
