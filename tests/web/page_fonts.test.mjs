// The page in any font and contrast, in each engine: whatever font the
// browser draws the window in (the stand-in DejaVu Sans Condensed, the
// browser's default sans-serif, only Liberation Sans), in forced-colours
// mode and with a minimum font size set in the browser, no label runs into
// its field and every caption fits inside its control.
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
  { name: "with a minimum font size of 18", minimumFontSize: 18 },
];

// The font drawn at 18 pixels measures 21 (DejaVu Sans Condensed's cell of
// 1.164 em): the controls are placed as the density rule scales them, by
// 21 / 13, each edge rounded, and the client area scrolls to reach them.
function scaledBy21(page) {
  return page.evaluate(() => {
    const content = document.getElementById("content").getBoundingClientRect();
    const client = document.getElementById("client");
    const rect = (id) => {
      const r = document.getElementById(id).getBoundingClientRect();
      return [r.left - content.left, r.top - content.top, r.width, r.height].map(Math.round);
    };
    return {
      textHeight: document.documentElement.dataset.textHeight,
      Edit1: rect("Edit1"),
      Button3: rect("Button3"),
      scrollBars: [client.scrollWidth > client.clientWidth, client.scrollHeight > client.clientHeight],
    };
  });
}

let folder;
before(() => {
  folder = mkdtempSync(path.join(tmpdir(), "ohmcalc-fonts-"));
});
after(() => {
  rmSync(folder, { recursive: true, force: true });
});

for (const engine of engines) {
  describe(`${engine}: the page in any font and contrast`, () => {
    for (const { name, family, forcedColors = false, minimumFontSize = 0 } of conditions) {
      const skip = engine === "webkit" && forcedColors ? webkitHasNoForcedColors : false;
      test(name, { skip }, async (t) => {
        const browser = await openBrowser(engine, { forcedColors, minimumFontSize });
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
              // Half a pixel for a width measured to whole pixels, and the
              // condensing given to a thousandth.
              const slack = 0.5 + placed / 1000 + 1e-6;
              assert.ok(Math.abs(drawn - placed) <= slack, `${c.id}: ${drawn} drawn, ${placed} placed`);
            }
          });
          await t.test("no label overlaps its field and every caption fits inside its control", () => {
            assert.deepEqual(overlaps(geometry.controls), []);
          });
          if (minimumFontSize) {
            const scaled = await scaledBy21(browser.page);
            await t.test("the controls are scaled for the font as drawn", () => {
              // Edit1 (104, 24, 121) and Button3 (240, 88, 125 x 25): edges x 21/13.
              assert.deepEqual(scaled, {
                textHeight: "21",
                Edit1: [168, 39, 195, 29],
                Button3: [388, 142, 202, 41],
                scrollBars: [true, true],
              });
            });
          }
        } finally {
          await browser.close();
        }
      });
    }
  });
}
