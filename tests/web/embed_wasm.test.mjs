// The module's bytes as the page holds them: a string literal that brings
// back every byte, parses in strict mode and cannot end or change the script
// element it is inlined into. No browser needed.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { test } from "node:test";
import vm from "node:vm";

import { repoRoot } from "./browser.mjs";

const script = path.join(repoRoot, "src/shell/web/embed_wasm.py");

function embed(bytes) {
  const folder = mkdtempSync(path.join(tmpdir(), "ohmcalc-embed-"));
  try {
    writeFileSync(path.join(folder, "in.wasm"), bytes);
    execFileSync("python3", [script, path.join(folder, "in.wasm"), path.join(folder, "out.js")]);
    return readFileSync(path.join(folder, "out.js"), "utf8");
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

test("every byte comes back, next to any other, from a strict-mode literal", () => {
  // Every byte value, then the pairs that trip a literal up: a NUL before a
  // digit (an octal escape in sloppy mode, an error in strict mode), a
  // backslash before a quote, CR LF, and the openings of markup.
  const tricky = [..."\u00000\u00007\\\"\r\n</script><!--<script"].map((c) => c.charCodeAt(0));
  const bytes = Uint8Array.from([...Array(256).keys(), ...tricky]);
  const source = embed(bytes);
  const [key, text] = vm.runInNewContext(
    `"use strict"; ${source}; [ohmcalcWasmKey, ohmcalcWasmBytes]`,
  );
  assert.deepEqual(Uint8Array.from(text, (c) => c.charCodeAt(0) ^ key), bytes);
  // Nothing in it that HTML's parser would end, replace or fold.
  assert.doesNotMatch(source, /[<\r\u0000]/);
});
