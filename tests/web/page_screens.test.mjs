// The page on any screen, in each engine: at a device pixel ratio of 1, 1.25,
// 1.5, 2 and 3 (the display scales of laptops and phones) and at a zoom of
// 50 to 400 % set before the page is loaded, the window is laid out at 96
// pixels per inch, as at a ratio of 1: the whole window shows, its controls
// at their stored places, with no scroll bar in its client area. The ratio
// changing under a loaded page (a zoom reset with Ctrl+0) leaves it whole.
import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { engines, openBrowser, webkitScalesWhole, webkitZoomsNot } from "./browser.mjs";

// What a user sees of the window: the ratio it is drawn at, its text
// height, whether its client area scrolls, and any control or the window
// itself reaching outside the viewport or outside the client area.
function seen(page) {
  return page.evaluate(() => {
    const client = document.getElementById("client");
    const inside = (r, outer) =>
      r.left >= outer.left - 0.5 && r.top >= outer.top - 0.5 &&
      r.right <= outer.right + 0.5 && r.bottom <= outer.bottom + 0.5;
    const view = { left: 0, top: 0, right: innerWidth, bottom: innerHeight };
    const area = client.getBoundingClientRect();
    const cut = [];
    for (const element of [document.getElementById("window"), ...document.querySelectorAll("#content > *")]) {
      const r = element.getBoundingClientRect();
      if (!inside(r, view) || (element.id !== "window" && !inside(r, area))) {
        cut.push(element.id);
      }
    }
    return {
      ratio: devicePixelRatio,
      textHeight: document.documentElement.dataset.textHeight,
      scrollBars: client.scrollWidth > client.clientWidth || client.scrollHeight > client.clientHeight,
      pageScrolls: document.documentElement.scrollWidth > innerWidth,
      cut,
    };
  });
}

const whole = (ratio) => ({ ratio, textHeight: "13", scrollBars: false, pageScrolls: false, cut: [] });

// A screen scaled by `ratio`, the window's page in a viewport of 460 x 220
// CSS pixels; a zoom, the page in a viewport of 1000 x 700 pixels at 100 %
// (250 x 175 CSS pixels at 400 %, where the window is drawn narrowed to the
// width).
const screens = [
  ...[1, 1.25, 1.5, 2, 3].map((ratio) => ({
    name: `a device pixel ratio of ${ratio}`,
    options: { deviceScaleFactor: ratio },
    ratio,
  })),
  ...[0.5, 1.5, 2, 4].map((zoom) => ({
    name: `a zoom of ${zoom * 100} %`,
    options: { zoom, size: { width: 1000, height: 700 } },
    ratio: zoom,
  })),
];

function skipFor(engine, { options }) {
  if (engine !== "webkit") {
    return false;
  }
  if (options.zoom) {
    return webkitZoomsNot;
  }
  return Number.isInteger(options.deviceScaleFactor) ? false : webkitScalesWhole;
}

// The device pixel ratio changed under the loaded page, as a zoom reset
// does; false where the engine cannot.
async function changeRatio(engine, page, ratio) {
  if (engine === "chromium") {
    const cdp = await page.page.context().newCDPSession(page.page);
    const size = await page.evaluate(() => [innerWidth, innerHeight]);
    await cdp.send("Emulation.setDeviceMetricsOverride", {
      width: size[0], height: size[1], deviceScaleFactor: ratio, mobile: false,
    });
    // (The session stays: detached, it takes the viewport's height along.)
    return true;
  }
  if (engine === "firefox") {
    const [width, height] = await page.evaluate(() => [innerWidth, innerHeight]);
    await page.page.setViewport({ width, height, deviceScaleFactor: ratio });
    return true;
  }
  return false;
}

for (const engine of engines) {
  describe(`${engine}: the page on any screen`, () => {
    for (const screen of screens) {
      test(`at ${screen.name} the whole window shows, laid out at 96 dpi`, { skip: skipFor(engine, screen) }, async () => {
        const browser = await openBrowser(engine, screen.options);
        try {
          const { page } = browser;
          await page.open();
          assert.deepEqual(await seen(page), whole(screen.ratio), "as loaded");
          await page.open();
          assert.deepEqual(await seen(page), whole(screen.ratio), "after a reload");
          const scaled = screen.options.deviceScaleFactor !== undefined && screen.ratio !== 1;
          if (scaled && (await changeRatio(engine, page, 1))) {
            await page.waitForFunction(() => devicePixelRatio === 1);
            // Once the page has drawn a frame or two at the new ratio.
            await page.evaluate(
              () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))),
            );
            assert.deepEqual(await seen(page), whole(1), "with the ratio back at 1");
          }
        } finally {
          await browser.close();
        }
      });
    }
  });
}
