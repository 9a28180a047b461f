// A browser that cannot start is started again, and fails its run, saying
// why, only once it could not in every try; it must not hang. run.js against
// browsers that cannot, each as it fails for real: a MiniBrowser that cannot
// open its display, whose driver then waits for ever; an X server, a driver
// or a browser that exits as soon as it is started, or never answers. Each
// start that fails once, as on a busy machine, goes through on the next
// try; one that starts, and fails a later start that a case asks for in
// every try, fails that case alone. And WebKit's runs, started together,
// each open a display of their own.
'use strict';

const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { after, test } = require('node:test');
const { miniBrowser, START_TRIES } = require('./browsers');

const RUN = path.join(__dirname, 'run.js');
const PAGE = process.env.ARITHDEMO_PAGE ??
  path.join(__dirname, '..', '..', 'build', 'web', 'page');
// Every try of a start that cannot go through, and well inside the 300 s
// that a hung WebDriver call used to take.
const WITHIN_MS = 90000;

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'arithdemo-start-'));
after(() => fs.rmSync(scratch, { recursive: true }));
// A program that says what MiniBrowser says with no display, and exits.
const CANNOT = path.join(scratch, 'cannot-start');
fs.writeFileSync(CANNOT, '#!/bin/sh\necho "cannot open display: :0" >&2\nexit 1\n',
  { mode: 0o755 });

// A stand-in for `real` that fails the starts numbered in `failing` (1 is
// the run's first) as CANNOT does, or, for `hang`, never answers, and
// otherwise is `real`.
function failingStarts(name, real, failing, how = 'fail') {
  const file = path.isAbsolute(name) ? name : path.join(scratch, name);
  const fails = how === 'hang' ? 'exec sleep 600'
    : 'echo "cannot open display: :0" >&2; exit 1';
  fs.writeFileSync(file, `#!/bin/sh
count=$(( $(cat "$0.count" 2>/dev/null || echo 0) + 1 ))
echo $count > "$0.count"
case " ${failing.join(' ')} " in *" $count "*) ${fails} ;; esac
exec "${real}" "$@"
`, { mode: 0o755 });
  fs.rmSync(`${file}.count`, { force: true });
  return file;
}

// The run's WebKitWebDriver, found on PATH, as a stand-in that never
// answers in its first start.
function hangingDriver() {
  const bin = fs.mkdtempSync(path.join(scratch, 'bin-'));
  const real = process.env.PATH.split(':').map((dir) => path.join(dir, 'WebKitWebDriver'))
    .find((file) => fs.existsSync(file));
  failingStarts(path.join(bin, 'WebKitWebDriver'), real, [1], 'hang');
  return `${bin}:${process.env.PATH}`;
}

// An X display number that no server has.
const NO_DISPLAY = `:${4000 + (process.pid % 1000)}`;
const EVERY_TRY = Array.from({ length: START_TRIES }, (_, i) => i + 1);
const tries = (reason) => new RegExp(`tried ${START_TRIES} times:\\n\\s*1\\. ${reason}`);

const STARTS = [
  { name: 'WebKit, whose X server cannot start', browser: 'webkit',
    env: { ARITHDEMO_XVFB: CANNOT },
    why: tries('Xvfb did not start: it exited \\(status 1\\); it said:\\s+cannot open display') },
  { name: 'WebKit, whose MiniBrowser cannot open its display', browser: 'webkit',
    env: { ARITHDEMO_MINIBROWSER: CANNOT, ARITHDEMO_START_TIMEOUT: '3' },
    why: tries('WebDriver POST /session: no answer within 3 s; they said:\\s+cannot open display') },
  { name: 'Chromium, which exits as it starts', browser: 'chromium',
    env: { ARITHDEMO_CHROMIUM: CANNOT },
    why: /tried \d+ times:\n\s*1\. .*cannot open display/s },
  { name: 'Firefox, which exits as it starts', browser: 'firefox',
    env: { ARITHDEMO_FIREFOX: CANNOT },
    why: /tried \d+ times:\n\s*1\. .*cannot open display/s },
];

