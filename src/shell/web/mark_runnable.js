// The window shows only where the calculator can run; elsewhere a sentence in
// its place says what is missing. Marked by a script rather than by noscript,
// so that a browser running no script of the page's shows the sentence even
// where it would still hide noscript's content.
document.documentElement.classList.add(typeof WebAssembly === "object" ? "runs" : "no-webassembly");
