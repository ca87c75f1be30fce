'use strict';

// The test runner of npm test: files that hang, and the line that counts the skipped tests.

const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const { once } = require('node:events');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { setTimeout: sleep } = require('node:timers/promises');
const { test } = require('node:test');

const { skipSummary, skipsInJunit } = require('../../scripts/lib/tests');

const LIB = path.join(__dirname, '..', '..', 'scripts', 'lib');

/**
 * Runs fixture files through the runner in a process group of their own, which ends with the
 * test. Gives the runner's exit status, its output and the skips that it returned.
 */
async function runFixtures(t, names, limitMs, extraEnv = {}) {
  const files = names.map((name) => path.join(__dirname, 'fixtures', name));
  const load = (file) => `require(${JSON.stringify(path.join(LIB, file))})`;
  const script = `${load('steps')}.main(() => {
    const skips = ${load('tests')}.runNodeTests(${JSON.stringify(files)}, { limitMs: ${limitMs} });
    console.log(JSON.stringify(skips));
  });`;
  // Without this the inner runner would take itself for a file of the outer one.
  const { NODE_TEST_CONTEXT: _, ...env } = { ...process.env, ...extraEnv };
  const child = spawn(process.execPath, ['-e', script], { env, detached: true });
  t.after(() => {
    try {
      process.kill(-child.pid, 'SIGKILL');
    } catch {
      // the whole group has ended
    }
  });
  let output = '';
  child.stdout.on('data', (text) => (output += text));
  child.stderr.on('data', (text) => (output += text));
  const [status] = await once(child, 'close');
  const last = output.trim().split('\n').at(-1);
  return { status, output, skips: status === 0 ? JSON.parse(last) : null };
}

/** Whether a process has ended, though perhaps not yet been reaped. */
function hasEnded(pid) {
  try {
    return fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].startsWith('Z');
  } catch {
    return true;
  }
}

test('a blocked file fails after its limit by name, and what it started ends', async (t) => {
  const pidFile = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'corvane-')), 'helper');
  t.after(() => fs.rmSync(path.dirname(pidFile), { recursive: true }));
  const { status, output } = await runFixtures(t, ['hangs.js', 'skips.js'], 2_000, {
    HELPER_PID_FILE: pidFile,
  });
  assert.equal(status, 1);
  assert.match(output, /^✖ \S*fixtures\/hangs\.js ran past its limit of 2 s, so it was ended$/m);
  assert.match(output, /failing tests:\n\ntest at \S*fixtures\/hangs\.js:/);
  assert.match(output, /✔ passes/);
  assert.match(output, /ℹ pass 1\nℹ fail 1\n/);

  // SIGKILL takes effect at the helper's next scheduling, which may come after the runner's end.
  const helper = Number(fs.readFileSync(pidFile, 'utf8'));
  for (let tries = 0; !hasEnded(helper) && tries < 100; tries++) await sleep(50);
  assert.ok(hasEnded(helper));
});

test('the runner returns each skipped test with its reason', async (t) => {
  const { status, skips } = await runFixtures(t, ['skips.js'], 30_000);
  assert.equal(status, 0);
  assert.deepEqual(skips, [
    { name: 'needs a tool', reason: 'needs a tool on PATH' },
    { name: 'also needs it', reason: 'needs a tool on PATH' },
    { name: 'skips itself', reason: 'found no device' },
    { name: 'skipped without a word', reason: 'skipped without a reason' },
  ]);
  assert.equal(
    skipSummary(skips),
    'Skipped 4 tests (see Set-up in CONTRIBUTING.md): needs a tool on PATH (2); ' +
      'found no device (1); skipped without a reason (1)',
  );
});

// Trimmed from what ctest 3.25 writes for GoogleTest's cases.
const junitCase = (name, status, output) =>
  `\t<testcase name="${name}" classname="${name}" time="0.02" status="${status}">\n` +
  (status === 'notrun' ? '\t\t<skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>\n' : '') +
  `\t\t<system-out>Running main() from gmock_main.cc\n[ RUN      ] ${name}\n${output}` +
  `[  PASSED  ] 0 tests.\n</system-out>\n\t</testcase>\n`;

test("ctest's report gives the skipped cases and the first line of their reasons", () => {
  const xml =
    '<?xml version="1.0" encoding="UTF-8"?>\n<testsuite name="(empty)"\n\ttests="4"\n\t>\n' +
    junitCase('core/Frames.Split', 'run', '[       OK ] Frames.Split (0 ms)\n') +
    junitCase(
      'crypto/X25519.Vectors',
      'notrun',
      './test/support/vectors.cpp:74: Skipped\nno test vectors in /a/&lt;b&gt; &amp; c\n' +
        'second line\n[  SKIPPED ] X25519.Vectors (0 ms)\n',
    ) +
    junitCase('tcp/Family.Six', 'notrun', 'x.cpp:9: Skipped\n\n[  SKIPPED ] Family.Six\n') +
    junitCase('tcp/Family.Four', 'failed', 'x.cpp:9: Failure\n') +
    '</testsuite>\n';
  assert.deepEqual(skipsInJunit(xml), [
    { name: 'crypto/X25519.Vectors', reason: 'no test vectors in /a/<b> & c' },
    { name: 'tcp/Family.Six', reason: 'skipped without a reason' },
  ]);
  assert.equal(skipSummary([]), 'No test skipped.');
});