function run(browser, env, cases = ['shows the four lines and waits'], within = WITHIN_MS) {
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
  test(`fails in the end, saying why: ${name}`, async () => {
    const started = Date.now();
    const { status, output } = await run(browser, env);
    const took = Date.now() - started;
    assert.ok(took < WITHIN_MS, `still running after ${took} ms:\n${output}`);
    assert.equal(status, 1, output);
    assert.match(output, /^FAILED: \w+ file: the browser did not start: /m);
    assert.match(output, why);
  });
}

// A start that fails once, as a busy machine's can, and then goes through:
// the run passes.
const ONCE = [
  { name: 'Chromium, which exits as it first starts', browser: 'chromium',
    env: () => ({ ARITHDEMO_CHROMIUM: failingStarts('chromium', 'chromium', [1]) }) },
  { name: 'Firefox, which exits as it first starts', browser: 'firefox',
    env: () => ({ ARITHDEMO_FIREFOX: failingStarts('firefox-once', 'firefox-esr', [1]) }) },
  { name: 'WebKit, whose MiniBrowser cannot open its display at first', browser: 'webkit',
    env: () => ({ ARITHDEMO_MINIBROWSER: failingStarts('minibrowser-once', miniBrowser(), [1]),
      ARITHDEMO_START_TIMEOUT: '10' }) },
  { name: 'WebKit, whose X server exits as it first starts', browser: 'webkit',
    env: () => ({ ARITHDEMO_XVFB: failingStarts('xvfb-once', 'Xvfb', [1]) }) },
  { name: 'WebKit, whose driver does not answer at first', browser: 'webkit',
    env: () => ({ PATH: hangingDriver(), ARITHDEMO_START_TIMEOUT: '5' }) },
];

for (const { name, browser, env } of ONCE) {
  test(`starts again, and passes: ${name}`, async () => {
    const { status, output } = await run(browser, env());
    assert.equal(status, 0, output);
    assert.match(output, /^1 passed, 0 failed, 0 skipped$/m, output);
  });
}

// A browser that starts as it should, but whose second start fails in
// every try, as MiniBrowser's did with three suites at once ("cannot open
// display"): the run's first browser starts, the case that asks for another
// scheme fails with that reason, and the case after it starts a browser
// afresh, rather than failing for the start that is over (a null session's
// URL, once).
const LATER_STARTS = [
  { browser: 'webkit',
    env: () => ({ ARITHDEMO_MINIBROWSER: failingStarts('minibrowser', miniBrowser(),
      EVERY_TRY.map((n) => n + 1)), ARITHDEMO_START_TIMEOUT: '10' }),
    why: tries('WebDriver POST /session: no answer within 10 s; they said:\\s+cannot open display') },
  { browser: 'firefox',
    env: () => ({ ARITHDEMO_FIREFOX: failingStarts('firefox', 'firefox-esr',
      EVERY_TRY.map((n) => n + 1)) }),
    why: /cannot open display/ },
];
// In the table's order: the dark scheme's case needs a browser of its own,
// and the one after it the first browser's scheme again.
const DARK = 'follows the system\'s dark scheme';
const LIGHT = 'its version and its licence';

for (const { browser, env, why } of LATER_STARTS) {
  test(`a later start that fails for good fails its own case alone: ${browser}`, async () => {
    const { status, output } = await run(browser, env(), [DARK, LIGHT]);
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

// MiniBrowser's display is the run's own, whatever DISPLAY names: runs
// started together, as parallel suites start them, each open one.
test('WebKit runs started together each open a display of their own', async () => {
  const runs = await Promise.all([1, 2, 3].map(() =>
    run('webkit', { DISPLAY: NO_DISPLAY })));
  for (const { status, output } of runs) {
    assert.equal(status, 0, output);
    assert.match(output, /^1 passed, 0 failed, 0 skipped$/m, output);
  }
});
