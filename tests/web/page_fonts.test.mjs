// The page in any font and contrast, in each engine: whatever font the
// browser draws the window in (the stand-in DejaVu Sans Condensed, the
// browser's default sans-serif, only Liberation Sans) and in forced-colours
// mode, no label runs into its field and every caption fits inside its
// control.
import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { pathToFileURL } from "node:url";

import { engines, openBrowser, pagePath, pageUrl, webkitHasNoForcedColors } from "./browser.mjs";

// The page with its font stack replaced by `family`: a copy with one more
// style sheet, read before the page's script measures anything.
function pageInFont(folder, family) {
  const file = path.join(folder, `ohmcalc-${family.replace(/\W+/g, "-")}.html`);
  const style = `<style>:root { --window-font: var(--window-font-size) ${family} !important; }</style>`;
  writeFileSync(file, readFileSync(pagePath, "utf8").replace("</head>", `${style}\n</head>`));
  return pathToFileURL(file).href;
}

// Where each label's and caption's text is drawn against its control, and
// the conditions the page was drawn in.
function textGeometry(page) {
  return page.evaluate(() => {
    const textRect = (element) => {
      const range = document.createRange();
      range.selectNodeContents(element);
      return range.getBoundingClientRect();
    };
    const style = (element) => getComputedStyle(element);
    return {
      forcedColors: matchMedia("(forced-colors: active)").matches,
      fontFamily: style(document.getElementById("Label1")).fontFamily,
      controls: [...document.querySelectorAll("#content > *")].map((element) => {
        const box = element.getBoundingClientRect();
        const text = textRect(element);
        const field = element.htmlFor ? document.getElementById(element.htmlFor) : null;
        return {
          id: element.id,
          kind: element.className.split(" ")[0],
          box: { left: box.left, right: box.right },
          border: parseFloat(style(element).borderLeftWidth),
          text: { left: text.left, right: text.right },
          fieldLeft: field ? field.getBoundingClientRect().left : null,
        };
      }),
    };
  });
}

// The faults of one geometry: a label's text running into its field, a
// caption running past its control's border.
function overlaps(controls) {
  const faults = [];
  for (const c of controls) {
    if (c.kind === "label" && c.text.right > c.fieldLeft) {
      faults.push(`${c.id} overlaps its field by ${(c.text.right - c.fieldLeft).toFixed(1)} px`);
    }
    if (c.kind === "button" || c.kind === "label") {
      const inner = { left: c.box.left + c.border, right: c.box.right - c.border };
      // Half a pixel is the rounding of a width measured to whole pixels.
      const over = Math.max(inner.left - c.text.left, c.text.right - inner.right);
      if (over > 0.5 + 1e-6) {
        faults.push(`${c.id}'s caption runs ${over.toFixed(1)} px past its border`);
      }
    }
  }
  return faults;
}

const conditions = [
  { name: "with DejaVu Sans Condensed" },
  { name: "with the browser's default sans-serif", family: "sans-serif" },
  { name: "with only Liberation Sans", family: '"Liberation Sans"' },
  { name: "in forced-colours mode", forcedColors: true },
];

let folder;
before(() => {
  folder = mkdtempSync(path.join(tmpdir(), "ohmcalc-fonts-"));
});
after(() => {
  rmSync(folder, { recursive: true, force: true });
});

for (const engine of engines) {
  describe(`${engine}: the page in any font and contrast`, () => {
    for (const { name, family, forcedColors = false } of conditions) {
      const skip = engine === "webkit" && forcedColors ? webkitHasNoForcedColors : false;
      test(name, { skip }, async (t) => {
        const browser = await openBrowser(engine, { forcedColors });
        try {
          await browser.page.open(family ? pageInFont(folder, family) : pageUrl);
          const geometry = await textGeometry(browser.page);
          assert.equal(geometry.forcedColors, forcedColors, "forced colours as asked");
          if (family) {
            assert.equal(geometry.fontFamily, family, "the page's font replaced");
          }
          const shots = process.env.OHM_WEB_SCREENSHOTS;
          if (shots) {
            const slug = name.replace(/\W+/g, "-").replace(/^-|-$/g, "");
            await browser.page.screenshot(path.resolve(shots, `web-${engine}-${slug}.png`));
          }
          await t.test("each label is as wide as its text is drawn", () => {
            // Placed for another font than it is drawn in, a label's text
            // and its box part.
            for (const c of geometry.controls.filter((g) => g.kind === "label")) {
              const drawn = c.text.right - c.text.left;
              const placed = c.box.right - c.box.left;
              assert.ok(Math.abs(drawn - placed) <= 0.5 + 1e-6, `${c.id}: ${drawn} drawn, ${placed} placed`);
            }
          });
          await t.test("no label overlaps its field and every caption fits inside its control", () => {
            assert.deepEqual(overlaps(geometry.controls), []);
          });
        } finally {
          await browser.close();
        }
      });
    }
  });
}
