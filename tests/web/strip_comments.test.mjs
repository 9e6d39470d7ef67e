// The page's script and style as the browser gets them: without comments and
// indentation, and doing exactly what the source does. No browser needed.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { test } from "node:test";
import vm from "node:vm";

import { repoRoot } from "./browser.mjs";

const script = path.join(repoRoot, "src/shell/web/strip_comments.py");

function strip(kind, text) {
  const folder = mkdtempSync(path.join(tmpdir(), "ohmcalc-strip-"));
  try {
    writeFileSync(path.join(folder, "in"), text);
    execFileSync("python3", [script, kind, path.join(folder, "in"), path.join(folder, "out")]);
    return readFileSync(path.join(folder, "out"), "utf8");
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

test("a script loses its comment lines and indentation, and a template spanning lines keeps its own", () => {
  const source = [
    '"use strict";',
    "// A comment with a lone ` in it.",
    "const a = 1; // kept: after code",
    "    // indented comment",
    "",
    "const text = `first",
    "  // not a comment: inside the template",
    "    indented ${a}`;",
    "  const b = `one line ${a}`;",
    "text + '|' + b;",
  ].join("\n");
  const stripped = strip("js", source);
  assert.equal(vm.runInNewContext(stripped), vm.runInNewContext(source));
  assert.equal(
    stripped,
    [
      '"use strict";',
      "const a = 1; // kept: after code",
      "const text = `first",
      "  // not a comment: inside the template",
      "    indented ${a}`;",
      "const b = `one line ${a}`;",
      "text + '|' + b;",
      "",
    ].join("\n"),
  );
});

test("a style loses its comments, indentation and empty lines", () => {
  const source = "/* one\n   two */\n.a {\n  color: red; /* inline */\n}\n\n/* last */\n";
  assert.equal(strip("css", source), ".a {\ncolor: red;\n}\n");
});
