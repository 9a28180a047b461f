// Calls into the page's arithmetic module (web/numbers.cpp, built for
// WebAssembly as a reactor): the same few lines for the page's "Try your
// own numbers" and for tools/grid-figure in node, which draws why.md's
// figures from the same module. The interface is in the header comment of
// web/numbers.cpp.
'use strict';

(function share(root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make();
  else root.arithdemoNumbersCall = make();
}(typeof self === 'object' ? self : this, () => {
  const ENOSYS = 52;

  // The module's exports, initialised. A reactor needs nothing of a WASI
  // host for this arithmetic; any call it makes all the same is answered
  // "not supported" rather than refused at instantiation.
  function instantiate(bytes) {
    const module = new WebAssembly.Module(bytes);
    const imports = {};
    for (const { module: space, name, kind } of WebAssembly.Module.imports(module)) {
      if (kind !== 'function') {
        // `import` names it for the page, which says so in its own words.
        throw Object.assign(new Error(`the module needs ${space}.${name}`),
          { import: `${space}.${name}` });
      }
      imports[space] = imports[space] || {};
      imports[space][name] = () => ENOSYS;
    }
    const { exports } = new WebAssembly.Instance(module, imports);
    if (exports._initialize) exports._initialize();
    return exports;
  }

  // The module's answer to one request, as the text it wrote: each string
  // NUL-terminated in the module's buffer. Only printable ASCII can be valid
  // input, so anything else goes in as one byte that is not: a NUL would end
  // a field early (5, for 5\0x), and a character of three bytes would make a
  // field of 1001 characters too long for the buffer.
  function answer(exports, name, strings, extra = []) {
    const encoder = new TextEncoder();
    const bytes = strings.map((s) => encoder.encode(s.replace(/[^\x20-\x7e]/g, '?')));
    const size = bytes.reduce((sum, b) => sum + b.length + 1, 0);
    const at = exports.numbers_buffer(size);
    if (at === 0) return '{"ok":false,"error":"internal"}';
    const memory = new Uint8Array(exports.memory.buffer);
    const pointers = [];
    let p = at;
    for (const b of bytes) {
      memory.set(b, p);
      memory[p + b.length] = 0;
      pointers.push(p);
      p += b.length + 1;
    }
    const result = exports[name](...pointers, ...extra);
    const view = new Uint8Array(exports.memory.buffer);
    const end = view.indexOf(0, result);
    return new TextDecoder().decode(view.subarray(result, end));
  }

  // That answer, read as JSON.
  const ask = (exports, name, strings, extra = []) =>
    JSON.parse(answer(exports, name, strings, extra));

  // The most characters a field may have: the module's own limit, which the
  // page names to a reader that types more.
  const fieldMax = (exports) => exports.numbers_field_max();

  return { instantiate, answer, ask, fieldMax };
}));
