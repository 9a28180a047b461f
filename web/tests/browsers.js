// The three engines, driven as a person uses the page: keys pressed, text
// pasted, buttons clicked, and what the page shows read back. Chromium and
// Firefox go through Playwright (Firefox over WebDriver BiDi, since Debian
// has no geckodriver); WebKitGTK through its own WebDriver, in classic HTTP,
// which is all that Debian's WebKitWebDriver speaks.
'use strict';

const { spawn, execFileSync } = require('node:child_process');
const { existsSync } = require('node:fs');
const net = require('node:net');

// How long a browser may take to start, and a WebDriver call to answer: one
// that cannot start (a MiniBrowser with no display, say) must fail its run
// at once, saying why, not after the 300 s that fetch() waits by itself.
// ARITHDEMO_START_TIMEOUT (seconds) shortens it for the test of that.
const START_TIMEOUT_MS = 1000 * Number(process.env.ARITHDEMO_START_TIMEOUT || 30);
const CALL_TIMEOUT_MS = 60000;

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
      this.browsers[key] = await this.playwright[this.kind].launch(options);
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

class WebKitDriver {
  constructor(miniBrowser) {
    this.kind = 'webkit';
    this.limits = LIMITS.webkit;
    this.miniBrowser = miniBrowser;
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
    const display = missingDisplay();
    if (display) throw new Error(`MiniBrowser cannot start: ${display}`);
    const port = await freePort();
    this.base = `http://127.0.0.1:${port}`;
    this.stderr = [];
    this.driver = spawn('WebKitWebDriver', [`--port=${port}`],
      { stdio: ['ignore', 'ignore', 'pipe'] });
    this.driver.stderr.on('data', (data) => {
      process.stderr.write(data);
      this.stderr.push(data.toString());
    });
    const deadline = Date.now() + 20000;
    for (;;) {
      try {
        await this.call('GET', '/status', undefined, 1000);
        break;
      } catch (error) {
        if (Date.now() > deadline) {
          this.driver.kill();
          throw error;
        }
        await new Promise((resolve) => { setTimeout(resolve, 100); });
      }
    }
    try {
      await this.startSession({ scheme: 'light', scripting: true });
    } catch (error) {
      this.driver.kill();
      throw error;
    }
  }

  // One MiniBrowser at a time, in the scheme the case asks for, with or
  // without scripting. The driver waits for ever on a MiniBrowser that
  // could not open its window; the session's request gives up. The last
  // session is gone before the new one is asked for, so that a start that
  // fails fails its own case alone, and the next case starts afresh.
  async startSession({ scheme, scripting }) {
    const last = this.session;
    this.session = null;
    this.options = null;
    if (last) await this.call('DELETE', last);
    this.stderr = [];
    let session;
    try {
      session = await this.call('POST', '/session', {
        capabilities: {
          alwaysMatch: {
            'webkitgtk:browserOptions': {
              binary: this.miniBrowser,
              args: ['--automation', ...(scheme === 'dark' ? ['--dark-mode'] : []),
                ...(scripting ? [] : ['--enable-javascript=false'])],
            },
          },
        },
      }, START_TIMEOUT_MS);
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
      if (this.driver) this.driver.kill();
    }
  }
}

// Why MiniBrowser, which has no headless mode, would find no display to
// open its window on; null if there is one. An X display's socket must be
// there: xvfb-run -a gives each run a display of its own.
function missingDisplay() {
  if (process.env.WAYLAND_DISPLAY) return null;
  const display = process.env.DISPLAY;
  if (!display) return 'no display: DISPLAY is not set (run it under xvfb-run -a)';
  const local = display.match(/^(?:unix)?:(\d+)(?:\.\d+)?$/);
  if (local && !existsSync(`/tmp/.X11-unix/X${local[1]}`)) {
    return `no X server has the display DISPLAY=${display} names ` +
      `(no /tmp/.X11-unix/X${local[1]})`;
  }
  return null;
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
    return new WebKitDriver(binary);
  }
  throw new Error(`unknown browser ${kind}`);
}

module.exports = { driverFor, miniBrowser, CannotGive, BROWSERS: Object.keys(LIMITS) };
