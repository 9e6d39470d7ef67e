// Start-up of the web page to a usable window, in Debian's headless Chromium:
// from the start of the page's loading (its time origin) to the moment the
// window heart has placed the controls and given Edit1 the first focus, as
// the page records it. The first load after the browser starts is reported
// apart from the later ones (median, min, max). Wall-clock times: a loaded
// machine inflates them, so the load average is printed beside them.
//
//   node bench/web/startup.mjs [RUNS]        (RUNS later loads, default 15)
import { gzipSync } from "node:zlib";
import { readFileSync } from "node:fs";
import { cpus, loadavg } from "node:os";

import { launch, pagePath, pageUrl } from "../../tests/web/browser.mjs";

const runs = Number(process.argv[2] ?? 15);
const bytes = readFileSync(pagePath);

const browser = await launch({ locale: "en-US" });
const loads = [];
try {
  for (let i = 0; i <= runs; ++i) {
    const page = await browser.context.newPage();
    await page.goto(pageUrl);
    await page.waitForSelector("html[data-ready='true']");
    loads.push(Number(await page.evaluate(() => document.documentElement.dataset.readyMs)));
    await page.close();
  }
} finally {
  await browser.close();
}

function report(what, [first, ...later]) {
  later.sort((a, b) => a - b);
  const median = later[Math.floor(later.length / 2)];
  console.log(`${what}, first load: ${first.toFixed(1)} ms`);
  console.log(
    `${what}, ${later.length} later loads: median ${median.toFixed(1)} ms, ` +
      `min ${later[0].toFixed(1)} ms, max ${later[later.length - 1].toFixed(1)} ms`,
  );
}
console.log(`page: ${bytes.length} bytes, ${gzipSync(bytes, { level: 9 }).length} bytes gzip -9`);
report("start-up to usable", loads);
console.log(`load average: ${loadavg().map((l) => l.toFixed(2)).join(" ")} on ${cpus().length} cores`);
