// Runs arithdemo, built for WASI, in this page, with the page as its terminal.
//
// The program blocks in one read of standard input. A browser cannot block,
// so the read suspends the WebAssembly instead: through JSPI where the
// engine has it, and otherwise through a build transformed by Asyncify,
// which unwinds the stack into memory and rewinds it once a line is typed.
// Each way needs its own build of the module; both are embedded in classic
// scripts (module-jspi.js, module-asyncify.js), since a page opened from a
// file may not fetch() one, and only the one chosen is loaded. This script
// runs in the page's head, so that the module loads while the page is
// parsed; the terminal is wired up once the page is there. It keeps to
// what every engine with WebAssembly parses (no BigInt, no ??), so that an
// old one says why it cannot run the program rather than stop half-way.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  let screen;
  let line;
  let terminal;
  let statusLine;
  let eofButton;
  let againButton;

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

  class Exit {
    constructor(status) { this.status = status; }
  }

  // Standard input as a terminal in line mode gives it: whole lines once
  // Enter is pressed, and end of input as one read of no bytes.
  const input = {
    pending: [],    // Uint8Arrays sent and not yet read; an empty one is EOF
    waiting: null,  // resolves the read that waits for a line
    send(bytes) {
      this.pending.push(bytes);
      if (this.waiting) {
        const wake = this.waiting;
        this.waiting = null;
        wake();
      }
    },
    ready() {
      return this.pending.length > 0
        ? Promise.resolve()
        : new Promise((resolve) => { this.waiting = resolve; });
    },
    // Copies what is pending into buffers, as one read(2) on a terminal.
    take(buffers) {
      if (this.pending.length === 0) return 0;
      if (this.pending[0].length === 0) {
        this.pending.shift();
        return 0;
      }
      let taken = 0;
      for (const buffer of buffers) {
        let offset = 0;
        while (offset < buffer.length && this.pending.length > 0 &&
               this.pending[0].length > 0) {
          const chunk = this.pending[0];
          const n = Math.min(chunk.length, buffer.length - offset);
          buffer.set(chunk.subarray(0, n), offset);
          offset += n;
          taken += n;
          if (n === chunk.length) this.pending.shift();
          else this.pending[0] = chunk.subarray(n);
        }
      }
      return taken;
    },
  };

  const decoders = { 1: new TextDecoder(), 2: new TextDecoder() };

  function show(fd, text) {
    if (text === '') return;
    if (fd === 1) {
      screen.output.append(document.createTextNode(text));
    } else {
      const span = document.createElement('span');
      span.className = 'stderr';
      span.textContent = text;
      screen.output.append(span);
    }
  }

  // The host's side of the WASI imports that the program uses, each as WASI
  // preview 1 defines it. `memory` is read anew on every call: a suspension
  // or a memory.grow may have replaced its buffer.
  function wasiImports(getMemory, read) {
    const view = () => new DataView(getMemory().buffer);
    const iovecs = (iovs, count) => {
      const dv = view();
      const buffers = [];
      for (let i = 0; i < count; i += 1) {
        const base = dv.getUint32(iovs + 8 * i, true);
        const length = dv.getUint32(iovs + 8 * i + 4, true);
        buffers.push(new Uint8Array(getMemory().buffer, base, length));
      }
      return buffers;
    };
    return {
      fd_write(fd, iovs, count, written) {
        if (fd !== 1 && fd !== 2) return ERRNO_BADF;
        let total = 0;
        for (const buffer of iovecs(iovs, count)) {
          show(fd, decoders[fd].decode(buffer, { stream: true }));
          total += buffer.length;
        }
        view().setUint32(written, total, true);
        return ERRNO_SUCCESS;
      },
      fd_read: read((fd, iovs, count, nread) => {
        if (fd !== 0) return ERRNO_BADF;
        view().setUint32(nread, input.take(iovecs(iovs, count)), true);
        return ERRNO_SUCCESS;
      }),
      fd_close(fd) {
        return fd >= 0 && fd <= 2 ? ERRNO_SUCCESS : ERRNO_BADF;
      },
      fd_fdstat_get(fd, stat) {
        if (fd < 0 || fd > 2) return ERRNO_BADF;
        // A terminal: a character device that cannot seek or tell.
        const dv = view();
        const rights = fd === 0 ? RIGHT_FD_READ : RIGHT_FD_WRITE;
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
      fd_seek(fd) {
        return fd >= 0 && fd <= 2 ? ERRNO_SPIPE : ERRNO_BADF;
      },
      proc_exit(status) {
        throw new Exit(status);
      },
    };
  }

  // Every import the module asks for must be one given here; name the first
  // that is not, rather than fail later in a way nobody can read.
  function checkImports(module, imports) {
    for (const wanted of WebAssembly.Module.imports(module)) {
      const given = imports[wanted.module];
      if (wanted.kind !== 'function' || !given || !(wanted.name in given)) {
        throw new Error('the module needs the import ' +
                        `${wanted.module}.${wanted.name}, which this page ` +
                        'does not provide');
      }
    }
  }

  const readyRead = () => (input.pending.length > 0 ? null : input.ready());

  const ways = {
    // The engine suspends the instance in fd_read and resumes it when the
    // promise that fd_read returns settles.
    jspi: {
      script: 'module-jspi.js',
      usable: () => typeof WebAssembly.Suspending === 'function' &&
        typeof WebAssembly.promising === 'function',
      async run(module) {
        let memory = null;
        const wasi = wasiImports(() => memory, (readNow) =>
          new WebAssembly.Suspending(async (...args) => {
            await readyRead();
            return readNow(...args);
          }));
        const imports = { wasi_snapshot_preview1: wasi };
        checkImports(module, imports);
        const instance = await WebAssembly.instantiate(module, imports);
        memory = instance.exports.memory;
        await WebAssembly.promising(instance.exports._start)();
      },
    },
    // fd_read unwinds the stack into a page of its own at the end of
    // memory; once a line is there, _start is called again and rewinds to
    // the read, which then takes it.
    asyncify: {
      script: 'module-asyncify.js',
      async run(module) {
        let exports = null;
        let waiting = null;
        let data = 0;
        const wasi = wasiImports(() => exports.memory, (readNow) =>
          (...args) => {
            if (exports.asyncify_get_state() === ASYNCIFY_REWINDING) {
              exports.asyncify_stop_rewind();
              return readNow(...args);
            }
            waiting = readyRead();
            if (waiting === null) return readNow(...args);
            const dv = new DataView(exports.memory.buffer);
            dv.setUint32(data, data + 8, true);
            dv.setUint32(data + 4, data + PAGE, true);
            exports.asyncify_start_unwind(data);
            return 0;
          });
        const imports = { wasi_snapshot_preview1: wasi };
        checkImports(module, imports);
        const instance = await WebAssembly.instantiate(module, imports);
        exports = instance.exports;
        data = exports.memory.grow(1) * PAGE;
        for (;;) {
          exports._start();
          if (exports.asyncify_get_state() !== ASYNCIFY_UNWINDING) return;
          exports.asyncify_stop_unwind();
          await waiting;
          exports.asyncify_start_rewind(data);
        }
      },
    },
  };

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = () => reject(new Error(`could not load ${src}`));
      document.head.append(script);
    });
  }

  function decodeBase64(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  let way = null;

  // The module for this engine, loaded and compiled once for every run.
  async function prepare() {
    if (typeof WebAssembly !== 'object' ||
        typeof WebAssembly.instantiate !== 'function') {
      throw new Error('this browser cannot run WebAssembly');
    }
    way = ways.jspi.usable() ? ways.jspi : ways.asyncify;
    await loadScript(way.script);
    return WebAssembly.compile(decodeBase64(window.arithdemoModule));
  }
  const compiling = prepare();
  compiling.catch(() => {}); // run() reports it

  function caretOr(otherwise) {
    return line.selectionStart === null ? otherwise : line.selectionStart;
  }

  // The line being typed, shown at the cursor as a terminal echoes it.
  function echo() {
    const at = caretOr(line.value.length);
    screen.before.textContent = line.value.slice(0, at);
    screen.after.textContent = line.value.slice(at);
  }

  function send(text) {
    screen.output.append(document.createTextNode(text));
    input.send(new TextEncoder().encode(text));
  }

  function enter() {
    const text = line.value;
    line.value = '';
    echo();
    send(`${text}\n`);
  }

  // Ctrl-D as a terminal takes it: on an empty line it ends input; on a line
  // with text it sends that text, without a line break.
  function endOfInput() {
    const text = line.value;
    line.value = '';
    echo();
    if (text === '') input.send(new Uint8Array(0));
    else send(text);
  }

  function insert(text) {
    const start = caretOr(line.value.length);
    const end = line.selectionEnd === null ? start : line.selectionEnd;
    const pieces = text.replace(/\r\n?/g, '\n').split('\n');
    line.value = line.value.slice(0, start) + pieces[0] + line.value.slice(end);
    let caret = start + pieces[0].length;
    for (const piece of pieces.slice(1)) {
      line.setSelectionRange(line.value.length, line.value.length);
      enter();
      line.value = piece;
      caret = piece.length;
    }
    line.setSelectionRange(caret, caret);
    echo();
  }

  function wire() {
    screen = { output: $('output'), before: $('before'), after: $('after') };
    line = $('line');
    terminal = $('terminal');
    statusLine = $('status');
    eofButton = $('eof');
    againButton = $('again');
    line.addEventListener('keydown', (event) => {
      if (line.disabled) return;
      if (event.key === 'Enter') {
        event.preventDefault();
        enter();
      } else if ((event.key === 'd' || event.key === 'D') && event.ctrlKey &&
                 !event.altKey && !event.metaKey) {
        event.preventDefault();
        endOfInput();
      }
    });
    line.addEventListener('paste', (event) => {
      event.preventDefault();
      if (!line.disabled) insert(event.clipboardData.getData('text/plain'));
    });
    line.addEventListener('input', echo);
    document.addEventListener('selectionchange', echo);
    line.addEventListener('keyup', echo);
    eofButton.addEventListener('click', () => {
      endOfInput();
      line.focus();
    });
    againButton.addEventListener('click', () => { run(); });
  }

  function finish(text, failed) {
    line.disabled = true;
    eofButton.disabled = true;
    terminal.classList.add('ended');
    statusLine.textContent = text;
    statusLine.classList.toggle('failed', failed);
  }

  async function run() {
    screen.output.textContent = '';
    line.value = '';
    echo();
    input.pending = [];
    input.waiting = null;
    line.disabled = false;
    eofButton.disabled = false;
    againButton.hidden = true;
    terminal.classList.remove('ended');
    statusLine.classList.remove('failed');
    statusLine.textContent = 'arithdemo is running';
    line.focus();
    try {
      const compiled = await compiling;
      let status = 0;
      try {
        await way.run(compiled);
      } catch (error) {
        if (!(error instanceof Exit)) throw error;
        status = error.status;
      }
      finish(`arithdemo exited with status ${status}`, false);
      againButton.hidden = false;
      againButton.focus();
    } catch (error) {
      finish(`arithdemo cannot run here: ${error.message}`, true);
    }
  }

  function start() {
    wire();
    run();
  }
  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', start);
  } else {
    start();
  }
})();
