// Debian's Chromium, headless, driven by playwright-core: no browser of its
// own is downloaded. Each launch gets a fresh profile, removed on close.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const repoRoot = path.resolve(here, "../..");

export const chromiumPath = process.env.OHM_CHROMIUM ?? "/usr/bin/chromium";

// The built page: OHM_WEB_PAGE, else the wasm preset's output.
export const pagePath =
  process.env.OHM_WEB_PAGE ?? path.join(repoRoot, "build/wasm/src/shell/web/ohmcalc.html");
export const pageUrl = pathToFileURL(pagePath).href;

const flags = [
  "--headless",
  "--no-sandbox",
  "--disable-gpu",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

// A persistent context is the only way to hand Chromium a profile folder of
// our own (--user-data-dir); `locale` sets navigator.language and the
// Accept-Language of the page.
export async function launch({ locale = "en-US", deviceScaleFactor = 1 } = {}) {
  const profile = mkdtempSync(path.join(tmpdir(), "ohmcalc-chromium-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath,
    headless: true,
    args: flags,
    locale,
    viewport: { width: 460, height: 220 },
    deviceScaleFactor,
  });
  const page = context.pages()[0] ?? (await context.newPage());
  return {
    context,
    page,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Opens the page and waits until it is usable (the first focus is set).
export async function openPage(page) {
  await page.goto(pageUrl);
  await page.waitForSelector("html[data-ready='true']");
}
