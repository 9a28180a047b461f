// The module for this engine, compiled as the page's head is parsed, and
// admitted, as the page's other scripts are, by its hash in the
// Content-Security-Policy. The build for JSPI, which every engine with JSPI
// runs, is in the page itself, as base64 in a block of text that no browser
// runs (#module-jspi, which web/make-page writes just before this script):
// it is decoded here at once and compiled off the main thread, which goes
// on parsing the page meanwhile, and terminal.js runs it as soon as it is
// compiled. Should a frame come first, the module is compiled on this
// thread at the start of that frame, before its style and layout, so that
// the program's lines are in the page's first frame whatever the engine
// reads, compiles or lays out first. An engine
// without JSPI asks for the build transformed by Asyncify, which is in a
// classic script of its own (module-asyncify.js, since a page opened from a
// file may not fetch() a module), handing it over as base64. terminal.js
// takes the module from window.arithdemoLoad. Kept to what every engine with
// WebAssembly parses (no BigInt, no ??), so that an old one says why it
// cannot run the program rather than stop half-way.
'use strict';

(function load(root) {
  var wasm = root.WebAssembly;
  var loading = { way: null, module: null, error: null, done: false, then: null };
  root.arithdemoLoad = loading;
  var settle = function settle() {
    loading.done = true;
    if (loading.then) loading.then();
  };
  // The bytes of a module handed over as base64: this one and, later, that
  // of "Try your own numbers".
  loading.decode = function decode(text) {
    if (typeof Uint8Array.fromBase64 === 'function') return Uint8Array.fromBase64(text);
    var binary = atob(text);
    var bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
    return bytes;
  };
  var compile = function compile(text) {
    try {
      var bytes = loading.decode(text);
      try {
        loading.module = new wasm.Module(bytes);
      } catch (error) {
        // An engine that compiles no module this large on this thread.
        if (!(error instanceof RangeError)) throw error;
        loading.module = wasm.compile(bytes);
      }
    } catch (error) {
      loading.error = error;
    }
    settle();
  };
  // The page's own build: compiled off the main thread, or, should a frame
  // come before that is done, on it, at the start of that frame (its
  // animation frame callbacks, and the promises they settle, run before
  // its style and layout), whichever comes first.
  var compileSoon = function compileSoon(text) {
    var bytes;
    try {
      bytes = loading.decode(text);
    } catch (error) {
      loading.error = error;
      settle();
      return;
    }
    var taken = false;
    var take;
    loading.module = new Promise(function made(resolve) { take = resolve; });
    var first = function first(module) {
      if (taken) return;
      taken = true;
      take(module);
    };
    wasm.compile(bytes).then(first, function failed(error) { first(Promise.reject(error)); });
    if (typeof requestAnimationFrame === 'function') {
      requestAnimationFrame(function now() {
        if (taken) return;
        try {
          first(new wasm.Module(bytes));
        } catch (error) {
          // Left to the compile under way, which says why.
        }
      });
    }
    settle();
  };
  if (typeof wasm !== 'object' || typeof wasm.instantiate !== 'function') return;
  loading.way = typeof wasm.Suspending === 'function' &&
    typeof wasm.promising === 'function' ? 'jspi' : 'asyncify';
  var name = 'module-' + loading.way;
  var inPage = document.getElementById(name);
  if (inPage) {
    compileSoon(inPage.textContent);
    return;
  }
  root.arithdemoModule = compile;
  // Not deferred, as a script after the style sheet would be: the program
  // may run before the style sheet comes, while the main thread has little
  // else to do. The script holds the first frame back, where the engine
  // knows blocking="render", until it has run.
  var file = name + '.js';
  var script = document.createElement('script');
  script.src = file;
  script.setAttribute('blocking', 'render');
  script.fetchPriority = 'high';
  script.onerror = function failed() {
    // Said in the terminal's words (terminal.js).
    loading.error = { why: 'terminal.unloaded', file: file };
    settle();
  };
  document.head.appendChild(script);
}(window));
