// The window shows only where the calculator can run; elsewhere a sentence in
// its place says what is missing. Marked by a script rather than by noscript,
// so that a browser running no script of the page's shows the sentence even
// where it would still hide noscript's content. WebAssembly can be there and
// still refused, by the Content-Security-Policy a site serves the page with:
// the smallest module, compiled and instantiated here, tells (WebKit refuses
// only the instance).
(() => {
  let mark = "no-webassembly";
  if (typeof WebAssembly === "object") {
    try {
      new WebAssembly.Instance(new WebAssembly.Module(Uint8Array.of(0, 97, 115, 109, 1, 0, 0, 0)));
      mark = "runs";
    } catch (e) {
      mark = "no-webassembly-permission";
    }
  }
  document.documentElement.classList.add(mark);
})();
