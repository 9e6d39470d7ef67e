// The web page in each browser engine (Chromium, Firefox ESR, WebKitGTK):
// layout, keyboard table, focus and selection, the two error boxes, the
// accessible names and the decimal separator of the language.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import {
  engines,
  openBrowser,
  pagePath,
  pageUrl,
  repoRoot,
  webkitHasLocale,
  webkitKeepsWebAssembly,
} from "./browser.mjs";

// What the page shows: the field texts, the focus and its selection, the
// buttons drawn as default, the box if one is open.
function state(page) {
  return page.evaluate(() => {
    const active = document.activeElement;
    const box = document.getElementById("box");
    return {
      fields: ["Edit1", "Edit2", "Edit3"].map((id) => document.getElementById(id).value),
      focused: active.id,
      selection:
        active instanceof HTMLInputElement ? [active.selectionStart, active.selectionEnd] : null,
      defaults: [...document.querySelectorAll(".button.default")].map((b) => b.id),
      box: box.open
        ? {
            caption: document.getElementById("box-caption").textContent,
            text: document.getElementById("box-text").textContent,
            buttons: [...box.querySelectorAll("button")].map((b) => b.textContent),
            icon: box.querySelector("svg.box-icon") !== null,
          }
        : null,
    };
  });
}

// Puts texts into the fields without moving the focus, then focuses `id`
// as the program would (no selection, no click).
async function prepare(page, texts, id) {
  await page.evaluate(
    ([values, focusId]) => {
      ["Edit1", "Edit2", "Edit3"].forEach((field, i) => {
        document.getElementById(field).value = values[i];
      });
      const target = document.getElementById(focusId);
      target.focus();
      if (target instanceof HTMLInputElement) {
        target.setSelectionRange(0, 0);
      }
    },
    [texts, id],
  );
}

// Closes the open box and waits until the click that opened it has run to
// its end (fields written, focus back), or the next box is open.
async function closeBox(page) {
  await page.click("#box-ok");
  await page.waitForFunction(
    () => document.getElementById("box").open || document.documentElement.dataset.busy === undefined,
  );
}

// Puts `text` on the system clipboard by the browser's own copy: a Ctrl+C
// in a field whose copy event hands over `text`.
async function putOnClipboard(page, text) {
  await prepare(page, ["0", "0", "0"], "Edit3");
  await page.evaluate((t) => {
    document.getElementById("Edit3").select();
    const put = (event) => {
      event.preventDefault();
      event.clipboardData.setData("text/plain", t);
    };
    document.addEventListener("copy", put, { once: true, capture: true });
  }, text);
  await page.keyboard.press("Control+c");
}

// What the system clipboard holds, by the browser's own paste: a Ctrl+V into
// a field whose paste event is taken before the page sees it.
async function readClipboard(page) {
  await prepare(page, ["0", "0", "0"], "Edit3");
  await page.evaluate(() => {
    window.pasted = null;
    const take = (event) => {
      event.preventDefault();
      event.stopImmediatePropagation();
      window.pasted = event.clipboardData.getData("text/plain");
    };
    document.addEventListener("paste", take, { once: true, capture: true });
  });
  await page.keyboard.press("Control+v");
  return page.waitForFunction(() => window.pasted);
}

