// The module for this engine, compiled as the page's head is parsed, and
// admitted, as the page's other scripts are, by its hash in the
// Content-Security-Policy. The build for JSPI, which every engine with JSPI
// runs, is in the page itself, as base64 in a block of text that no browser
// runs (#module-jspi, which web/make-page writes just before this script):
// it is decoded and compiled here at once, and terminal.js runs it before
// the page's body is parsed, so that its lines are there for the page's
// first frame whatever the engine reads or lays out first. An engine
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
  if (typeof wasm !== 'object' || typeof wasm.instantiate !== 'function') return;
  loading.way = typeof wasm.Suspending === 'function' &&
    typeof wasm.promising === 'function' ? 'jspi' : 'asyncify';
  var name = 'module-' + loading.way;
  var inPage = document.getElementById(name);
  if (inPage) {
    compile(inPage.textContent);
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
