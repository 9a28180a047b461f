// The three engines, driven as a person uses the page: keys pressed, text
// pasted, buttons clicked, and what the page shows read back. Chromium and
// Firefox go through Playwright (Firefox over WebDriver BiDi, since Debian
// has no geckodriver); WebKitGTK through its own WebDriver, in classic HTTP,
// which is all that Debian's WebKitWebDriver speaks.
'use strict';

const { spawn, execFileSync } = require('node:child_process');
const { randomBytes } = require('node:crypto');
const { existsSync, mkdtempSync, rmSync, writeFileSync } = require('node:fs');
const net = require('node:net');
const { tmpdir } = require('node:os');
const path = require('node:path');

// How long a browser may take to start, and a WebDriver call to answer: one
// that cannot start (a MiniBrowser that cannot open its window, say) must
// fail its run, saying why, not after the 300 s that fetch() waits by
// itself. ARITHDEMO_START_TIMEOUT (seconds) shortens it for the test of that.
const START_TIMEOUT_MS = 1000 * Number(process.env.ARITHDEMO_START_TIMEOUT || 30);
// A script's own too: WebDriver gives one 30 s unless the session says
// otherwise, and axe-core on two busy cores takes longer.
const CALL_TIMEOUT_MS = 120000;
// A start on a busy machine can miss its time, or its driver or display can
// fail to come up, once and not again: a browser is started afresh this
// many times before the case that needed it fails.
const START_TRIES = 3;

// `attempt` until it goes through, `undo` after each one that did not; the
// error of a start that never went through names each try's reason.
async function tried(attempt, undo) {
  const reasons = [];
  for (;;) {
    try {
      return await attempt();
    } catch (error) {
      reasons.push(String(error.message ?? error));
      await undo();
      if (reasons.length === START_TRIES) {
        throw new Error(`tried ${START_TRIES} times:\n${reasons.map((reason, i) =>
          `${i + 1}. ${reason}`).join('\n')}`);
      }
    }
  }
}

