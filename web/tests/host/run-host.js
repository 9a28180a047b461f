// What the host tests share: the modules that the web preset built (the
// program as it is and as Asyncify transformed it, and the test modules that
// exit with a status and need an import the host lacks), and a run of one
// of them through web/wasi-host.js with standard input given as chunks,
// recording what the program wrote and how often it asked to read. The run
// is in node, or, with ARITHDEMO_HOST_ENGINE=chromium, in a Chromium page
// (through Playwright), whose engine has the JSPI that node 20 lacks.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { after } = require('node:test');
const { WASI } = require('../../wasi-host');

const ROOT = path.resolve(__dirname, '..', '..', '..');
const BUILD = path.join(ROOT, 'build', 'web');

// Where ctest says, or where the web preset puts them when run alone.
const MODULES = {
  program: process.env.ARITHDEMO_HOST_PROGRAM ??
    path.join(BUILD, 'arithdemo.wasm'),
  programAsyncify: process.env.ARITHDEMO_HOST_PROGRAM_ASYNCIFY ??
    path.join(BUILD, 'web', 'page-asyncify.wasm'),
  exitStatus: process.env.ARITHDEMO_HOST_EXIT_STATUS ??
    path.join(BUILD, 'web', 'tests', 'exit-status.wasm'),
  exitStatusAsyncify: process.env.ARITHDEMO_HOST_EXIT_STATUS_ASYNCIFY ??
    path.join(BUILD, 'web', 'tests', 'exit-status-asyncify.wasm'),
  missingImport: process.env.ARITHDEMO_HOST_MISSING_IMPORT ??
    path.join(BUILD, 'web', 'tests', 'missing-import.wasm'),
};

const EXPECTED = fs.readFileSync(path.join(ROOT, 'tests', 'expected_output.txt'));

const ENGINE = process.env.ARITHDEMO_HOST_ENGINE || 'node';
if (!['node', 'chromium'].includes(ENGINE)) {
  throw new Error(`ARITHDEMO_HOST_ENGINE is node or chromium, not ${ENGINE}`);
}

// The ways this engine can run, each with the build of the program it needs.
// Node 20 has no WebAssembly.Suspending, even behind a flag (its
// --experimental-wasm-stack-switching gives an older JSPI, which the module
// would have to be built for), so there JSPI is left to the run in Chromium.
const WAYS = [
  { way: 'asyncify', program: 'programAsyncify', exitStatus: 'exitStatusAsyncify' },
  { way: 'jspi', program: 'program', exitStatus: 'exitStatus',
    skip: ENGINE !== 'node' || WASI.jspi() ? false
      : 'this node has no JSPI (WebAssembly.Suspending): the host\'s tests ' +
        'with ARITHDEMO_HOST_ENGINE=chromium run it' },
].map((way) => ({ ...way, engine: ENGINE,
  name: `the host${ENGINE === 'node' ? '' : ` in ${ENGINE}`}, through ${way.way}` }));

const compiled = new Map();
function compile(name) {
  if (!compiled.has(name)) {
    compiled.set(name, WebAssembly.compile(fs.readFileSync(MODULES[name])));
  }
  return compiled.get(name);
}

// A chunk of standard input whose read's promise rejects, with this message.
const REJECTED = { rejects: 'the terminal went away' };

// One run of `module` through the host: `chunks` is what each read() of
// standard input gives in turn (arrays of bytes, or REJECTED), each after a
// pause, as a person types; once they are spent, every further read is end
// of input. `closed` names descriptors left closed. It is also sent, as
// its source, to a browser's page: it uses nothing but its arguments.
async function hostRun(WASI, module, way, chunks, closed) {
  const left = chunks.slice();
  const out = [];
  const err = [];
  let reads = 0;
  let rejection = null;
  const stdin = {
    read() {
      reads += 1;
      // A host that took end of input for something else would ask on for
      // ever; fail it instead.
      if (reads > chunks.length + 100) {
        return Promise.reject(new Error(`asked ${reads} times to read ${chunks.length} chunks`));
      }
      const chunk = left.length > 0 ? left.shift() : [];
      if (!Array.isArray(chunk)) {
        rejection = new Error(chunk.rejects);
        const error = rejection;
        return new Promise((resolve, reject) => { setTimeout(reject, 0, error); });
      }
      return new Promise((resolve) => { setTimeout(resolve, 0, new Uint8Array(chunk)); });
    },
  };
  let written = 0;
  let writes = 0;
  const writer = (into) => ({ write(b) {
    // A host that told the program less was written than it was would have
    // it write on for ever; fail it instead.
    written += b.length;
    writes += 1;
    if (written > 1 << 20 || writes > 10000) {
      throw new Error(`${writes} writes of ${written} bytes`);
    }
    for (const byte of b) into.push(byte);
  } });
  const fds = [stdin, writer(out), writer(err)].map((fd, i) =>
    (closed.includes(i) ? null : fd));
  const host = new WASI({ fds });
  try {
    const status = await host.start(module, way);
    return { status, stdout: out, stderr: err, reads, error: null };
  } catch (error) {
    return { status: null, stdout: out, stderr: err, reads,
      error: { message: String(error && error.message),
        fromRead: rejection !== null && error === rejection } };
  }
}

// The page that runs hostRun in Chromium, opened once for every run of
// the test file, and closed after them.
let chromium = null;
after(async () => { if (chromium) await (await chromium).stop(); });
async function inChromium() {
  if (!chromium) {
    chromium = (async () => {
      const { driverFor } = require('../browsers');
      const driver = driverFor('chromium');
      if (typeof driver === 'string') throw new Error(`cannot run in Chromium: ${driver}`);
      await driver.start();
      await driver.open('about:blank');
      await driver.inject(fs.readFileSync(path.join(__dirname, '..', '..', 'wasi-host.js'), 'utf8'));
      await driver.inject(`window.hostRun = ${hostRun.toString()};`);
      return driver;
    })();
  }
  return chromium;
}

const bytes = (text) => [...(typeof text === 'string' ? Buffer.from(text, 'latin1')
  : text)];

// Runs module `name` the given way, in this file's engine (see hostRun).
// The run's error, if any, is its `error`, given only when `failing` is
// set: elsewhere a failed run fails its test.
async function runHost(name, way, chunks, { closed = [], failing = false } = {}) {
  const given = chunks.map((c) => (c === REJECTED ? c : bytes(c)));
  let run;
  if (ENGINE === 'node') {
    run = await hostRun(WASI, await compile(name), way, given, closed);
  } else {
    const driver = await inChromium();
    run = await driver.run(async ([module, w, c, shut]) => window.hostRun(window.WASI,
      await WebAssembly.compile(Uint8Array.from(atob(module), (ch) => ch.charCodeAt(0))),
      w, c, shut), [fs.readFileSync(MODULES[name]).toString('base64'), way, given, closed]);
    const problems = driver.problems();
    if (problems.length) throw new Error(problems.join('\n'));
  }
  if (run.error && !failing) throw new Error(`the run failed: ${run.error.message}`);
  return { ...run, stdout: Buffer.from(run.stdout), stderr: Buffer.from(run.stderr) };
}

module.exports = { MODULES, EXPECTED, WAYS, REJECTED, WASI, compile, runHost };
