// The first script of the page, written into its head by web/make-page and
// admitted by its hash in the Content-Security-Policy. It asks for the
// page's scripts while the parser is still in the head, so that they come
// with the style sheet, and the module's first: only the build that this
// engine can run, the one for JSPI where the engine has it, else the one
// transformed by Asyncify. That script hands the module over as base64,
// which is decoded and compiled here at once; terminal.js takes it from
// window.arithdemoLoad. Kept to what every engine with WebAssembly parses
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
  // None of these waits for the style sheet, as a deferred script would:
  // the program may run before it comes, while the main thread has little
  // else to do, and its lines are there for the first frame, which the
  // style sheet holds back. The scripts hold it back too, where the engine
  // knows blocking="render"; the page's own two run in their order.
  var ask = function ask(name, ordered) {
    var script = document.createElement('script');
    script.src = name;
    script.async = !ordered;
    script.setAttribute('blocking', 'render');
    script.onerror = function failed() {
      loading.error = new Error('could not load ' + name);
      settle();
    };
    document.head.appendChild(script);
    return script;
  };
  if (typeof wasm === 'object' && typeof wasm.instantiate === 'function') {
    loading.way = typeof wasm.Suspending === 'function' &&
      typeof wasm.promising === 'function' ? 'jspi' : 'asyncify';
    root.arithdemoModule = function arrived(text) {
      try {
        var bytes;
        if (typeof Uint8Array.fromBase64 === 'function') {
          bytes = Uint8Array.fromBase64(text);
        } else {
          var binary = atob(text);
          bytes = new Uint8Array(binary.length);
          for (var i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
        }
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
    ask('module-' + loading.way + '.js', false).fetchPriority = 'high';
  }
  ask('wasi-host.js', true);
  ask('terminal.js', true);
}(window));
