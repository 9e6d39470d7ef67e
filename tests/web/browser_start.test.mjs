// Starting a browser session: a browser or driver that never answers makes
// the start fail within its limit, after one more try, with the engine and
// the step named. Each engine's program is replaced by one that hangs.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { chmodSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import { pathToFileURL } from "node:url";

import { engines } from "./browser.mjs";

const limitMs = 2000;
let folder;
before(() => {
  folder = mkdtempSync(path.join(tmpdir(), "ohmcalc-start-"));
});
after(() => {
  rmSync(folder, { recursive: true, force: true });
});

// A program that notes each start in `log`, then hangs: a browser that
// never comes up, or a WebDriver that answers its status but no session.
function hangingProgram(engine, log) {
  const file = path.join(folder, `${engine}-hangs`);
  const body =
    engine === "webkit"
      ? `#!/usr/bin/env node
require("fs").appendFileSync(${JSON.stringify(log)}, "start\\n");
const port = process.argv.find((a) => a.startsWith("--port=")).slice(7);
require("http").createServer((request, response) => {
  if (request.url === "/status") response.end('{"value":{"ready":true,"message":""}}');
}).listen(port, "127.0.0.1");
`
      : `#!/bin/sh
echo start >> ${JSON.stringify(log)}
exec sleep 600
`;
  writeFileSync(file, body);
  chmodSync(file, 0o755);
  return file;
}

const programVariable = { chromium: "OHM_CHROMIUM", firefox: "OHM_FIREFOX", webkit: "OHM_WEBKIT_DRIVER" };

for (const engine of engines) {
  test(`${engine}: a start that hangs fails within its limit, tried twice, naming the engine and step`, async () => {
    const log = path.join(folder, `${engine}.log`);
    writeFileSync(log, "");
    const script = `import { openBrowser } from ${JSON.stringify(pathToFileURL(path.resolve("browser.mjs")).href)};
try { const b = await openBrowser(${JSON.stringify(engine)}); await b.close(); console.log("started"); }
catch (e) { console.log(e.message); }`;
    const started = Date.now();
    // The first line the start answers with, taken when it comes (a browser
    // given up may keep the process a while longer).
    const child = spawn(process.execPath, ["--input-type=module", "-e", script], {
      env: { ...process.env, [programVariable[engine]]: hangingProgram(engine, log),
        OHM_BROWSER_START_LIMIT_MS: String(limitMs) },
      stdio: ["ignore", "pipe", "ignore"],
    });
    const output = await new Promise((resolve) => {
      let out = "";
      child.stdout.on("data", (chunk) => {
        out += chunk;
        if (out.includes("\n")) resolve(out);
      });
      child.on("exit", () => resolve(out));
    });
    child.kill();
    const seconds = (Date.now() - started) / 1000;
    assert.match(output, new RegExp(`^${engine}: the browser session did not start, twice`));
    assert.match(output, engine === "webkit" ? /creating the session/ : /starting the browser/);
    assert.equal(readFileSync(log, "utf8"), "start\nstart\n", "two starts");
    assert.ok(seconds < 20, `${seconds} s`);
  });
}
