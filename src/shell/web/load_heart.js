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
  // per byte, XORed with the key; see embed_wasm.py).
  const wasm = Uint8Array.from(ohmcalcWasmBytes, (c) => c.charCodeAt(0) ^ ohmcalcWasmKey);
  const module = await OhmCalcModule({ wasm });
  return module.heart();
}
