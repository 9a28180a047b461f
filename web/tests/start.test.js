// A browser that cannot start must fail its run at once, saying why, not
// hang: run.js against browsers that cannot, each as it fails for real (a
// MiniBrowser with no display to open, whose driver then waits for ever; a
// browser that exits as soon as it is started).
'use strict';

const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { after, test } = require('node:test');

const RUN = path.join(__dirname, 'run.js');
const PAGE = process.env.ARITHDEMO_PAGE ??
  path.join(__dirname, '..', '..', 'build', 'web', 'page');
// Well inside the 300 s that a hung WebDriver call used to take.
const WITHIN_MS = 20000;

// A browser that says what MiniBrowser says with no display, and exits.
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'arithdemo-start-'));
after(() => fs.rmSync(scratch, { recursive: true }));
const CANNOT = path.join(scratch, 'cannot-start');
fs.writeFileSync(CANNOT, '#!/bin/sh\necho "cannot open display: :0" >&2\nexit 1\n',
  { mode: 0o755 });

// An X display number that no server has.
const NO_DISPLAY = `:${4000 + (process.pid % 1000)}`;

const STARTS = [
  { name: 'WebKit, with a display that no X server has', browser: 'webkit',
    env: { DISPLAY: NO_DISPLAY, WAYLAND_DISPLAY: '' },
    why: /MiniBrowser cannot start: no X server has the display DISPLAY=:\d+/ },
  { name: 'WebKit, with no display at all', browser: 'webkit',
    env: { DISPLAY: '', WAYLAND_DISPLAY: '' },
    why: /MiniBrowser cannot start: no display: DISPLAY is not set/ },
  // The display is there (ctest runs this under xvfb-run -a), but the
  // browser cannot open it: the session's request is what must give up.
  { name: 'WebKit, whose MiniBrowser cannot open its display', browser: 'webkit',
    env: { ARITHDEMO_MINIBROWSER: CANNOT, ARITHDEMO_START_TIMEOUT: '3' },
    why: /MiniBrowser did not start: WebDriver POST \/session: no answer within 3 s; they said:\s+cannot open display/ },
  { name: 'Chromium, which exits as it starts', browser: 'chromium',
    env: { ARITHDEMO_CHROMIUM: CANNOT },
    why: /the browser did not start: .*cannot open display/s },
  { name: 'Firefox, which exits as it starts', browser: 'firefox',
    env: { ARITHDEMO_FIREFOX: CANNOT },
    why: /the browser did not start: .*cannot open display/s },
];

function run(browser, env) {
  return new Promise((resolve) => {
    const child = spawn(process.execPath, [RUN, '--browser', browser,
      '--origin', 'file', '--page', PAGE, '--case', 'shows the four lines'],
    // In a process group of its own, so that one that hangs goes with the
    // driver and browser it started.
    { env: { ...process.env, ...env }, stdio: ['ignore', 'pipe', 'pipe'],
      detached: true });
    let output = '';
    child.stdout.on('data', (data) => { output += data; });
    child.stderr.on('data', (data) => { output += data; });
    const timer = setTimeout(() => process.kill(-child.pid, 'SIGKILL'), WITHIN_MS);
    child.on('close', (status) => {
      clearTimeout(timer);
      resolve({ status, output });
    });
  });
}

for (const { name, browser, env, why } of STARTS) {
  test(`fails at once, saying why: ${name}`, async () => {
    const started = Date.now();
    const { status, output } = await run(browser, env);
    const took = Date.now() - started;
    assert.ok(took < WITHIN_MS, `still running after ${took} ms:\n${output}`);
    assert.equal(status, 1, output);
    assert.match(output, /^FAILED: \w+ file: the browser did not start: /m);
    assert.match(output, why);
  });
}