function onPath(...names) {
  for (const name of names) {
    try {
      return execFileSync('sh', ['-c', 'command -v "$1"', 'sh', name],
        { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  return null;
}

// What each engine cannot report, named on the cases that need it.
const LIMITS = {
  chromium: [],
  // Firefox has no touch screen to emulate (Playwright's isMobile), lets
  // no test read the clipboard back, and over BiDi lays a page out for the
  // screen whatever media is asked for (emulateMedia is let pass).
  firefox: ['touch', 'clipboard', 'print'],
  // Classic WebDriver has no console, no script before the page's own, no
  // touch screen, no clipboard to read and no print media to emulate. The
  // dark scheme is MiniBrowser's --dark-mode, and a width is its window's,
  // which GTK keeps above 320 px (see CannotGive).
  // MiniBrowser's languages are those of its environment as it starts,
  // which the driver, started once for the run, cannot set per case.
  // And it has no JSPI, so its load reads the Asyncify build as well as
  // the page that holds the JSPI one, beyond the 110 KiB that a load's rows
  // hold a JSPI engine to (docs/web.md gives WebKit's bytes). Its SVG text
  // gives each character's extent (getExtentOfChar) in an order of its own,
  // not where it draws the glyph, so a drawing's glyphs cannot be measured
  // there.
  webkit: ['console', 'initScript', 'touch', 'clipboard', 'print', 'locale', 'jspi', 'svgGlyphs'],
};

// What a driver finds it cannot give only once it tries: the case that
// asked is skipped, with the reason.
class CannotGive extends Error {}

// Playwright cannot emulate the colour scheme of Firefox over BiDi, nor
// turn its scripting off, but Firefox takes both from preferences given at
// launch: one browser for each scheme, and one without scripting, launched
// when a case first asks for it.
const FIREFOX_SCHEME = { light: 1, dark: 0 };

// A paste as the browser delivers one, to whatever has the focus. WebKit's
// driver has no clipboard to paste from; its paste events carry the data.
function pasteIntoFocus(text) {
  const data = new DataTransfer();
  data.setData('text/plain', text);
  document.activeElement.dispatchEvent(new ClipboardEvent('paste',
    { clipboardData: data, bubbles: true, cancelable: true }));
}

// What a click names: an element's id, or a CSS selector.
const selector = (target) => (/^[\w-]+$/.test(target) ? `#${target}` : target);

class PlaywrightDriver {
  constructor(kind, launchOptions) {
    this.kind = kind;
    this.limits = LIMITS[kind];
    this.launchOptions = launchOptions;
  }

  async start() {
    this.playwright = require('playwright-core');
    this.browsers = {};
    await this.browserFor('light', true);
  }

  async browserFor(scheme, scripting) {
    const key = `${scheme}${scripting ? '' : ' without scripting'}`;
    if (!this.browsers[key]) {
      const options = { timeout: START_TIMEOUT_MS, ...this.launchOptions };
      if (this.kind === 'firefox') {
        options.firefoxUserPrefs = { ...options.firefoxUserPrefs,
          'layout.css.prefers-color-scheme.content-override':
            FIREFOX_SCHEME[scheme],
          ...(scripting ? {} : { 'javascript.enabled': false }) };
      }
      this.browsers[key] = await tried(() => this.playwright[this.kind].launch(options),
        () => {});
    }
    return this.browsers[key];
  }

  async open(url, { initScript, viewport, colorScheme, touch,
    deviceScaleFactor, scripting, locale } = {}) {
    await this.closePage();
    const scheme = colorScheme ?? 'light';
    const firefox = this.kind === 'firefox';
    const browser = await this.browserFor(firefox ? scheme : 'light',
      !firefox || scripting !== false);
    this.context = await browser.newContext({
      viewport: viewport ?? { width: 1024, height: 768 },
      colorScheme: scheme,
      deviceScaleFactor,
      javaScriptEnabled: scripting !== false,
      // The browser's languages: navigator.languages and Accept-Language.
      ...(locale ? { locale } : {}),
      ...(touch ? { hasTouch: true, isMobile: true } : {}),
    });
    if (this.kind === 'chromium') {
      await this.context.grantPermissions(['clipboard-read', 'clipboard-write']);
    }
    this.page = await this.context.newPage();
    this.seenProblems = [];
    this.seenRequests = [];
    this.page.on('pageerror', (error) => {
      this.seenProblems.push(`page error: ${error.message}`);
    });
    this.page.on('console', (message) => {
      if (message.type() === 'error' || message.type() === 'warning') {
        this.seenProblems.push(`console ${message.type()}: ${message.text()}`);
      }
    });
    this.page.on('request', (request) => {
      this.seenRequests.push(request.url());
    });
    if (initScript) await this.page.addInitScript(initScript);
    await this.page.goto(url);
  }

  async press(key) {
    await this.page.keyboard.press(key);
  }

  async type(text) {
    await this.page.keyboard.type(text);
  }

  async click(target) {
    await this.page.click(selector(target));
  }

  // Through the clipboard and Ctrl-V, as a person pastes.
  async paste(text) {
    await this.page.evaluate((t) => navigator.clipboard.writeText(t), text);
    await this.page.keyboard.press('Control+V');
  }

  // Runs `fn` in the page, with `arg`, and gives back what it returns.
  async run(fn, arg) {
    return this.page.evaluate(fn, arg);
  }

  // The page laid out for `type`, print or screen.
  async media(type) {
    await this.page.emulateMedia({ media: type });
  }

  // The page printed on A4 paper, as a PDF (Chromium alone prints one).
  async pdf() {
    return this.page.pdf({ format: 'A4' });
  }

  // What the page copied, read back from the clipboard.
  async clipboard() {
    return this.page.evaluate(() => navigator.clipboard.readText());
  }

  // A script of the tests' own, run as the page's code is, whatever the
  // page's Content-Security-Policy says of scripts from elsewhere.
  async inject(source) {
    await this.page.evaluate(source);
  }

  async screenshot(file, options = {}) {
    await this.page.screenshot({ path: file, ...options });
  }

  problems() {
    return this.seenProblems;
  }

  requests() {
    return this.seenRequests;
  }

  async closePage() {
    if (this.context) await this.context.close();
    this.context = null;
  }

  async blank() {
    await this.closePage();
  }

  async stop() {
    await this.closePage();
    for (const browser of Object.values(this.browsers ?? {})) {
      await browser.close();
    }
  }
}

// The keys that WebDriver names by code point.
const WEBDRIVER_KEYS = {
  Enter: '\uE007',
  Backspace: '\uE003',
  Tab: '\uE004',
  Shift: '\uE008',
  ArrowLeft: '\uE012',
  ArrowRight: '\uE014',
  Home: '\uE011',
  End: '\uE010',
  Control: '\uE009',
};

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

const running = (child) => child.exitCode === null && child.signalCode === null;

// MiniBrowser has no headless mode: it opens its window on an X display of
// the run's own, an Xvfb started for it, with a key of its own (a cookie in
// an authority file that only this run reads). The server picks its display
// number itself (-displayfd), the first that no other server holds, as it
// takes it: xvfb-run -a picks one before its server starts, so two runs at
// once could pick the same, and the one left without a server of its own
// then found "cannot open display".
function startDisplay(xvfb) {
  const folder = mkdtempSync(path.join(tmpdir(), 'arithdemo-display-'));
  const authority = path.join(folder, 'Xauthority');
  // One entry, for any address and any display: the number is the server's
  // to choose. Each field of it is its length (16 bits, big-endian), then it.
  const field = (bytes) => Buffer.concat([Buffer.from([bytes.length >> 8,
    bytes.length & 255]), bytes]);
  const FAMILY_WILD = Buffer.from([0xff, 0xff]);
  writeFileSync(authority, Buffer.concat([FAMILY_WILD, field(Buffer.alloc(0)),
    field(Buffer.alloc(0)), field(Buffer.from('MIT-MAGIC-COOKIE-1')),
    field(randomBytes(16))]), { mode: 0o600 });
  const server = spawn(xvfb, ['-displayfd', '3', '-auth', authority, '-nolisten', 'tcp',
    '-screen', '0', '1280x1024x24'], { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let said = '';
  let settled = false;
  const stop = () => {
    process.removeListener('exit', stop);
    server.kill();
    rmSync(folder, { recursive: true, force: true });
  };
  process.on('exit', stop);
  return new Promise((resolve, reject) => {
    let number = '';
    let timer = null;
    const fail = (why) => {
      if (settled) return;
      settled = true;
      clearTimeout(timer);
      stop();
      const text = said.trim().split('\n').slice(-3).join('\n  ');
      reject(new Error(`Xvfb did not start: ${why}${text ? `; it said:\n  ${text}` : ''}`));
    };
    timer = setTimeout(() => fail(`no display within ${START_TIMEOUT_MS / 1000} s`),
      START_TIMEOUT_MS);
    server.stderr.on('data', (data) => { said += data; });
    server.on('error', (error) => fail(error.message));
    server.on('close', (code, signal) => fail(`it exited (${signal ?? `status ${code}`})`));
    server.stdio[3].on('data', (data) => {
      number += data;
      if (settled || !/^\d+\n/.test(number)) return;
      settled = true;
      clearTimeout(timer);
      const env = { ...process.env, DISPLAY: `:${number.trim()}`, XAUTHORITY: authority,
        GDK_BACKEND: 'x11' };
      delete env.WAYLAND_DISPLAY;
      resolve({ env, there: () => running(server), stop });
    });
  });
}

class WebKitDriver {
  constructor(miniBrowser, xvfb) {
    this.kind = 'webkit';
    this.limits = LIMITS.webkit;
    this.miniBrowser = miniBrowser;
    this.xvfb = xvfb;
    this.stderr = [];
  }

  async call(method, path, body, timeout = CALL_TIMEOUT_MS) {
    let response;
    try {
      response = await fetch(`${this.base}${path}`, {
        method,
        headers: { 'content-type': 'application/json; charset=utf-8' },
        body: body === undefined ? undefined : JSON.stringify(body),
        signal: AbortSignal.timeout(timeout),
      });
    } catch (error) {
      if (error.name !== 'TimeoutError') throw error;
      throw new Error(`WebDriver ${method} ${path}: no answer within ` +
        `${timeout / 1000} s${this.said()}`);
    }
    const reply = await response.json();
    if (!response.ok) {
      throw new Error(`WebDriver ${method} ${path}: ${JSON.stringify(reply)}`);
    }
    return reply.value;
  }

  // What the driver and the browsers it started last wrote to standard
  // error, passed on as it comes and kept to say why a start failed.
  said() {
    const text = this.stderr.join('').trim().split('\n').slice(-5).join('\n  ');
    return text ? `; they said:\n  ${text}` : '';
  }

  async start() {
    await this.startSession({ scheme: 'light', scripting: true });
  }

  // The display and the driver, each started again if it is not there.
  async startDriver() {
    if (this.driver && running(this.driver) && this.display.there()) return;
    this.stopDriver();
    if (!this.display || !this.display.there()) {
      if (this.display) this.display.stop();
      this.display = null;
      this.display = await startDisplay(this.xvfb);
    }
    const port = await freePort();
    this.base = `http://127.0.0.1:${port}`;
    this.driver = spawn('WebKitWebDriver', [`--port=${port}`],
      { stdio: ['ignore', 'ignore', 'pipe'], env: this.display.env });
    const driver = this.driver;
    process.once('exit', () => driver.kill());
    this.driver.stderr.on('data', (data) => {
      process.stderr.write(data);
      this.stderr.push(data.toString());
    });
    const deadline = Date.now() + START_TIMEOUT_MS;
    for (;;) {
      try {
        await this.call('GET', '/status', undefined, 1000);
        return;
      } catch (error) {
        if (Date.now() > deadline || !running(this.driver)) {
          throw new Error(`WebKitWebDriver did not answer: ${error.message}${this.said()}`);
        }
        await new Promise((resolve) => { setTimeout(resolve, 100); });
      }
    }
  }

  stopDriver() {
    if (this.driver) this.driver.kill();
    this.driver = null;
  }

  // One MiniBrowser at a time, in the scheme the case asks for, with or
  // without scripting. The driver waits for ever on a MiniBrowser that
  // could not open its window; the session's request gives up, and the
  // start is tried afresh, with a new driver. The last session is gone
  // before the new one is asked for, so that a start that fails for good
  // fails its own case alone, and the next case starts afresh.
  async startSession({ scheme, scripting }) {
    const last = this.session;
    this.session = null;
    this.options = null;
    if (last) await this.call('DELETE', last).catch(() => this.stopDriver());
    let session;
    try {
      session = await tried(async () => {
        this.stderr = [];
        await this.startDriver();
        return this.call('POST', '/session', {
          capabilities: {
            alwaysMatch: {
              timeouts: { script: CALL_TIMEOUT_MS },
              'webkitgtk:browserOptions': {
                binary: this.miniBrowser,
                args: ['--automation', ...(scheme === 'dark' ? ['--dark-mode'] : []),
                  ...(scripting ? [] : ['--enable-javascript=false'])],
              },
            },
          },
        }, START_TIMEOUT_MS);
      }, () => this.stopDriver());
    } catch (error) {
      throw new Error(`MiniBrowser did not start: ${error.message}`);
    }
    this.session = `/session/${session.sessionId}`;
    this.options = `${scheme} ${scripting}`;
  }

  // The window sized so that the page gets `viewport`, as Playwright's
  // default is when a case names none.
  async resize({ width, height }) {
    const inner = () => this.run(() => [window.innerWidth, window.innerHeight]);
    const rect = `${this.session}/window/rect`;
    await this.call('POST', rect, { width, height });
    const [, innerHeight] = await inner();
    await this.call('POST', rect, { width, height: height * 2 - innerHeight });
    const [innerWidth] = await inner();
    if (innerWidth !== width) {
      throw new CannotGive(`a window ${width} px wide (the least it gives ` +
        `is ${innerWidth} px)`);
    }
  }

  async open(url, { viewport, colorScheme, scripting } = {}) {
    const wanted = { scheme: colorScheme ?? 'light', scripting: scripting !== false };
    if (!this.session || `${wanted.scheme} ${wanted.scripting}` !== this.options) {
      await this.startSession(wanted);
    }
    await this.resize(viewport ?? { width: 1024, height: 768 });
    await this.call('POST', `${this.session}/url`, { url });
  }

  async blank() {
    await this.open('about:blank');
  }

  async keys(actions) {
    await this.call('POST', `${this.session}/actions`,
      { actions: [{ type: 'key', id: 'keyboard', actions }] });
  }

  async press(key) {
    const parts = key.split('+').map((part) => WEBDRIVER_KEYS[part] ?? part);
    await this.keys([...parts.map((value) => ({ type: 'keyDown', value })),
      ...parts.reverse().map((value) => ({ type: 'keyUp', value }))]);
  }

  async type(text) {
    await this.keys([...text].flatMap((value) => [
      { type: 'keyDown', value }, { type: 'keyUp', value }]));
  }

  async paste(text) {
    await this.run(pasteIntoFocus, text);
  }

  async click(target) {
    const element = await this.call('POST', `${this.session}/element`,
      { using: 'css selector', value: selector(target) });
    const [reference] = Object.values(element);
    await this.call('POST', `${this.session}/element/${reference}/click`, {});
  }

  async run(fn, arg) {
    return this.call('POST', `${this.session}/execute/sync`, {
      script: `return (${fn.toString()})(arguments[0]);`,
      args: [arg ?? null],
    });
  }

  async inject(source) {
    await this.call('POST', `${this.session}/execute/sync`,
      { script: `${source};\nreturn null;`, args: [] });
  }

  problems() {
    return null;
  }

  requests() {
    return [];
  }

  async stop() {
    try {
      if (this.session) await this.call('DELETE', this.session);
    } finally {
      this.stopDriver();
      if (this.display) this.display.stop();
      this.display = null;
    }
  }
}

function miniBrowser() {
  const found = ['/usr/lib', '/usr/libexec']
    .flatMap((dir) => {
      try {
        return execFileSync('find', [dir, '-maxdepth', '3', '-path',
          '*webkit2gtk-4.*/MiniBrowser'], { encoding: 'utf8' })
          .split('\n').filter(Boolean);
      } catch {
        return [];
      }
    });
  return process.env.ARITHDEMO_MINIBROWSER || found[0] || null;
}

// The driver for an engine, or why there is none on this machine.
function driverFor(kind) {
  if (kind === 'chromium') {
    const executablePath = process.env.ARITHDEMO_CHROMIUM ||
      onPath('chromium', 'chromium-browser');
    if (!executablePath) return 'no chromium on PATH (Debian: chromium)';
    return new PlaywrightDriver('chromium', { executablePath });
  }
  if (kind === 'firefox') {
    const executablePath = process.env.ARITHDEMO_FIREFOX ||
      onPath('firefox-esr', 'firefox');
    if (!executablePath) return 'no firefox on PATH (Debian: firefox-esr)';
    return new PlaywrightDriver('firefox', {
      channel: 'moz-firefox',
      executablePath,
      // Playwright's profile turns this off, which would let a page opened
      // from a file read its neighbours as no user's browser does.
      firefoxUserPrefs: { 'security.fileuri.strict_origin_policy': true },
    });
  }
  if (kind === 'webkit') {
    if (!onPath('WebKitWebDriver')) {
      return 'no WebKitWebDriver on PATH (Debian: webkit2gtk-driver)';
    }
    const binary = miniBrowser();
    if (!binary || !existsSync(binary)) {
      return 'no MiniBrowser (Debian: libwebkit2gtk-4.1-0)';
    }
    const xvfb = process.env.ARITHDEMO_XVFB || onPath('Xvfb');
    if (!xvfb) return 'no Xvfb on PATH, for MiniBrowser\'s display (Debian: xvfb)';
    return new WebKitDriver(binary, xvfb);
  }
  throw new Error(`unknown browser ${kind}`);
}

module.exports = { driverFor, miniBrowser, CannotGive, START_TRIES,
  BROWSERS: Object.keys(LIMITS) };
