// The page's WASI host (web/wasi-host.js) in node, without a browser, on the
// modules that the web preset built: what the program writes, how each way
// its read ends is taken, a chunk longer than the read's buffer, the errno
// of descriptors that are not open, proc_exit's status, and a read whose
// promise rejects. With ARITHDEMO_HOST_ENGINE=chromium the runs are in a
// Chromium page, where JSPI is (see run-host.js).
'use strict';

const assert = require('node:assert/strict');
const { describe, test } = require('node:test');
const { EXPECTED, REJECTED, WAYS, WASI, compile, runHost } = require('./run-host');

// Each way the read can end, with the reads of standard input it takes: a
// number, or anything else that is not white space, ends it at once; blank
// lines keep it waiting; a number without its line break waits for what
// follows it, here end of input.
const ENDINGS = [
  { name: 'a number', chunks: ['42\n'], reads: 1 },
  { name: 'a signed long number', chunks: ['-99999999999999999999\n'], reads: 1 },
  { name: 'letters', chunks: ['abc\n'], reads: 1 },
  { name: 'end of input', chunks: [], reads: 1 },
  { name: 'blank lines, then a number', chunks: ['\n', ' \t\n', '\n', '7\n'], reads: 4 },
  { name: 'a number, then end of input', chunks: ['42'], reads: 2 },
  { name: 'blank lines, then end of input', chunks: ['\n', '  \n'], reads: 3 },
  // Far longer than the C library's buffer for standard input: the read
  // takes it in pieces, and what one piece leaves of the chunk is there for
  // the next, so the number at its end ends the read with no more asked.
  { name: 'a number after a chunk longer than the read\'s buffer',
    chunks: [`${' '.repeat(20000)}5\n`], reads: 1 },
  { name: 'a line longer than the read\'s buffer, then more',
    chunks: [`${'\n'.repeat(9000)}`, `${' '.repeat(5000)}x\n`], reads: 2 },
];

// A read whose promise rejects ends the run: start() rejects with that
// read's own error, after what the program wrote before it, whether the
// program had read before or not. A host that swallowed it would hang.
const REJECTIONS = [
  { name: 'the first read', chunks: [REJECTED], reads: 1 },
  { name: 'a read after blank lines', chunks: ['\n', '  \n', REJECTED], reads: 3 },
];

for (const { name: described, way, program, exitStatus, skip } of WAYS) {
  describe(described, { skip }, () => {
    for (const { name, chunks, reads } of ENDINGS) {
      test(`prints the four lines and ends on ${name}`, async () => {
        const run = await runHost(program, way, chunks);
        assert.deepEqual(run.stdout, EXPECTED);
        assert.equal(run.stderr.length, 0);
        assert.equal(run.status, 0);
        assert.equal(run.reads, reads, 'reads of standard input');
      });
    }

    test('ends the read, as a failed one, when standard input is closed', async () => {
      const run = await runHost(program, way, [], { closed: [0] });
      assert.deepEqual(run.stdout, EXPECTED);
      assert.equal(run.status, 0);
      assert.equal(run.reads, 0);
    });

    for (const { name, chunks, reads } of REJECTIONS) {
      test(`ends the run with the error of a rejected read: ${name}`,
        { timeout: 10000 }, async () => {
          const run = await runHost(program, way, chunks, { failing: true });
          assert.deepEqual(run.error, { message: REJECTED.rejects, fromRead: true });
          assert.equal(run.status, null);
          assert.deepEqual(run.stdout, EXPECTED);
          assert.equal(run.reads, reads, 'reads of standard input');
        });
    }

    test('gives proc_exit\'s status and both streams', async () => {
      const run = await runHost(exitStatus, way, []);
      assert.equal(run.status, 3);
      assert.equal(run.stdout.toString(), '\n partial');
      assert.equal(run.stderr.toString(), 'oops\n');
      assert.equal(run.reads, 0);
    });
  });
}

test('a module that needs an import the host lacks is named', async () => {
  const host = new WASI({ fds: [] });
  await assert.rejects(host.start(await compile('missingImport'), 'asyncify'),
    (error) => {
      assert.ok(error instanceof WASI.MissingImport);
      assert.equal(error.import, 'wasi_snapshot_preview1.random_get');
      return true;
    });
});

describe('descriptors', () => {
  // The imports called as the module calls them, on a memory of their own:
  // standard input only reads, standard output only writes, no standard
  // error, and nothing from 3 up.
  const setUp = () => {
    const written = [];
    const host = new WASI({ fds: [{ read: () => new Uint8Array(0) },
      { write: (b) => written.push(Buffer.from(b)) }] });
    host.memory = new WebAssembly.Memory({ initial: 1 });
    const dv = new DataView(host.memory.buffer);
    new Uint8Array(host.memory.buffer).set(Buffer.from('hi'), 64);
    dv.setUint32(0, 64, true); // one iovec: {64, 2}
    dv.setUint32(4, 2, true);
    return { call: host.wasiImport, dv, written };
  };
  const EBADF = 8;
  const ESPIPE = 70;

  test('that are not open, or not open that way, are EBADF', () => {
    const { call } = setUp();
    for (const fd of [2, 3, 100, -1, 0x7fffffff]) {
      assert.equal(call.fd_write(fd, 0, 1, 16), EBADF, `fd_write(${fd})`);
      assert.equal(call.fd_fdstat_get(fd, 32), EBADF, `fd_fdstat_get(${fd})`);
      assert.equal(call.fd_seek(fd, 0, 0, 0, 48), EBADF, `fd_seek(${fd})`);
      assert.equal(call.fd_close(fd), EBADF, `fd_close(${fd})`);
    }
    assert.equal(call.fd_write(0, 0, 1, 16), EBADF, 'fd_write(0), which only reads');
  });

  test('once closed, are EBADF', () => {
    const { call, dv, written } = setUp();
    assert.equal(call.fd_write(1, 0, 1, 16), 0);
    assert.equal(dv.getUint32(16, true), 2);
    assert.equal(call.fd_close(1), 0);
    assert.equal(call.fd_write(1, 0, 1, 16), EBADF);
    assert.equal(call.fd_fdstat_get(1, 32), EBADF);
    assert.equal(call.fd_close(1), EBADF);
    assert.deepEqual(written, [Buffer.from('hi')]);
  });

  test('that are open are terminals, which cannot seek', () => {
    const { call, dv } = setUp();
    for (const [fd, rights] of [[0, 1 << 1], [1, 1 << 6]]) {
      dv.setUint32(32, 0xffffffff, true);
      assert.equal(call.fd_fdstat_get(fd, 32), 0);
      assert.equal(dv.getUint8(32), 2, 'a character device');
      assert.equal(dv.getUint32(32 + 8, true), rights, `rights of ${fd}`);
      assert.equal(call.fd_seek(fd, 0, 0, 0, 48), ESPIPE);
    }
  });
});
