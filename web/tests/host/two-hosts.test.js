// The native suite's standard inputs (tests/arithdemo_test.cpp: the
// StandardInput cases, and the inputs of the InputTaken ones) through the
// page's host and through node's own node:wasi, which tools/wasi-run uses, on
// the same modules: both hosts must give the same bytes and status, and those
// the native program gives.
//
// The table is kept here, not read from the C++ source: its literals (an
// embedded NUL through std::string(..., 2), C escapes) would need a parser of
// C++ strings that breaks on the next edit there. What the InputTaken cases
// check, the offset the read leaves, cannot be seen through a terminal, which
// cannot seek; their inputs still run here.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { describe, test, after } = require('node:test');
const { WASI: NodeWASI } = require('node:wasi');
const { EXPECTED, WAYS, compile, runHost } = require('./run-host');

const INPUTS = {
  Empty: '',
  Number: '42\n',
  NumberWithoutLineBreak: '42',
  Negative: '-2147483648\n',
  PlusSign: '+7\n',
  AfterBlankLines: '\n  \t\n\n 9\n',
  TooLargeFor32Bits: '99999999999999999999999999999\n',
  TooSmallFor32Bits: '-2147483649\n',
  Letters: 'abc\n',
  SignWithoutDigits: '-\n',
  SignThenLetters: '+x\n',
  Punctuation: '.5\n',
  MoreThanOneNumber: '1 2 3\n4\n',
  NulByte: '\0\n',
  // The InputTaken cases' inputs.
  NumberThenMore: '42 43\n',
  NumberThenLetters: '42abc\n',
  LongNumber: '123456789012345678901234 5\n',
  SignedAfterBlankLines: '\n \n\t-2147483649;\n',
  LeadingZeros: '+0000000000007x\n',
  LettersThenNumber: '  abc 42\n',
};

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'arithdemo-hosts-'));
after(() => fs.rmSync(scratch, { recursive: true }));

// node:wasi, with standard input a file that holds the input.
async function runNodeWasi(name, input) {
  const file = (which) => path.join(scratch, which);
  fs.writeFileSync(file('in'), input, 'latin1');
  const fds = { stdin: fs.openSync(file('in'), 'r'),
    stdout: fs.openSync(file('out'), 'w'), stderr: fs.openSync(file('err'), 'w') };
  try {
    const wasi = new NodeWASI({ version: 'preview1', args: ['arithdemo'], env: {},
      returnOnExit: true, ...fds });
    const instance = await WebAssembly.instantiate(await compile(name),
      { wasi_snapshot_preview1: wasi.wasiImport });
    const status = wasi.start(instance);
    return { status: status === undefined ? 0 : status,
      stdout: fs.readFileSync(file('out')), stderr: fs.readFileSync(file('err')) };
  } finally {
    Object.values(fds).forEach((fd) => fs.closeSync(fd));
  }
}

// Standard input as one chunk, and as a terminal gives it: a line at a time.
const FEEDS = {
  whole: (input) => (input === '' ? [] : [input]),
  'a line at a time': (input) => input.match(/[^\n]*\n|[^\n]+$/g) ?? [],
};

for (const [name, input] of Object.entries(INPUTS)) {
  describe(name, () => {
    const theirs = {};
    for (const build of ['program', 'programAsyncify']) {
      test(`node:wasi runs ${build} as the native program runs`, async () => {
        theirs[build] = await runNodeWasi(build, input);
        assert.deepEqual(theirs[build].stdout, EXPECTED);
        assert.equal(theirs[build].stderr.length, 0);
        assert.equal(theirs[build].status, 0);
      });
    }
    for (const { name: host, way, program, skip } of WAYS) {
      for (const [feed, chunks] of Object.entries(FEEDS)) {
        test(`${host}, fed ${feed}, gives what node:wasi gives`,
          { skip }, async () => {
            const ours = await runHost(program, way, chunks(input));
            const reference = theirs[program] ?? await runNodeWasi(program, input);
            assert.deepEqual(ours.stdout, reference.stdout);
            assert.deepEqual(ours.stderr, reference.stderr);
            assert.equal(ours.status, reference.status);
          });
      }
    }
  });
}
