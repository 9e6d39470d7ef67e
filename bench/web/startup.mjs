// Start-up of the web page to a usable window against a static page of the
// same nine controls, in Debian's headless Chromium and Firefox ESR.
//
// The static page is the calculator page itself as it stands once usable,
// with every script taken out: the same markup, style and placed controls,
// each field's "0" written into its markup, Edit1 focused by `autofocus`.
// Both pages are usable at the same moment: when Edit1 gets the focus, the
// window placed and its fields holding their texts (the calculator page
// selects the "0" in the same task). That moment is taken in the page, from
// the start of its navigation, by a listener the browser adds before the
// page's own first byte is read (an init script), the same for both pages.
// The two pages are loaded alternately, each in a fresh browser context; one
// load of each before the runs warms the browser up and is not counted.
// Wall-clock times: a loaded machine inflates them, so the load average is
// printed beside them. WebKitGTK is not measured: WebKitWebDriver has neither
// fresh contexts nor init scripts.
//
//   node bench/web/startup.mjs [RUNS] [ENGINES]   (20 loads of each, chromium)
//   node bench/web/startup.mjs 20 chromium,firefox
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { cpus, loadavg, tmpdir } from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { deflateSync, gzipSync } from "node:zlib";

import { launchChromium, launchFirefoxBare, pagePath, pageUrl } from "../../tests/web/browser.mjs";

const runs = Number(process.argv[2] ?? 20);
const engines = (process.argv[3] ?? "chromium").split(",");
const bytes = readFileSync(pagePath);
const viewport = { width: 460, height: 220 };

// Notes when Edit1 gets the focus, in the page's own time.
function noteFocus() {
  document.addEventListener(
    "focusin",
    (event) => {
      if (event.target.id === "Edit1" && window.ohmUsableMs === undefined) {
        window.ohmUsableMs = performance.now();
      }
    },
    true,
  );
}
const usable = () => window.ohmUsableMs;
const fieldsHold = () => ["Edit1", "Edit2", "Edit3"].map((id) => document.getElementById(id)?.value);

// A browser whose every load is a fresh context with the focus note:
// { load(url) -> [usable ms, field texts], close() }.
async function openEngine(engine) {
  if (engine === "chromium") {
    const browser = await launchChromium();
    return {
      async load(url) {
        const context = await browser.newContext({ locale: "en-US", viewport });
        try {
          await context.addInitScript(noteFocus);
          const page = await context.newPage();
          await page.goto(url);
          await page.waitForFunction(usable);
          return [await page.evaluate(usable), await page.evaluate(fieldsHold)];
        } finally {
          await context.close();
        }
      },
      close: () => browser.close(),
    };
  }
  if (engine === "firefox") {
    const browser = await launchFirefoxBare();
    return {
      async load(url) {
        const context = await browser.createBrowserContext();
        try {
          const page = await context.newPage();
          await page.setViewport(viewport);
          await page.evaluateOnNewDocument(noteFocus);
          await page.goto(url);
          await page.waitForFunction(usable);
          return [await page.evaluate(usable), await page.evaluate(fieldsHold)];
        } finally {
          await context.close();
        }
      },
      close: () => browser.close(),
    };
  }
  throw new Error(`${engine}: no start-up figure (WebKitWebDriver has no fresh contexts nor init scripts)`);
}

// The static page: the usable calculator page's document, scripts removed,
// the fields' texts in their markup, the focus given by markup.
async function staticSnapshot() {
  const browser = await launchChromium();
  try {
    const page = await browser.newPage({ viewport });
    await page.goto(pageUrl);
    await page.waitForFunction(() => document.documentElement.dataset.ready === "true");
    return await page.evaluate(snapshot);
  } finally {
    await browser.close();
  }
}

function snapshot() {
  const copy = document.documentElement.cloneNode(true);
  for (const script of copy.querySelectorAll("script")) {
    script.remove();
  }
  delete copy.dataset.ready;
  delete copy.dataset.readyMs;
  delete copy.dataset.decimalSeparator;
  for (const field of document.querySelectorAll("input")) {
    copy.querySelector(`#${field.id}`).setAttribute("value", field.value);
  }
  copy.querySelector("#Edit1").setAttribute("autofocus", "");
  return `<!DOCTYPE html>\n${copy.outerHTML}`;
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length / 2;
  return sorted.length % 2 ? sorted[Math.floor(middle)] : (sorted[middle - 1] + sorted[middle]) / 2;
};
function report(what, times) {
  const sorted = [...times].sort((a, b) => a - b);
  console.log(
    `  ${what}: median ${median(times).toFixed(1)} ms of ${times.length} loads ` +
      `(min ${sorted[0].toFixed(1)}, max ${sorted[sorted.length - 1].toFixed(1)})`,
  );
}
const averages = (loads) => loads.map((l) => l.toFixed(2)).join(" ");

console.log(
  // Node's zlib at level 9, not the gzip program that the size gate of
  // scripts/web.sh runs: the two compressors differ by a few hundred bytes.
  `page: ${bytes.length} bytes; with Node's zlib at level 9, ` +
    `${gzipSync(bytes, { level: 9 }).length} bytes gzip, ` +
    `${deflateSync(bytes, { level: 9 }).length} bytes deflate`,
);
const folder = mkdtempSync(path.join(tmpdir(), "ohmcalc-bench-"));
try {
  const markup = await staticSnapshot();
  const staticPath = path.join(folder, "static.html");
  writeFileSync(staticPath, markup);
  const staticUrl = pathToFileURL(staticPath).href;
  console.log(`static page: ${Buffer.byteLength(markup)} bytes`);
  for (const engine of engines) {
    const loadsBefore = loadavg();
    const browser = await openEngine(engine);
    const pageTimes = [];
    const staticTimes = [];
    try {
      // Both pages usable with the fields' "0".
      for (const url of [pageUrl, staticUrl]) {
        const [, texts] = await browser.load(url);
        if (texts.join() !== "0,0,0") {
          throw new Error(`${engine}: ${url} shows the fields ${JSON.stringify(texts)}`);
        }
      }
      for (let i = 0; i < runs; ++i) {
        pageTimes.push((await browser.load(pageUrl))[0]);
        staticTimes.push((await browser.load(staticUrl))[0]);
      }
    } finally {
      await browser.close();
    }
    console.log(`${engine}:`);
    report("calculator page, Edit1 focused", pageTimes);
    report("static page, Edit1 focused", staticTimes);
    console.log(`  ratio of the medians: ${(median(pageTimes) / median(staticTimes)).toFixed(2)}`);
    console.log(
      `  load average before ${averages(loadsBefore)}, after ${averages(loadavg())} ` +
        `on ${cpus().length} cores`,
    );
  }
} finally {
  rmSync(folder, { recursive: true, force: true });
}
