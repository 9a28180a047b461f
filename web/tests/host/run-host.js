// What the host tests share: the modules that the web preset built (the
// program as it is and as Asyncify transformed it, and the test modules that
// exit with a status and need an import the host lacks), and a run of one
// of them through web/wasi-host.js with standard input given as chunks,
// recording what the program wrote and how often it asked to read.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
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

// The ways this node can run, each with the build of the program it needs.
// Node 20 has no WebAssembly.Suspending, even behind a flag, so JSPI runs
// only where the engine has it.
const WAYS = [
  { way: 'asyncify', program: 'programAsyncify', exitStatus: 'exitStatusAsyncify' },
  { way: 'jspi', program: 'program', exitStatus: 'exitStatus',
    skip: WASI.jspi() ? false : 'this node has no JSPI (WebAssembly.Suspending)' },
];

const compiled = new Map();
function compile(name) {
  if (!compiled.has(name)) {
    compiled.set(name, WebAssembly.compile(fs.readFileSync(MODULES[name])));
  }
  return compiled.get(name);
}

const bytes = (text) => (typeof text === 'string' ? Buffer.from(text, 'latin1')
  : text);

// Runs module `name` the given way. `chunks` is what each read() of standard
// input gives in turn (strings or bytes), each after a pause, as a person
// types; once they are spent, every further read is end of input.
// `fds` replaces the descriptors given (to close one, say).
async function runHost(name, way, chunks, { fds } = {}) {
  const left = chunks.map(bytes);
  const out = [];
  const err = [];
  let reads = 0;
  const stdin = {
    read() {
      reads += 1;
      // A host that took end of input for something else would ask on for
      // ever; fail it instead.
      if (reads > chunks.length + 100) {
        return Promise.reject(new Error(`asked ${reads} times to read ${chunks.length} chunks`));
      }
      const chunk = left.length > 0 ? left.shift() : new Uint8Array(0);
      return new Promise((resolve) => { setImmediate(resolve, chunk); });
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
    into.push(Buffer.from(b));
  } });
  const stdout = writer(out);
  const stderr = writer(err);
  const host = new WASI({ fds: fds ?? [stdin, stdout, stderr] });
  const status = await host.start(await compile(name), way);
  return { status, stdout: Buffer.concat(out), stderr: Buffer.concat(err), reads };
}

module.exports = { MODULES, EXPECTED, WAYS, WASI, compile, runHost };
