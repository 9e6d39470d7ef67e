// The glue instantiates its module through WebAssembly.instantiate, which
// compiles in the background and answers a turn of the event loop later:
// after the rest of the page has been read and laid out, and, on a busy
// machine, a long while after. Small as the module is, it compiles in a few
// milliseconds, so the glue is given (in its own scope only) an instantiate
// that compiles and instantiates at once and answers a promise already kept.
var WebAssembly = Object.assign(Object.create(globalThis.WebAssembly), {
  instantiate(bytes, imports) {
    const module = new globalThis.WebAssembly.Module(bytes);
    return Promise.resolve({ module, instance: new globalThis.WebAssembly.Instance(module, imports) });
  },
});
