// Start-up of the web page to a usable window against a static page of the
// same nine controls, in Debian's headless Chromium.
//
// The static page is the calculator page itself as it stands once usable,
// with every script taken out: the same markup, style and placed controls,
// Edit1 focused by `autofocus`. It is usable when it has loaded (the end of
// its load event). The calculator page is usable when the window heart has
// placed the controls and Edit1 holds the first focus with its "0" selected,
// as the page records it (`data-ready-ms`). Both are times in the page from
// the start of its navigation. The two pages are loaded alternately, each in
// a fresh browser context; one load of each before the runs warms the
// browser up and is not counted. Wall-clock times: a loaded machine inflates
// them, so the load average is printed beside them.
//
//   node bench/web/startup.mjs [RUNS]        (RUNS loads of each, default 20)
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { cpus, loadavg, tmpdir } from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { deflateSync, gzipSync } from "node:zlib";

import { launchChromium, pagePath, pageUrl } from "../../tests/web/browser.mjs";

const runs = Number(process.argv[2] ?? 20);
const bytes = readFileSync(pagePath);
const contextOptions = { locale: "en-US", viewport: { width: 460, height: 220 } };

const browser = await launchChromium();
const folder = mkdtempSync(path.join(tmpdir(), "ohmcalc-bench-"));
const loadsBefore = loadavg();

// Opens `url` in a fresh context, waits until `ready` holds in the page and
// answers `measure`'s figure, taken in the page.
async function load(url, ready, measure) {
  const context = await browser.newContext(contextOptions);
  try {
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(ready);
    return await page.evaluate(measure);
  } finally {
    await context.close();
  }
}

const pageReady = () => document.documentElement.dataset.ready === "true";
const pageUsable = () => Number(document.documentElement.dataset.readyMs);
// The end of the load event is only written once the event has finished.
const staticLoaded = () => performance.getEntriesByType("navigation")[0]?.loadEventEnd > 0;
const staticUsable = () => performance.getEntriesByType("navigation")[0].loadEventEnd;

const pageTimes = [];
const staticTimes = [];
try {
  // The static page: the usable calculator page's document, scripts removed,
  // the focus given by markup.
  const snapshot = await load(pageUrl, pageReady, () => {
    const copy = document.documentElement.cloneNode(true);
    for (const script of copy.querySelectorAll("script")) {
      script.remove();
    }
    delete copy.dataset.ready;
    delete copy.dataset.readyMs;
    copy.querySelector("#Edit1").setAttribute("autofocus", "");
    return `<!DOCTYPE html>\n${copy.outerHTML}`;
  });
  const staticPath = path.join(folder, "static.html");
  writeFileSync(staticPath, snapshot);
  const staticUrl = pathToFileURL(staticPath).href;

  const loadPage = () => load(pageUrl, pageReady, pageUsable);
  const loadStatic = () => load(staticUrl, staticLoaded, staticUsable);
  await loadPage();
  await loadStatic();
  for (let i = 0; i < runs; ++i) {
    pageTimes.push(await loadPage());
    staticTimes.push(await loadStatic());
  }
  console.log(`static page: ${Buffer.byteLength(snapshot)} bytes`);
} finally {
  await browser.close();
  rmSync(folder, { recursive: true, force: true });
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length / 2;
  return sorted.length % 2 ? sorted[Math.floor(middle)] : (sorted[middle - 1] + sorted[middle]) / 2;
};
function report(what, times) {
  const sorted = [...times].sort((a, b) => a - b);
  console.log(
    `${what}: median ${median(times).toFixed(1)} ms of ${times.length} loads ` +
      `(min ${sorted[0].toFixed(1)}, max ${sorted[sorted.length - 1].toFixed(1)})`,
  );
}
const averages = (loads) => loads.map((l) => l.toFixed(2)).join(" ");
console.log(
  `page: ${bytes.length} bytes, ${gzipSync(bytes, { level: 9 }).length} bytes gzip -9, ` +
    `${deflateSync(bytes, { level: 9 }).length} bytes zlib`,
);
report("calculator page, usable", pageTimes);
report("static page, loaded", staticTimes);
console.log(`ratio of the medians: ${(median(pageTimes) / median(staticTimes)).toFixed(2)}`);
console.log(
  `load average before ${averages(loadsBefore)}, after ${averages(loadavg())} ` +
    `on ${cpus().length} cores`,
);
