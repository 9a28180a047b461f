// A browser that cannot start must fail its run at once, saying why, not
// hang: run.js against browsers that cannot, each as it fails for real (a
// MiniBrowser with no display to open, whose driver then waits for ever; a
// browser that exits as soon as it is started). One that starts, and fails
// a later start that a case asks for, fails that case alone.
'use strict';

const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { after, test } = require('node:test');
const { miniBrowser } = require('./browsers');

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

function run(browser, env, cases = ['shows the four lines'], within = WITHIN_MS) {
  return new Promise((resolve) => {
    const child = spawn(process.execPath, [RUN, '--browser', browser,
      '--origin', 'file', '--page', PAGE, ...cases.flatMap((c) => ['--case', c])],
    // In a process group of its own, so that one that hangs goes with the
    // driver and browser it started.
    { env: { ...process.env, ...env }, stdio: ['ignore', 'pipe', 'pipe'],
      detached: true });
    let output = '';
    child.stdout.on('data', (data) => { output += data; });
    child.stderr.on('data', (data) => { output += data; });
    const timer = setTimeout(() => process.kill(-child.pid, 'SIGKILL'), within);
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

// A browser that starts as it should, but whose second start fails as
// MiniBrowser's did with three suites at once ("cannot open display"): the
// run's first browser starts, the case that asks for another scheme fails
// with that reason, and the case after it starts a browser afresh, rather
// than failing for the start that is over (a null session's URL, once).
function failingSecondStart(name, real) {
  const file = path.join(scratch, name);
  fs.writeFileSync(file, `#!/bin/sh
count=$(( $(cat "$0.count" 2>/dev/null || echo 0) + 1 ))
echo $count > "$0.count"
if [ $count -eq 2 ]; then echo "cannot open display: :0" >&2; exit 1; fi
exec "${real}" "$@"
`, { mode: 0o755 });
  return file;
}

const LATER_STARTS = [
  { browser: 'webkit',
    env: () => ({ ARITHDEMO_MINIBROWSER: failingSecondStart('minibrowser', miniBrowser()),
      ARITHDEMO_START_TIMEOUT: '10' }),
    why: /MiniBrowser did not start: WebDriver POST \/session: no answer within 10 s; they said:\s+cannot open display/ },
  { browser: 'firefox',
    env: () => ({ ARITHDEMO_FIREFOX: failingSecondStart('firefox', 'firefox-esr') }),
    why: /cannot open display/ },
];
// In the table's order: the dark scheme's case needs a browser of its own,
// and the one after it the first browser's scheme again.
const DARK = 'follows the system\'s dark scheme';
const LIGHT = 'its version and its licence';

for (const { browser, env, why } of LATER_STARTS) {
  test(`a later start that fails fails its own case alone: ${browser}`, async () => {
    const { status, output } = await run(browser, env(), [DARK, LIGHT], 90000);
    assert.equal(status, 1, output);
    const failed = output.match(/^FAILED: .*$/gm) ?? [];
    assert.equal(failed.length, 1, output);
    assert.ok(failed[0].includes(DARK), output);
    const reason = output.slice(output.indexOf(failed[0])).split(/\n(?!  )/)[0];
    assert.match(reason, why, output);
    assert.match(output, new RegExp(`^ok: ${browser} file: .*${LIGHT}`, 'm'), output);
    assert.match(output, /^1 passed, 1 failed, 0 skipped$/m, output);
  });
}
