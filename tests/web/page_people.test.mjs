// The page for people who do not sit at a desktop with a mouse: on a phone's
// narrow screen with a finger, and with a screen reader.
import assert from "node:assert/strict";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { chromium } from "playwright-core";

import { chromiumPath, pageUrl } from "./browser.mjs";

let browser;
before(async () => {
  browser = await chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking"],
  });
});
after(async () => {
  await browser.close();
});

async function open(options) {
  const context = await browser.newContext({ locale: "en-US", ...options });
  const page = await context.newPage();
  await page.goto(pageUrl);
  await page.waitForSelector("html[data-ready='true']");
  return { context, page };
}

// Waits until the click that is running (fields written, focus back) is over.
async function settled(page) {
  await page.waitForFunction(() => document.documentElement.dataset.busy === undefined);
}

const field = (page, id) => page.evaluate((i) => document.getElementById(i).value, id);

describe("on a phone", () => {
  for (const width of [360, 320]) {
    test(`at ${width} px the whole window shows, and taps compute`, async () => {
      const { context, page } = await open({
        viewport: { width, height: 740 },
        deviceScaleFactor: 2,
        hasTouch: true,
        isMobile: true,
      });
      try {
        const geometry = await page.evaluate(() => ({
          scrollWidth: document.documentElement.scrollWidth,
          viewport: window.innerWidth,
          boxes: [...document.querySelectorAll("#window, #content > *")].map((e) => {
            const r = e.getBoundingClientRect();
            return { id: e.id, left: r.left, right: r.right, top: r.top, bottom: r.bottom };
          }),
        }));
        assert.equal(geometry.viewport, width);
        assert.ok(geometry.scrollWidth <= width, `document ${geometry.scrollWidth} px wide`);
        assert.equal(geometry.boxes.length, 10);
        for (const box of geometry.boxes) {
          assert.ok(
            box.left >= 0 && box.right <= width && box.top >= 0 && box.bottom <= 740,
            `${box.id} at ${JSON.stringify(box)}`,
          );
        }

        // A tap on a field focuses it without selecting its text, as a
        // left-button press does.
        for (const [id, text] of [
          ["#Edit1", "10"],
          ["#Edit3", "40"],
        ]) {
          await page.tap(id);
          const after = await page.evaluate(() => {
            const e = document.activeElement;
            return { id: e.id, selected: e.selectionEnd - e.selectionStart };
          });
          assert.deepEqual(after, { id: id.slice(1), selected: 0 });
          await page.keyboard.press("End");
          await page.keyboard.press("Backspace");
          await page.keyboard.type(text);
        }
        await page.tap("text=Рассчёт напряжения");
        await settled(page);
        assert.equal(await field(page, "Edit2"), "20");
        assert.equal(await page.evaluate(() => document.activeElement.id), "Button1");
        // The left edge stays in view after the tap.
        assert.equal(await page.evaluate(() => window.scrollX), 0);
        // The pictures of docs/ are taken on request: OHM_WEB_SCREENSHOTS
        // names the folder they go to.
        const shots = process.env.OHM_WEB_SCREENSHOTS;
        if (shots) {
          await page.screenshot({ path: path.resolve(shots, `web-phone-${width}.png`) });
        }
      } finally {
        await context.close();
      }
    });
  }
});

// The live region as the accessibility tree has it: its live setting and
// the text of its children.
async function liveRegion(page) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send("Accessibility.getFullAXTree");
  await cdp.detach();
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const regions = nodes.filter((n) =>
    (n.properties ?? []).some((p) => p.name === "live" && p.value.value !== "off"),
  );
  const text = (n) =>
    n.role?.value === "StaticText" ? n.name.value : (n.childIds ?? []).map((c) => text(byId.get(c))).join("");
  return regions
    .filter((n) => n.role?.value === "status")
    .map((n) => ({
      live: n.properties.find((p) => p.name === "live").value.value,
      text: text(n),
    }));
}

describe("with a screen reader", () => {
  test("at load the window appears to the accessibility tree with its first field focused", async () => {
    const context = await browser.newContext({ locale: "en-US" });
    const page = await context.newPage();
    try {
      // Notes, at every change to the window, whether its controls are
      // shown to assistive technology and which element holds the focus.
      await page.addInitScript(() => {
        window.exposures = [];
        new MutationObserver(() => {
          const frame = document.getElementById("window");
          const content = document.getElementById("content");
          if (!frame || !content) {
            return;
          }
          const shown =
            content.children.length > 0 &&
            !frame.hasAttribute("aria-hidden") &&
            getComputedStyle(content).visibility !== "hidden";
          if (shown) {
            window.exposures.push(document.activeElement?.id ?? "");
          }
        }).observe(document, { subtree: true, childList: true, attributes: true });
      });
      await page.goto(pageUrl);
      await page.waitForSelector("html[data-ready='true']");
      const exposures = await page.evaluate(() => window.exposures);
      assert.ok(exposures.length > 0);
      assert.equal(exposures[0], "Edit1", `first shown with focus on ${exposures[0]}`);

      const cdp = await context.newCDPSession(page);
      const { nodes } = await cdp.send("Accessibility.getFullAXTree");
      const focused = nodes.filter((n) => n.role?.value !== "RootWebArea" &&
        (n.properties ?? []).some((p) => p.name === "focused" && p.value.value),
      );
      assert.deepEqual(
        focused.map((n) => [n.role.value, n.name.value]),
        [["textbox", "Сопротивление"]],
      );
    } finally {
      await context.close();
    }
  });

  test("every calculation's value is said through a polite live region, which keeps nothing stale", async () => {
    const { context, page } = await open({ viewport: { width: 460, height: 220 } });
    try {
      assert.deepEqual(await liveRegion(page), [{ live: "polite", text: "" }]);
      await page.evaluate(() => {
        window.additions = 0;
        new MutationObserver((records) => {
          window.additions += records.filter((r) => r.addedNodes.length > 0).length;
        }).observe(document.getElementById("announcer"), { subtree: true, childList: true });
      });
      const saidTimes = (n) => page.waitForFunction((count) => window.additions >= count, n);
      await page.fill("#Edit1", "10");
      await page.fill("#Edit3", "40");
      await page.click("#Button1");
      await saidTimes(1);
      assert.equal(await field(page, "Edit2"), "20");
      assert.deepEqual(await liveRegion(page), [{ live: "polite", text: "Напряжение: 20" }]);

      // The same calculation again, the same words: said again, as a new
      // addition to the region.
      await page.click("#Button1");
      await saidTimes(2);
      assert.deepEqual(await liveRegion(page), [{ live: "polite", text: "Напряжение: 20" }]);

      // An edit makes the words stale: the region empties.
      await page.fill("#Edit2", "7");
      assert.deepEqual(await liveRegion(page), [{ live: "polite", text: "" }]);

      // An error stays the alert box it is, and is not said in the region.
      await page.fill("#Edit1", "x");
      await page.click("#Button1");
      await page.waitForSelector("#box[open]");
      assert.equal(await page.getAttribute("#box", "role"), "alertdialog");
      await page.click("#box-ok");
      await settled(page);
      assert.equal(await page.evaluate(() => window.additions), 2);
      assert.deepEqual(await liveRegion(page), [{ live: "polite", text: "" }]);
    } finally {
      await context.close();
    }
  });
});
