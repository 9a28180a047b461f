// Runs arithdemo, built for WASI, in this page, with the page as its terminal.
//
// The program blocks in one read of standard input; the host (wasi-host.js)
// suspends the WebAssembly there until a line is typed, through JSPI where
// the engine has it and otherwise through a build transformed by Asyncify.
// Each way needs its own build of the module, as base64 (the JSPI build in
// the page itself, the Asyncify build in a classic script of its own, since
// a page opened from a file may not fetch() one), and the loader in the
// page's head (loader.js) compiles the one chosen. This script is written
// into the page's head, before the style sheet: the program's first run
// starts as soon as the module is compiled, before the body is parsed, and
// what it prints waits here until the terminal is there, which is wired as
// soon as the parser has made it, so that the four lines are in the first
// frame that shows the terminal. It keeps to what every engine with
// WebAssembly parses (no BigInt, no ??), so that an old one says why it
// cannot run the program rather than stop half-way.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  let screen;
  let line;
  let terminal;
  let statusLine;
  let eofButton;
  let againButton;
  let hint;

  // On a touch screen there is no Ctrl-D to press, and the keyboard opens
  // only once the terminal is tapped.
  const touch = () => typeof matchMedia === 'function' &&
    matchMedia('(pointer: coarse)').matches &&
    !matchMedia('(any-pointer: fine)').matches;
  const { say } = window.arithdemoWords;

  // Standard input as a terminal in line mode gives it: one chunk for each
  // line once Enter is pressed, and end of input as a chunk of no bytes.
  const input = {
    pending: [],    // Uint8Arrays sent and not yet read
    waiting: null,  // resolves the read that waits for a line
    send(bytes) {
      if (this.waiting) {
        const wake = this.waiting;
        this.waiting = null;
        wake(bytes);
      } else {
        this.pending.push(bytes);
      }
    },
    read() {
      return this.pending.length > 0
        ? this.pending.shift()
        : new Promise((resolve) => { this.waiting = resolve; });
    },
  };

  // What the first run prints before the parser has made the terminal's
  // output: [fd, text].
  let held = [];

  function show(fd, text) {
    if (text === '') return;
    if (!screen) {
      held.push([fd, text]);
      return;
    }
    if (fd === 1) {
      screen.output.append(document.createTextNode(text));
    } else {
      const span = document.createElement('span');
      span.className = 'stderr';
      span.dataset.label = say('terminal.stderr');
      span.textContent = text;
      screen.output.append(span);
    }
    if (screen.before) screen.before.classList.add('fresh');
  }

  // The terminal's output, as soon as the parser has made it, with what the
  // first run has printed so far; the rest of the terminal may come later.
  function attach() {
    if (screen) return;
    screen = { output: $('output'), before: $('before'), after: $('after') };
    for (const [fd, text] of held) show(fd, text);
    held = [];
  }

  // An output stream of the terminal, decoding UTF-8 across writes.
  function output(fd) {
    const decoder = new TextDecoder();
    return { write: (bytes) => show(fd, decoder.decode(bytes, { stream: true })) };
  }

  let way = null;
  let starting = false; // from run() until the line first has the cursor

  // The module for this engine, compiled once for every run. The loader in
  // the page's head has compiled it before this script runs, or, where it
  // had to ask for its script, compiles it when that comes.
  function prepare() {
    const loading = window.arithdemoLoad;
    if (!loading || !loading.way) return Promise.reject({ why: 'terminal.no-webassembly' });
    way = loading.way;
    return new Promise((resolve, reject) => {
      const take = () => {
        if (loading.error) reject(loading.error);
        else resolve(loading.module);
      };
      if (loading.done) take();
      else loading.then = take;
    });
  }
  const compiling = prepare();
  compiling.catch(() => {}); // run() reports it

  // A run of the program, up to its first read: a promise of its status.
  // What was typed since the run was asked for is its input: the first
  // run's, typed before its module came, and another's, typed at once after
  // Run again (run() clears what was left of the run before).
  const launch = (compiled) => new WASI({ fds: [input, output(1), output(2)] })
    .start(compiled, way);
  // The first run starts once the module is compiled, in the page's head.
  const first = compiling.then(launch);
  first.catch(() => {}); // run() reports it

  function caretOr(otherwise) {
    return line.selectionStart === null ? otherwise : line.selectionStart;
  }

  // Typing that follows what the program printed stands a little apart
  // from it, so that 3.140625 and a typed 42 do not read as one number.
  const afterProgram = () => {
    const last = screen.output.lastChild;
    return last !== null && !(last.classList && last.classList.contains('typed'));
  };

  // The line being typed, shown at the cursor as a terminal echoes it.
  function echo() {
    screen.before.classList.toggle('fresh', afterProgram());
    const at = caretOr(line.value.length);
    screen.before.textContent = line.value.slice(0, at);
    screen.after.textContent = line.value.slice(at);
  }

  // What was typed stays on the screen in its own look, apart from what
  // the program printed.
  function send(text) {
    const typed = document.createElement('span');
    typed.className = afterProgram() ? 'typed fresh' : 'typed';
    typed.textContent = text;
    screen.output.append(typed);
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
    // Parsed by now, if not yet when attach() took the output.
    screen.before = $('before');
    screen.after = $('after');
    line = $('line');
    terminal = $('terminal');
    statusLine = $('status');
    eofButton = $('eof');
    againButton = $('again');
    hint = $('hint');
    if (touch()) eofButton.querySelector('.keys').remove();
    const keys = (event) => {
      if (line.disabled) return;
      if (event.key === 'Enter') {
        event.preventDefault();
        enter();
      } else if ((event.key === 'd' || event.key === 'D') && event.ctrlKey &&
                 !event.altKey && !event.metaKey) {
        event.preventDefault();
        endOfInput();
      }
    };
    line.addEventListener('keydown', keys);
    // Keys typed while the program starts, before the line has the cursor
    // (the page still loading, or just after a click on Run again, which
    // hides the button that had it), are the program's, as a console keeps
    // what is typed ahead for its first read: the line takes the cursor
    // and the key, and an Enter among them is the line's, never a click on
    // the hidden button.
    document.addEventListener('keydown', (event) => {
      const at = document.activeElement;
      if (!starting || event.key === 'Tab' ||
          (at && at !== document.body && at !== againButton)) return;
      line.focus();
      keys(event);
    }, true);
    line.addEventListener('focus', () => { starting = false; });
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
    // The explanation points at the program's source: show it, not only
    // scroll to where it lies closed. The links come later in the page
    // than the terminal, which is wired before they are parsed.
    document.addEventListener('click', (event) => {
      if (event.target.closest && event.target.closest('a[href="#source"]')) {
        $('source').open = true;
      }
    });
  }

  function finish(text, failed) {
    starting = false;
    line.disabled = true;
    eofButton.disabled = true;
    terminal.classList.add('ended');
    statusLine.textContent = text;
    statusLine.classList.toggle('failed', failed);
    hint.textContent = failed ? '' : say('terminal.hint-ended');
  }

  // `started`, the first run, which began before the terminal was there and
  // whose lines are in it already; else a run begins here, on a clear
  // screen.
  async function run(started) {
    if (!started) {
      screen.output.textContent = '';
      input.pending = [];
      input.waiting = null;
    }
    line.value = '';
    echo();
    line.disabled = false;
    eofButton.disabled = false;
    againButton.hidden = true;
    starting = true;
    terminal.classList.remove('ended');
    statusLine.classList.remove('failed');
    statusLine.textContent = say('terminal.running');
    hint.textContent = say(touch() ? 'terminal.hint-touch' : 'terminal.hint-keys');
    try {
      const running = started || launch(await compiling);
      // Focused in the next frame's own update rather than now: focusing
      // forces a style and layout pass, which before the page's first frame
      // (the style sheet may not be there yet) would be done again for it.
      // And not before the page is parsed: an address's fragment that names
      // an element of the page takes the focus away once that is parsed.
      // Without scrolling: a link to further down the page (the explanation,
      // or numbers that the section shows first) keeps its place.
      const focus = () => requestAnimationFrame(() => {
        if (!line.disabled) line.focus({ preventScroll: true });
      });
      if (document.readyState === 'loading') {
        document.addEventListener('DOMContentLoaded', focus);
      } else {
        focus();
      }
      // Once the four lines are painted, so as to cost them nothing; its
      // script comes at the end of the page.
      setTimeout(() => {
        const explore = window.arithdemoNumbersLoader;
        if (explore) explore.loadWhenNear();
      }, 500);
      const status = await running;
      finish(say('terminal.exited', { status }), false);
      againButton.hidden = false;
      againButton.focus();
    } catch (error) {
      finish(say('terminal.cannot-run', { why: reason(error) }), true);
    }
  }

  // Why the program cannot run: in the page's words where the page knows
  // why (the loader and prepare() name them), else the engine's own.
  function reason(error) {
    if (error instanceof WASI.MissingImport) {
      return say('terminal.missing-import', { import: error.import });
    }
    return error.why ? say(error.why, error) : error.message;
  }

  let wired = false;
  function start() {
    if (wired) return;
    wired = true;
    attach();
    wire();
    run(first);
  }
  // The lines as soon as the parser has made the terminal's output, and the
  // rest once it has made its last control: a page may be drawn before the
  // rest of its body is parsed, and a mutation observer's call comes before
  // the next frame.
  if (document.readyState === 'loading') {
    const parsed = new MutationObserver(() => {
      if ($('output')) attach();
      if (!$('again')) return;
      parsed.disconnect();
      start();
    });
    parsed.observe(document, { childList: true, subtree: true });
    document.addEventListener('DOMContentLoaded', start);
  } else {
    start();
  }
})();
