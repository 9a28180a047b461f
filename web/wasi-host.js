// A WASI preview 1 host for a command that blocks in reads of its input, apart
// from any page, so that the same host runs in the page and in node's tests.
//
// Each descriptor is an object: one that reads has read(), which gives the
// next chunk of input as a Uint8Array, or a promise of one, a chunk of no
// bytes being end of input; one that writes has write(bytes). What a chunk
// holds beyond the buffer of one read stays for the next read.
//
// A read that must wait suspends the WebAssembly: through JSPI where the
// engine has it, and otherwise through a build transformed by Asyncify,
// which unwinds the stack into a page of its own and rewinds it once the
// chunk is there. This file is a classic script as well as a node module,
// since a page opened from a file can load no ES module; and it keeps to
// what every engine with WebAssembly parses (no BigInt, no ??), so that an
// old one says why it cannot run the program rather than stop half-way.
'use strict';

(function define(root) {
  // WASI preview 1 codes and layouts used below.
  const ERRNO_SUCCESS = 0;
  const ERRNO_BADF = 8;
  const ERRNO_SPIPE = 70;
  const FILETYPE_CHARACTER_DEVICE = 2;
  const RIGHT_FD_READ = 1 << 1;
  const RIGHT_FD_WRITE = 1 << 6;
  const ASYNCIFY_UNWINDING = 1;
  const ASYNCIFY_REWINDING = 2;
  const PAGE = 65536;
  const NAMESPACE = 'wasi_snapshot_preview1';

  class Exit {
    constructor(status) { this.status = status; }
  }

  // The first import the module asks for that the host does not give.
  class MissingImport extends Error {
    constructor(name) {
      super(`the module needs the import ${name}, which this host does not ` +
            'provide');
      this.name = 'MissingImport';
      this.import = name;
    }
  }

  const isPromise = (value) => value !== null && typeof value === 'object' &&
    typeof value.then === 'function';

  class WASI {
    // fds: the descriptors from 0 up; a missing one (or null) is closed.
    constructor(options) {
      this.fds = (options && options.fds ? options.fds : []).slice();
      this.rest = [];      // per descriptor, what its last chunk still holds
      this.memory = null;  // the instance's, once there
      this.wasiImport = this.imports();
    }

    // Whether this engine can suspend WebAssembly through JSPI.
    static jspi() {
      return typeof WebAssembly.Suspending === 'function' &&
        typeof WebAssembly.promising === 'function';
    }

    // The imports that need no way of waiting; fd_read is the way's.
    imports() {
      const view = () => new DataView(this.memory.buffer);
      const open = (fd) => (fd >= 0 && fd < this.fds.length && this.fds[fd]
        ? this.fds[fd] : null);
      return {
        fd_write: (fd, iovs, count, written) => {
          const file = open(fd);
          if (!file || typeof file.write !== 'function') return ERRNO_BADF;
          let total = 0;
          for (const buffer of this.iovecs(iovs, count)) {
            // A copy: the program may write over its buffer after this.
            file.write(buffer.slice());
            total += buffer.length;
          }
          view().setUint32(written, total, true);
          return ERRNO_SUCCESS;
        },
        fd_close: (fd) => {
          if (!open(fd)) return ERRNO_BADF;
          this.fds[fd] = null;
          this.rest[fd] = null;
          return ERRNO_SUCCESS;
        },
        fd_fdstat_get: (fd, stat) => {
          const file = open(fd);
          if (!file) return ERRNO_BADF;
          // A terminal: a character device that cannot seek or tell.
          const dv = view();
          const rights = (typeof file.read === 'function' ? RIGHT_FD_READ : 0) |
            (typeof file.write === 'function' ? RIGHT_FD_WRITE : 0);
          // The 64-bit rights as 32-bit halves: no BigInt, which older
          // engines with WebAssembly lack.
          dv.setUint8(stat, FILETYPE_CHARACTER_DEVICE);
          dv.setUint16(stat + 2, 0, true);
          dv.setUint32(stat + 8, rights, true);
          dv.setUint32(stat + 12, 0, true);
          dv.setUint32(stat + 16, 0, true);
          dv.setUint32(stat + 20, 0, true);
          return ERRNO_SUCCESS;
        },
        fd_seek: (fd) => (open(fd) ? ERRNO_SPIPE : ERRNO_BADF),
        proc_exit: (status) => {
          throw new Exit(status);
        },
      };
    }

    // `memory` is read anew on every call: a suspension or a memory.grow
    // may have replaced its buffer.
    iovecs(iovs, count) {
      const dv = new DataView(this.memory.buffer);
      const buffers = [];
      for (let i = 0; i < count; i += 1) {
        const base = dv.getUint32(iovs + 8 * i, true);
        const length = dv.getUint32(iovs + 8 * i + 4, true);
        buffers.push(new Uint8Array(this.memory.buffer, base, length));
      }
      return buffers;
    }

    reader(fd) {
      const file = fd >= 0 && fd < this.fds.length ? this.fds[fd] : null;
      return file && typeof file.read === 'function' ? file : null;
    }

    // Whether fd_read on fd can be answered now, without asking for input.
    hasRest(fd) {
      return Boolean(this.rest[fd] && this.rest[fd].length > 0);
    }

    // One read(2) of what the descriptor's chunk holds, into the buffers.
    take(fd, iovs, count, nread) {
      let chunk = this.rest[fd] || new Uint8Array(0);
      let taken = 0;
      for (const buffer of this.iovecs(iovs, count)) {
        const n = Math.min(chunk.length, buffer.length);
        buffer.set(chunk.subarray(0, n));
        chunk = chunk.subarray(n);
        taken += n;
        if (n < buffer.length) break;
      }
      this.rest[fd] = chunk;
      new DataView(this.memory.buffer).setUint32(nread, taken, true);
      return ERRNO_SUCCESS;
    }

    // Every import the module asks for must be one given here; name the
    // first that is not, rather than fail later in a way nobody can read.
    static checkImports(module, imports) {
      for (const wanted of WebAssembly.Module.imports(module)) {
        const given = imports[wanted.module];
        if (wanted.kind !== 'function' || !given || !(wanted.name in given)) {
          throw new MissingImport(`${wanted.module}.${wanted.name}`);
        }
      }
    }

    // Runs the module's _start: at once, up to the first read that waits,
    // so that what it writes before that is there when this returns; gives
    // a promise of its exit status. `way` is 'jspi' for a module as built,
    // 'asyncify' for one transformed by Asyncify with fd_read as its only
    // import that may unwind.
    start(module, way) {
      return new Promise((resolve) => {
        resolve(way === 'jspi' ? this.startJspi(module)
          : this.startAsyncify(module));
      }).then(() => 0, (error) => {
        if (error instanceof Exit) return error.status;
        throw error;
      });
    }

    // The engine suspends the instance in fd_read and resumes it when the
    // promise that fd_read returns settles.
    startJspi(module) {
      const fdRead = async (fd, iovs, count, nread) => {
        const file = this.reader(fd);
        if (!file) return ERRNO_BADF;
        if (!this.hasRest(fd)) this.rest[fd] = await file.read();
        return this.take(fd, iovs, count, nread);
      };
      const imports = { [NAMESPACE]: Object.assign({}, this.wasiImport,
        { fd_read: new WebAssembly.Suspending(fdRead) }) };
      WASI.checkImports(module, imports);
      // Instantiated at once, not through a promise, so that nothing else
      // (a paint, say) comes before the first writes.
      const instance = new WebAssembly.Instance(module, imports);
      this.memory = instance.exports.memory;
      return WebAssembly.promising(instance.exports._start)();
    }

    // fd_read unwinds the stack into a page of its own at the end of
    // memory; once the chunk is there, _start is called again and rewinds
    // to the read, which then takes it.
    startAsyncify(module) {
      let exports = null;
      let waiting = null;  // the chunk asked for, and its descriptor
      let data = 0;
      const fdRead = (fd, iovs, count, nread) => {
        if (exports.asyncify_get_state() === ASYNCIFY_REWINDING) {
          exports.asyncify_stop_rewind();
          return this.take(fd, iovs, count, nread);
        }
        const file = this.reader(fd);
        if (!file) return ERRNO_BADF;
        if (this.hasRest(fd)) return this.take(fd, iovs, count, nread);
        const chunk = file.read();
        if (!isPromise(chunk)) {
          this.rest[fd] = chunk;
          return this.take(fd, iovs, count, nread);
        }
        waiting = { fd, chunk };
        const dv = new DataView(exports.memory.buffer);
        dv.setUint32(data, data + 8, true);
        dv.setUint32(data + 4, data + PAGE, true);
        exports.asyncify_start_unwind(data);
        return 0;
      };
      const imports = { [NAMESPACE]: Object.assign({}, this.wasiImport,
        { fd_read: fdRead }) };
      WASI.checkImports(module, imports);
      const instance = new WebAssembly.Instance(module, imports);
      exports = instance.exports;
      this.memory = exports.memory;
      data = exports.memory.grow(1) * PAGE;
      const resume = () => {
        exports._start();
        if (exports.asyncify_get_state() !== ASYNCIFY_UNWINDING) return undefined;
        exports.asyncify_stop_unwind();
        return waiting.chunk.then((chunk) => {
          this.rest[waiting.fd] = chunk;
          exports.asyncify_start_rewind(data);
          return resume();
        });
      };
      return resume();
    }
  }

  WASI.MissingImport = MissingImport;
  WASI.ERRNO_BADF = ERRNO_BADF;
  WASI.ERRNO_SPIPE = ERRNO_SPIPE;

  if (typeof module === 'object' && module.exports) module.exports = { WASI };
  else root.WASI = WASI;
}(typeof window === 'object' ? window : this));
