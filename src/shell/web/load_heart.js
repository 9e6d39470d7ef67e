// Instantiates the WebAssembly module from the bytes the page holds and
// answers its window heart (heart.js).
"use strict";

async function loadHeart() {
  // Without WebAssembly (some locked-down browsers switch it off, a site's
  // security policy can refuse it) there is no window heart: the page's
  // script waits for one that never comes (mark_runnable.js says why).
  if (!document.documentElement.classList.contains("runs")) {
    return new Promise(() => {});
  }
  // The module's bytes, from the string the page holds them in (one character
  // per byte, XORed with the key; see embed_wasm.py). An indexed loop: the
  // typed array's from() walks the string by its iterator and calls back for
  // each of its sixty thousand characters, some milliseconds of the start.
  const n = ohmcalcWasmBytes.length;
  const wasm = new Uint8Array(n);
  for (let i = 0; i < n; i++) {
    wasm[i] = ohmcalcWasmBytes.charCodeAt(i) ^ ohmcalcWasmKey;
  }
  const module = await OhmCalcModule({ wasm });
  return module.heart();
}
