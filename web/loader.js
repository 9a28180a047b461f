// The first script of the page, written into its head by web/make-page
// before the host and the terminal, and admitted, as they are, by its hash
// in the Content-Security-Policy. It asks for the module's script while the
// parser is still in the head, so that it comes with the style sheet: only
// the build that this engine can run, the one for JSPI where the engine has
// it, else the one transformed by Asyncify. That script hands the module
// over as base64, which is decoded and compiled here at once; terminal.js
// takes it from window.arithdemoLoad. Kept to what every engine with WebAssembly parses
// (no BigInt, no ??), so that an old one says why it cannot run the
// program rather than stop half-way.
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
  if (typeof wasm === 'object' && typeof wasm.instantiate === 'function') {
    loading.way = typeof wasm.Suspending === 'function' &&
      typeof wasm.promising === 'function' ? 'jspi' : 'asyncify';
    root.arithdemoModule = function arrived(text) {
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
    // Not deferred, as a script after the style sheet would be: the program
    // may run before the style sheet comes, while the main thread has
    // little else to do, and its lines are there for the first frame. The
    // script holds that frame back, where the engine knows
    // blocking="render", until it has run.
    var name = 'module-' + loading.way + '.js';
    var script = document.createElement('script');
    script.src = name;
    script.setAttribute('blocking', 'render');
    script.fetchPriority = 'high';
    script.onerror = function failed() {
      // Said in the terminal's words (terminal.js).
      loading.error = { why: 'terminal.unloaded', file: name };
      settle();
    };
    document.head.appendChild(script);
  }
}(window));