// The page printed as a browser prints it by default (no backgrounds unless
// the page asks for them), as the pixels of its first sheet at 96 dpi.
async function printed(page) {
  const folder = mkdtempSync(path.join(tmpdir(), "ohmcalc-print-"));
  try {
    const pdf = path.join(folder, "page.pdf");
    writeFileSync(pdf, await page.pdf({ printBackground: false }));
    const ppm = path.join(folder, "page.ppm");
    execFileSync("gs", ["-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dFirstPage=1", "-dLastPage=1",
      "-sDEVICE=ppmraw", "-r96", `-sOutputFile=${ppm}`, pdf]);
    return readFileSync(ppm);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// How many pixels of a binary PPM lie within 12 of each named colour.
function countColours(ppm, colours) {
  // The header: P6, width, height, maximum, each after blanks or comments.
  const header = ppm.toString("latin1", 0, 512).match(/^P6(?:\s+(?:#[^\n]*\n)*\s*\d+){3}\s/);
  const counts = Object.fromEntries(Object.keys(colours).map((name) => [name, 0]));
  for (let at = header[0].length; at + 2 < ppm.length; at += 3) {
    for (const [name, [r, g, b]] of Object.entries(colours)) {
      if (Math.abs(ppm[at] - r) <= 12 && Math.abs(ppm[at + 1] - g) <= 12 && Math.abs(ppm[at + 2] - b) <= 12) {
        counts[name] += 1;
      }
    }
  }
  return counts;
}

for (const engine of engines) {
  describe(`${engine}: the page in en-US`, () => {
    let browser;
    let page;
    before(async () => {
      browser = await openBrowser(engine, { locale: "en-US" });
      page = browser.page;
    });
    after(async () => {
      await browser.close();
    });

    async function fresh() {
      await page.open();
    }

    test("starts as the window does: title, three zeros, Edit1 focused with its 0 selected", async () => {
      await fresh();
      assert.equal(await page.title(), "Рассчёт.Эм.Чего-то там");
      assert.equal(await page.textContent("h1"), "Рассчёт.Эм.Чего-то там");
      const s = await state(page);
      assert.deepEqual(s.fields, ["0", "0", "0"]);
      assert.equal(s.focused, "Edit1");
      assert.deepEqual(s.selection, [0, 1]);
      assert.deepEqual(s.defaults, []);
      await page.keyboard.type("5");
      assert.deepEqual((await state(page)).fields, ["5", "0", "0"]);
    });

    test("lays the controls out at their stored places in a font whose 0 is 13 px high", async () => {
      await fresh();
      const placed = await page.evaluate(() => {
        const content = document.getElementById("content").getBoundingClientRect();
        const out = { textHeight: document.documentElement.dataset.textHeight };
        for (const el of document.querySelectorAll("#content > *")) {
          const r = el.getBoundingClientRect();
          out[el.id] = [r.left - content.left, r.top - content.top, r.width, r.height];
        }
        out.labels = ["Label1", "Label2", "Label3"].map((id) => document.getElementById(id).textContent);
        return out;
      });
      assert.equal(placed.textHeight, "13");
      assert.deepEqual(placed.labels, ["Сопротивление", "Напряжение", "Мощность"]);
      const stored = {
        Edit1: [104, 24, 121, 21], Edit2: [104, 56, 121, 21], Edit3: [104, 88, 121, 21],
        Button1: [240, 24, 125, 25], Button2: [240, 56, 125, 25], Button3: [240, 88, 125, 25],
      };
      for (const [id, rect] of Object.entries(stored)) {
        assert.deepEqual(placed[id], rect, id);
      }
      // Labels keep their stored left and top and size themselves to the caption.
      assert.deepEqual(placed.Label1.slice(0, 2), [20, 28]);
      assert.deepEqual(placed.Label2.slice(0, 2), [20, 60]);
      assert.deepEqual(placed.Label3.slice(0, 2), [20, 92]);
      assert.equal(placed.Label1[3], 13);
    });

    test("scroll bars show only while the client area is smaller than the controls' extent", async () => {
      await fresh();
      const at = (width) =>
        page.evaluate((w) => {
          document.getElementById("window").style.width = `${w}px`;
          const client = document.getElementById("client");
          const content = document.getElementById("content");
          return {
            range: [content.offsetWidth, content.offsetHeight],
            horizontalBar: client.scrollWidth > client.clientWidth,
            verticalBar: client.scrollHeight > client.clientHeight,
          };
        }, width);
      assert.deepEqual(await at(405), { range: [365, 113], horizontalBar: false, verticalBar: false });
      assert.deepEqual(await at(300), { range: [365, 113], horizontalBar: true, verticalBar: false });
      assert.deepEqual(await at(405), { range: [365, 113], horizontalBar: false, verticalBar: false });
    });

    test("the typical event: resistance 10, power 40, Button1 gives the voltage 20", async () => {
      await fresh();
      await page.click("#Edit1");
      await page.fill("#Edit1", "10");
      await page.fill("#Edit3", "40");
      await page.click("#Button1");
      const s = await state(page);
      assert.deepEqual(s.fields, ["10", "20", "40"]);
      assert.equal(s.focused, "Button1");
      assert.deepEqual(s.defaults, ["Button1"]);
      assert.equal(s.box, null);
    });

    // One row per key of the keyboard table: focus before, key, focus after.
    const moves = [
      ["Tab", "Edit1", "Edit2"], ["Tab", "Edit3", "Button1"], ["Tab", "Button3", "Edit1"],
      ["Shift+Tab", "Edit1", "Button3"], ["Shift+Tab", "Button1", "Edit3"],
      ["Control+Tab", "Edit2", "Edit2"], ["Control+Tab", "Button2", "Button2"],
      ["ArrowRight", "Button1", "Button2"], ["ArrowDown", "Button1", "Button2"],
      ["ArrowRight", "Button3", "Edit1"], ["ArrowDown", "Button3", "Edit1"],
      ["ArrowLeft", "Button1", "Edit3"], ["ArrowUp", "Button1", "Edit3"],
      ["ArrowUp", "Button2", "Button1"],
      ["ArrowLeft", "Edit2", "Edit2"], ["ArrowRight", "Edit2", "Edit2"],
      ["ArrowUp", "Edit3", "Edit3"], ["ArrowDown", "Edit1", "Edit1"],
      ["Alt+ArrowDown", "Button1", "Button1"],
      ["Escape", "Edit1", "Edit1"], ["Escape", "Button2", "Button2"],
    ];
    test("moves the focus by the keyboard table", async () => {
      await fresh();
      for (const [key, from, to] of moves) {
        await prepare(page, ["0", "0", "0"], from);
        await page.keyboard.press(key);
        assert.equal((await state(page)).focused, to, `${key} on ${from}`);
      }
    });

    test("a field reached by the keyboard has its whole text selected; a clicked one does not", async () => {
      await fresh();
      await prepare(page, ["123", "4567", "89"], "Edit1");
      await page.keyboard.press("Tab");
      assert.deepEqual((await state(page)).selection, [0, 4]);
      await page.keyboard.press("Shift+Tab");
      assert.deepEqual((await state(page)).selection, [0, 3]);
      await prepare(page, ["123", "4567", "89"], "Button1");
      await page.keyboard.press("ArrowLeft");
      const viaArrow = await state(page);
      assert.equal(viaArrow.focused, "Edit3");
      assert.deepEqual(viaArrow.selection, [0, 2]);
      // A click into Edit2 puts the caret at the click and selects nothing.
      await prepare(page, ["123", "4567", "89"], "Button1");
      const box = await page.locator("#Edit2").boundingBox();
      await page.mouse.click(box.x + 4, box.y + box.height / 2);
      const clicked = await state(page);
      assert.equal(clicked.focused, "Edit2");
      assert.equal(clicked.selection[0], clicked.selection[1]);
      // Arrows inside a field move the caret only.
      await page.keyboard.press("End");
      await page.keyboard.press("ArrowLeft");
      assert.deepEqual((await state(page)).selection, [3, 3]);
      // A click on a label or on the window's background leaves the focus.
      await page.click("#Label1");
      const content = await page.locator("#content").boundingBox();
      await page.mouse.click(content.x + 5, content.y + 5);
      const kept = await state(page);
      assert.equal(kept.focused, "Edit2");
      assert.deepEqual(kept.selection, [3, 3]);
    });

    test("the default-button look follows the focus", async () => {
      await fresh();
      const seen = [];
      await prepare(page, ["0", "0", "0"], "Edit3");
      for (let i = 0; i < 4; ++i) {
        const s = await state(page);
        seen.push([s.focused, s.defaults]);
        await page.keyboard.press("Tab");
      }
      assert.deepEqual(seen, [
        ["Edit3", []],
        ["Button1", ["Button1"]],
        ["Button2", ["Button2"]],
        ["Button3", ["Button3"]],
      ]);
      await page.keyboard.press("Tab");
      assert.deepEqual((await state(page)).defaults, []);
    });

    test("a press on a button's caption takes the focus at once; released off the button it clicks nothing", async () => {
      await fresh();
      const button = await page.boundingBox("#Button2 .caption");
      await page.mouse.press(button.x + button.width / 2, button.y + button.height / 2);
      const pressed = await state(page);
      assert.equal(pressed.focused, "Button2");
      assert.deepEqual(pressed.defaults, ["Button2"]);
      const window = await page.boundingBox("#window");
      await page.mouse.release(window.x + 8, window.y + window.height - 8);
      const released = await state(page);
      assert.deepEqual(released.fields, ["0", "0", "0"]);
      assert.equal(released.focused, "Button2");
      assert.equal(released.box, null);
    });

    test("Enter clicks only the focused button, and only without Shift, Ctrl or Alt", async () => {
      await fresh();
      // Voltage 10, resistance 4: Button2 computes the power 25 into Edit3.
      const texts = ["4", "10", "0"];
      for (const [key, on, edit3] of [
        ["Enter", "Edit1", "0"], ["Enter", "Edit2", "0"], ["Enter", "Button1", "0"],
        ["Shift+Enter", "Button2", "0"], ["Control+Enter", "Button2", "0"],
        ["Alt+Enter", "Button2", "0"], ["Enter", "Button2", "25"],
      ]) {
        await prepare(page, texts, on);
        await page.keyboard.press(key);
        const s = await state(page);
        if (on === "Button1") {
          // Button1 computes the voltage from Edit1 and Edit3: sqrt(4 x 0) = 0.
          assert.deepEqual(s.fields, ["4", "0", "0"], `${key} on ${on}`);
        } else {
          assert.deepEqual(s.fields, ["4", "10", edit3], `${key} on ${on}`);
        }
        assert.equal(s.focused, on);
      }
    });

    test("Space types into a field and clicks a focused button on its release", async () => {
      await fresh();
      await prepare(page, ["4", "10", "0"], "Edit3");
      await page.keyboard.press("End");
      await page.keyboard.press("Space");
      assert.deepEqual((await state(page)).fields, ["4", "10", "0 "]);
      await prepare(page, ["4", "10", "0"], "Button2");
      await page.keyboard.down(" ");
      assert.deepEqual((await state(page)).fields, ["4", "10", "0"], "not on the press");
      await page.keyboard.up(" ");
      assert.deepEqual((await state(page)).fields, ["4", "10", "25"], "on the release");
    });

    test("Escape clicks no button", async () => {
      await fresh();
      for (const on of ["Edit1", "Button1", "Button3"]) {
        await prepare(page, ["4", "10", "9"], on);
        await page.keyboard.press("Escape");
        const s = await state(page);
        assert.deepEqual(s.fields, ["4", "10", "9"], on);
        assert.equal(s.box, null);
      }
    });

    test("a text that is not a number: the error box, modal, then everything as before", async () => {
      await fresh();
      await prepare(page, ["10", "7", "abc"], "Edit1");
      await page.click("#Button1");
      await page.waitForFunction(() => document.getElementById("box").open);
      const s = await state(page);
      assert.deepEqual(s.box, {
        caption: "ohmcalc",
        text: "'abc' is not a valid floating point value.",
        buttons: ["OK"],
        icon: true,
      });
      assert.equal(s.focused, "box-ok");
      // The page takes no input while the box is open.
      const b2 = await page.locator("#Button2").boundingBox();
      await page.mouse.click(b2.x + 10, b2.y + 10);
      await page.keyboard.press("Tab");
      assert.equal((await state(page)).focused, "box-ok");
      assert.deepEqual((await state(page)).fields, ["10", "7", "abc"]);
      await closeBox(page);
      const after = await state(page);
      assert.deepEqual(after.fields, ["10", "7", "abc"]);
      assert.equal(after.focused, "Button1");
      assert.equal(after.box, null);
    });

    test("arithmetic faults: division by zero and overflow, each in a box, and the next calculation works", async () => {
      await fresh();
      for (const [texts, button, text] of [
        [["0", "1", "0"], "#Button2", "Floating point division by zero."],
        [["0", "0", "0"], "#Button3", "Invalid floating point operation."],
        [["1e-4000", "1e4000", "0"], "#Button2", "Floating point overflow."],
      ]) {
        await prepare(page, texts, "Edit1");
        await page.click(button);
        await page.waitForFunction(() => document.getElementById("box").open);
        const s = await state(page);
        assert.equal(s.box.text, text);
        assert.equal(s.box.caption, "ohmcalc");
        await closeBox(page);
        assert.deepEqual((await state(page)).fields, texts);
      }
      await prepare(page, ["4", "10", "0"], "Edit1");
      await page.click("#Button2");
      assert.deepEqual((await state(page)).fields, ["4", "10", "25"]);
    });

    test("the square root of a negative: the report box first, then NAN in the field", async () => {
      await fresh();
      await prepare(page, ["-10", "5", "40"], "Edit1");
      await page.click("#Button1");
      await page.waitForFunction(() => document.getElementById("box").open);
      const s = await state(page);
      assert.equal(s.box.text, "sqrt: DOMAIN error");
      assert.equal(s.box.caption, "ohmcalc.html");
      assert.deepEqual(s.box.buttons, ["OK"]);
      assert.deepEqual(s.fields, ["-10", "5", "40"], "the field is written after the report");
      await closeBox(page);
      const after = await state(page);
      assert.deepEqual(after.fields, ["-10", "NAN", "40"]);
      assert.equal(after.box, null, "no second box");
      assert.equal(after.focused, "Button1");
    });

    test("Up and Down in a field move the caret as Left and Right do", async () => {
      await fresh();
      // From "12 45" with the caret at 3: the caret (or selection) after the key.
      for (const [key, sameAs, expected] of [
        ["ArrowUp", "ArrowLeft", [2, 2]],
        ["ArrowDown", "ArrowRight", [4, 4]],
        ["Shift+ArrowUp", "Shift+ArrowLeft", [2, 3]],
        ["Shift+ArrowDown", "Shift+ArrowRight", [3, 4]],
        ["Control+ArrowUp", "Control+ArrowLeft", [0, 0]],
        ["Control+Shift+ArrowDown", "Control+Shift+ArrowRight", [3, 5]],
      ]) {
        const after = async (k) => {
          await prepare(page, ["0", "12 45", "0"], "Edit2");
          await page.evaluate(() => document.getElementById("Edit2").setSelectionRange(3, 3));
          await page.keyboard.press(k);
          return state(page);
        };
        const byArrow = await after(sameAs);
        const byKey = await after(key);
        assert.equal(byKey.focused, "Edit2", key);
        assert.deepEqual(byKey.selection, expected, key);
        assert.deepEqual(byKey.selection, byArrow.selection, `${key} as ${sameAs}`);
        assert.deepEqual(byKey.fields, ["0", "12 45", "0"], key);
      }
    });

    // Ctrl+Z in a field. WebKitWebDriver's Ctrl+Z reaches the page but not
    // its editing (it undoes no typing either), so in WebKit the field's
    // undo is asked for by its editing command, as the key would.
    async function undo() {
      if (engine === "webkit") {
        await page.evaluate(() => document.execCommand("undo"));
      } else {
        await page.keyboard.press("Control+z");
      }
    }

    test("a paste into a field keeps the text before the first line break, and Ctrl+Z takes it back", async () => {
      await fresh();
      for (const [pasted, kept] of [
        ["12\n", "12"], ["7\r\n8", "7"], ["\nz", ""], ["3\t4", "3\t4"], ["1e3\n7", "1e3"],
        ["56", "56"],
      ]) {
        await putOnClipboard(page, pasted);
        await prepare(page, ["0", "0", "0"], "Edit1");
        await page.evaluate(() => document.getElementById("Edit1").select());
        await page.keyboard.press("Control+v");
        assert.deepEqual((await state(page)).fields, [kept, "0", "0"], JSON.stringify(pasted));
        await undo();
        assert.deepEqual((await state(page)).fields, ["0", "0", "0"], `${JSON.stringify(pasted)} undone`);
      }
      // Into the middle of a text, replacing its selection.
      await putOnClipboard(page, "5\n6");
      await prepare(page, ["0", "1234", "0"], "Edit2");
      await page.evaluate(() => document.getElementById("Edit2").setSelectionRange(1, 3));
      await page.keyboard.press("Control+v");
      const s = await state(page);
      assert.deepEqual(s.fields, ["0", "154", "0"]);
      assert.deepEqual(s.selection, [2, 2]);
      await undo();
      assert.deepEqual((await state(page)).fields, ["0", "1234", "0"]);
    });

    // Opens the error box of 'abc' in Edit1 with a click on Button1.
    async function openBox() {
      await prepare(page, ["abc", "0", "1"], "Edit1");
      await page.click("#Button1");
      await page.waitForFunction(() => document.getElementById("box").open);
    }

    test("the box keeps the keyboard after a stray press: Tab stays on OK, Enter and Space answer it", async () => {
      await fresh();
      // Where a stray press lands: the box's caption and text, the backdrop
      // beyond it, the blocked window's button.
      const strays = {
        caption: async () => page.boundingBox("#box-caption"),
        text: async () => page.boundingBox("#box-text"),
        backdrop: async () => ({ x: 1, y: 1, width: 2, height: 2 }),
        window: async () => page.boundingBox("#Button2"),
      };
      for (const [where, at] of Object.entries(strays)) {
        for (const key of ["Enter", "Space"]) {
          await openBox();
          const r = await at();
          await page.mouse.click(r.x + r.width / 2, r.y + r.height / 2);
          assert.equal((await state(page)).focused, "box-ok", `after a press on the ${where}`);
          await page.keyboard.press("Tab");
          await page.keyboard.press("Shift+Tab");
          assert.equal((await state(page)).focused, "box-ok", `Tab after a press on the ${where}`);
          await page.keyboard.press(key);
          await page.waitForFunction(() => document.documentElement.dataset.busy === undefined);
          const after = await state(page);
          assert.equal(after.box, null, `${key} after a press on the ${where}`);
          assert.equal(after.focused, "Button1");
          assert.deepEqual(after.fields, ["abc", "0", "1"]);
        }
      }
    });

    test("Ctrl+C on the box copies its caption, message and button", async () => {
      await fresh();
      await openBox();
      // After a stray press on the caption too.
      const caption = await page.boundingBox("#box-caption");
      await page.mouse.click(caption.x + 5, caption.y + caption.height / 2);
      await page.keyboard.press("Control+c");
      await page.keyboard.press("Enter");
      await page.waitForFunction(() => document.documentElement.dataset.busy === undefined);
      const rule = "---------------------------\n";
      assert.equal(
        await readClipboard(page),
        `${rule}ohmcalc\n${rule}'abc' is not a valid floating point value.\n${rule}OK   \n${rule}`,
      );
    });

    test("browse mode reads each label just before its field; the box's English is marked English", async () => {
      await fresh();
      const order = await page.evaluate(() => [...document.querySelectorAll("#content > *")].map((e) => e.id));
      assert.deepEqual(order, [
        "Label1", "Edit1", "Label2", "Edit2", "Label3", "Edit3", "Button1", "Button2", "Button3",
      ]);
      await openBox();
      const languages = await page.evaluate(() =>
        ["Label1", "Button1", "box-caption", "box-text", "box-ok"].map(
          (id) => document.getElementById(id).closest("[lang]").lang));
      assert.deepEqual(languages, ["ru", "ru", "en", "en", "en"]);
      await closeBox(page);
    });

    test("every calculation is said anew through the live region, which holds nothing stale", async () => {
      await fresh();
      // The lines added to the live region, as a screen reader is told of them.
      await page.evaluate(() => {
        window.said = [];
        new MutationObserver((records) => {
          for (const record of records) {
            for (const node of record.addedNodes) window.said.push(node.textContent);
          }
        }).observe(document.getElementById("announcer"), { childList: true, subtree: true });
      });
      const region = () => page.evaluate(() => document.getElementById("announcer").textContent);
      const saidAfter = async (count) => {
        await page.waitForFunction((n) => window.said.length >= n, count);
        return page.evaluate(() => window.said);
      };
      await prepare(page, ["10", "0", "40"], "Button1");
      await page.keyboard.press("Enter");
      assert.deepEqual(await saidAfter(1), ["Напряжение: 20"]);
      // The same result again is said again.
      await page.keyboard.press("Enter");
      assert.deepEqual(await saidAfter(2), ["Напряжение: 20", "Напряжение: 20"]);
      assert.equal(await region(), "Напряжение: 20");
      // Typing into a field: what was said no longer holds, and goes.
      await page.keyboard.press("Shift+Tab");
      await page.keyboard.type("5");
      assert.equal(await region(), "");
      // An error is the box's to say: the region stays empty.
      await prepare(page, ["x", "0", "40"], "Button1");
      await page.keyboard.press("Enter");
      await page.waitForFunction(() => document.getElementById("box").open);
      await closeBox(page);
      assert.equal(await region(), "");
      assert.equal((await page.evaluate(() => window.said)).length, 2);
    });

    test("the tab shows the program's icon, inline", async () => {
      await fresh();
      const icon = await page.evaluate(async () => {
        const link = document.querySelector("link[rel=icon]");
        const image = new Image();
        image.src = link.href;
        await image.decode();
        return { href: link.href, width: image.naturalWidth, height: image.naturalHeight };
      });
      assert.deepEqual([icon.width, icon.height], [32, 32]);
      const prefix = "data:image/png,";
      assert.ok(icon.href.startsWith(prefix), icon.href.slice(0, 40));
      // Each byte percent-encoded, or as the character of its code.
      const bytes = Buffer.from(
        icon.href.slice(prefix.length).match(/%[0-9a-fA-F]{2}|[^%]/g).map((c) =>
          c.length === 3 ? parseInt(c.slice(1), 16) : c.charCodeAt(0)));
      assert.deepEqual(bytes, readFileSync(path.join(repoRoot, "resources/ohmcalc-32.png")));
    });

    const printSkip =
      engine === "webkit" ? "webkit: WebKitWebDriver has no Print Page command (\"unknown command\")" : false;
    test("prints the window as drawn, on white", { skip: printSkip }, async () => {
      await fresh();
      await page.fill("#Edit1", "10");
      const counts = countColours(await printed(page.page), {
        desktop: [0x3a, 0x6e, 0xa5],
        titleBar: [0x0a, 0x24, 0x6a],
        face: [0xf0, 0xf0, 0xf0],
      });
      // (A sheet in the desktop's blue would be half a million pixels; a few
      // of the title bar's shades come near it.)
      assert.ok(counts.desktop < 1000, `no blue page: ${counts.desktop} px`);
      // The title bar's dark end and the window's face, as on the screen.
      assert.ok(counts.titleBar > 200, `title bar: ${counts.titleBar} px`);
      assert.ok(counts.face > 20000, `face: ${counts.face} px`);
    });

    test("a focus that nothing explains selects the field's text", async () => {
      await fresh();
      await prepare(page, ["0", "0", "0"], "Button1");
      // As a screen reader moves the focus: no key, press or activation first.
      await page.evaluate(() => {
        document.getElementById("Edit3").value = "123";
        document.getElementById("Edit3").focus();
      });
      assert.deepEqual((await state(page)).selection, [0, 3]);
    });

    test("at load Shift+arrows act on Edit1's selection as on a field selected by Tab", async () => {
      // The page holds Edit1's load-time selection with its caret before the
      // text (for a screen reader) until the first key; the key still finds
      // the caret after the text, as Tab's selecting leaves it.
      for (const key of ["Shift+ArrowLeft", "Shift+ArrowRight"]) {
        await fresh();
        await page.keyboard.press(key);
        const atLoad = await state(page);
        await page.keyboard.press("Tab");
        await page.keyboard.press("Shift+Tab");
        await page.keyboard.press(key);
        const byTab = await state(page);
        assert.equal(atLoad.focused, "Edit1", key);
        assert.deepEqual(atLoad.selection, key === "Shift+ArrowLeft" ? [0, 0] : [0, 1], key);
        assert.deepEqual(atLoad.selection, byTab.selection, key);
      }
    });

    test("the system's keys pass on: Alt+Space, F10 and Alt+letter on a button", async () => {
      await fresh();
      await page.evaluate(() => {
        window.prevented = [];
        window.addEventListener("keydown", (e) => {
          if (!["Alt", "Shift", "Control"].includes(e.key)) {
            window.prevented.push(e.defaultPrevented);
          }
        });
      });
      for (const key of ["Alt+Space", "F10", "Alt+r", "Alt+ArrowLeft"]) {
        await prepare(page, ["4", "10", "0"], "Button2");
        await page.keyboard.press(key);
        const s = await state(page);
        assert.deepEqual(s.fields, ["4", "10", "0"], `${key} clicks nothing`);
        assert.equal(s.focused, "Button2", key);
      }
      assert.deepEqual(await page.evaluate(() => window.prevented), [false, false, false, false]);
    });

    test("each field is named by its label; the box is announced as an alert dialog", async () => {
      await fresh();
      // Each engine answers from its own accessibility tree (Chromium through
      // Playwright's reading of it).
      for (const [role, name, id] of [
        ["heading", "Рассчёт.Эм.Чего-то там", "title"],
        ["textbox", "Сопротивление", "Edit1"],
        ["textbox", "Напряжение", "Edit2"],
        ["textbox", "Мощность", "Edit3"],
        ["button", "Рассчёт напряжения", "Button1"],
        ["button", "Рассчёт мощности", "Button2"],
        ["button", "Рассчёт сопротивления", "Button3"],
      ]) {
        assert.equal(await page.findByRole(role, name), id, `${role} "${name}"`);
      }
      await prepare(page, ["x", "0", "1"], "Edit1");
      await page.click("#Button1");
      await page.waitForFunction(() => document.getElementById("box").open);
      assert.equal(await page.findByRole("alertdialog", "ohmcalc"), "box");
      assert.equal(await page.findByRole("button", "OK"), "box-ok");
      assert.equal(
        await page.evaluate(() => {
          const box = document.getElementById("box");
          return document.getElementById(box.getAttribute("aria-describedby")).textContent;
        }),
        "'x' is not a valid floating point value.",
      );
      await closeBox(page);
    });
  });

  // WebKitGTK takes navigator.language from its process's locale.
  const noRussian =
    engine === "webkit" && !webkitHasLocale("ru-RU")
      ? "webkit takes the language from the process locale, and ru_RU.UTF-8 is not generated here"
      : false;
  describe(`${engine}: the page in ru-RU`, { skip: noRussian }, () => {
    let browser;
    let page;
    before(async () => {
      browser = await openBrowser(engine, { locale: "ru-RU" });
      page = browser.page;
      await page.open();
    });
    after(async () => {
      await browser.close();
    });

    test("takes 2,5 and writes a comma", async () => {
      assert.equal(await page.evaluate(() => navigator.language), "ru-RU");
      await prepare(page, ["2,5", "0", "10"], "Edit1");
      await page.click("#Button1");
      assert.deepEqual((await state(page)).fields, ["2,5", "5", "10"]);
      await prepare(page, ["2", "0", "1,125"], "Edit1");
      await page.click("#Button1");
      assert.deepEqual((await state(page)).fields, ["2", "1,5", "1,125"]);
    });

    test("refuses 2.5", async () => {
      await prepare(page, ["2.5", "0", "10"], "Edit1");
      await page.click("#Button1");
      await page.waitForFunction(() => document.getElementById("box").open);
      assert.equal((await state(page)).box.text, "'2.5' is not a valid floating point value.");
      await closeBox(page);
      assert.deepEqual((await state(page)).fields, ["2.5", "0", "10"]);
    });

    test("reads the separator again when the language changes", async () => {
      const separatorAfter = (language) =>
        page.evaluate((lang) => {
          Object.defineProperty(navigator, "language", { value: lang, configurable: true });
          window.dispatchEvent(new Event("languagechange"));
          return document.documentElement.dataset.decimalSeparator;
        }, language);
      assert.equal(await separatorAfter("en-GB"), ".");
      await prepare(page, ["2.5", "0", "10"], "Edit1");
      await page.click("#Button1");
      assert.deepEqual((await state(page)).fields, ["2.5", "5", "10"]);
      assert.equal(await separatorAfter("de-DE"), ",");
      // A sign that is not one byte (Arabic's momayyez) gives ".".
      assert.equal(await separatorAfter("ar-EG"), ".");
    });
  });
}

// What the page shows where it cannot run: in the window's place, what it
// needs, in Russian and in English.
const needsJavaScript =
  "Этому калькулятору нужен JavaScript, а в этом браузере он выключен.\n" +
  "This calculator needs JavaScript, which is switched off in this browser.";
const needsWebAssembly =
  "Этому калькулятору нужен WebAssembly, а этот браузер его не даёт или он в нём выключен.\n" +
  "This calculator needs WebAssembly, which this browser does not offer or has switched off.";
const refusedWebAssembly =
  "Этому калькулятору нужен WebAssembly, а политика безопасности (Content-Security-Policy), " +
  "с которой сайт отдал эту страницу, его запрещает.\n" +
  "This calculator needs WebAssembly, which the Content-Security-Policy that the site served " +
  "this page with does not allow.";

// The visible text of the page and whether its window is drawn.
function shown(page) {
  return page.evaluate(() => {
    const win = document.getElementById("window");
    return {
      // (One line break between paragraphs: engines put one or two.)
      text: document.body.innerText.trim().replace(/\n+/g, "\n"),
      window: win !== null && getComputedStyle(win).display !== "none",
    };
  });
}

// The page as a site serves it, with a security policy of the site's own
// that allows the page's scripts but not WebAssembly (no 'wasm-unsafe-eval');
// a policy the page brings itself is enforced as well, never instead.
async function serveWithPolicy(policy) {
  const page = readFileSync(pagePath);
  const server = createServer((request, response) => {
    response.writeHead(200, { "content-type": "text/html; charset=utf-8", "content-security-policy": policy });
    response.end(page);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { url: `http://127.0.0.1:${server.address().port}/ohmcalc.html`, close: () => server.close() };
}

for (const engine of engines) {
  describe(`${engine}: the page where it cannot run`, () => {
    test("with WebAssembly refused by the site's security policy it says so", async () => {
      const site = await serveWithPolicy("script-src 'unsafe-inline'");
      const browser = await openBrowser(engine);
      try {
        await browser.page.goto(site.url);
        assert.equal(await browser.page.evaluate(() => typeof WebAssembly), "object");
        assert.deepEqual(await shown(browser.page), { text: refusedWebAssembly, window: false });
        assert.equal(await browser.page.evaluate(() => document.documentElement.dataset.ready ?? null), null);
      } finally {
        await browser.close();
        site.close();
      }
    });

    test("without JavaScript it says it needs JavaScript", async () => {
      const browser = await openBrowser(engine, { javaScriptEnabled: false });
      try {
        await browser.page.goto(pageUrl);
        assert.deepEqual(await shown(browser.page), { text: needsJavaScript, window: false });
      } finally {
        await browser.close();
      }
    });

    const keepsWebAssembly = engine === "webkit" ? webkitKeepsWebAssembly : false;
    test("without WebAssembly it says it needs WebAssembly", { skip: keepsWebAssembly }, async () => {
      const browser = await openBrowser(engine, { webAssemblyEnabled: false });
      try {
        await browser.page.goto(pageUrl);
        assert.equal(await browser.page.evaluate(() => typeof WebAssembly), "undefined");
        assert.deepEqual(await shown(browser.page), { text: needsWebAssembly, window: false });
        assert.equal(await browser.page.evaluate(() => document.documentElement.dataset.ready ?? null), null);
      } finally {
        await browser.close();
      }
    });
  });
}
