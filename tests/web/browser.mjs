// The page's tests drive three browser engines, all the distribution's own
// builds, nothing downloaded:
//   chromium  Debian's Chromium, headless, through playwright-core (CDP);
//   firefox   Debian's Firefox ESR, headless, through puppeteer-core over
//             WebDriver BiDi;
//   webkit    WebKitGTK's MiniBrowser, started by WebKitWebDriver under a
//             private Xvfb and spoken to in plain W3C WebDriver over HTTP.
// Each engine is wrapped in the same small page object (open, evaluate, wait,
// click, keys, typing, geometry, accessible names, screenshot), so every test
// runs unchanged in all three.
import { execFileSync, spawn } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

import { chromium } from "playwright-core";
import puppeteer from "puppeteer-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const repoRoot = path.resolve(here, "../..");

export const chromiumPath = process.env.OHM_CHROMIUM ?? "/usr/bin/chromium";
export const firefoxPath = process.env.OHM_FIREFOX ?? "/usr/bin/firefox-esr";
export const webkitDriverPath = process.env.OHM_WEBKIT_DRIVER ?? "/usr/bin/WebKitWebDriver";
export const miniBrowserPath =
  process.env.OHM_MINIBROWSER ?? "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";

// The engines every test runs in; OHM_ENGINES=firefox,webkit narrows a run.
export const engines = (process.env.OHM_ENGINES ?? "chromium,firefox,webkit").split(",");

// The built page: OHM_WEB_PAGE, else the wasm preset's output.
export const pagePath =
  process.env.OHM_WEB_PAGE ?? path.join(repoRoot, "build/wasm/src/shell/web/ohmcalc.html");
export const pageUrl = pathToFileURL(pagePath).href;

const viewport = { width: 460, height: 220 };

const chromiumFlags = [
  "--headless",
  "--no-sandbox",
  "--disable-gpu",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

// Debian's Chromium with no context of its own, for a benchmark that opens
// each page in a fresh context.
export function launchChromium() {
  return chromium.launch({ executablePath: chromiumPath, headless: true, args: chromiumFlags });
}

// Debian's Chromium through playwright-core. A persistent context is the only
// way to hand Chromium a profile folder of our own (--user-data-dir); `locale`
// sets navigator.language and the Accept-Language of the page. The start-up
// benchmark uses this directly.
export async function launch({
  locale = "en-US",
  deviceScaleFactor = 1,
  javaScriptEnabled = true,
  webAssemblyEnabled = true,
} = {}) {
  const profile = mkdtempSync(path.join(tmpdir(), "ohmcalc-chromium-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath,
    headless: true,
    args: chromiumFlags,
    locale,
    javaScriptEnabled,
    viewport,
    deviceScaleFactor,
  });
  if (!webAssemblyEnabled) {
    // As a browser without it: no WebAssembly object before the page's first
    // script (V8's --noexpose-wasm is not honoured by this build).
    await context.addInitScript("delete globalThis.WebAssembly;");
  }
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

// Key names are Playwright's ("Shift+Tab", "ArrowLeft", "Space", "End").
const splitChord = (chord) => {
  const parts = chord.split("+");
  const key = parts.pop() || "+";
  return { modifiers: parts, key: key === " " ? "Space" : key };
};

// What every engine's page object offers. Functions handed to evaluate and
// waitForFunction run in the page and take at most one JSON argument.
class EnginePage {
  constructor(engine) {
    this.engine = engine;
    this.keyboard = {
      press: (chord) => this.pressKey(chord),
      down: (key) => this.keyDown(splitChord(key).key),
      up: (key) => this.keyUp(splitChord(key).key),
      type: (text) => this.typeText(text),
    };
    this.mouse = {
      click: (x, y) => this.clickAt(x, y),
      // The left button pressed at one point and released at another.
      press: (x, y) => this.pressAt(x, y),
      release: (x, y) => this.releaseAt(x, y),
    };
  }

  // Opens the page and waits until it is usable (the first focus is set).
  async open(url = pageUrl) {
    await this.goto(url);
    await this.waitForFunction(() => document.documentElement.dataset.ready === "true");
  }

  async waitForFunction(fn, arg, { timeout = 10000 } = {}) {
    const end = Date.now() + timeout;
    for (;;) {
      const value = await this.evaluate(fn, arg);
      if (value) {
        return value;
      }
      if (Date.now() > end) {
        throw new Error(`${this.engine}: timed out waiting for ${fn}`);
      }
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }

  title() {
    return this.evaluate(() => document.title);
  }

  textContent(selector) {
    return this.evaluate((s) => document.querySelector(s).textContent, selector);
  }

  // The element's box in the viewport's CSS pixels.
  boundingBox(selector) {
    return this.evaluate((s) => {
      const r = document.querySelector(s).getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height };
    }, selector);
  }

  locator(selector) {
    return { boundingBox: () => this.boundingBox(selector) };
  }

  // A left-button click in the middle of the element, as a user's.
  async click(selector) {
    const box = await this.boundingBox(selector);
    await this.clickAt(box.x + box.width / 2, box.y + box.height / 2);
  }

  // Focuses the field by a click, selects its text and types over it.
  async fill(selector, text) {
    await this.click(selector);
    await this.evaluate((s) => document.querySelector(s).select(), selector);
    await this.typeText(text);
  }

  async pressKey(chord) {
    const { modifiers, key } = splitChord(chord);
    for (const m of modifiers) await this.keyDown(m);
    await this.keyDown(key);
    await this.keyUp(key);
    for (const m of modifiers.reverse()) await this.keyUp(m);
  }
}

// Playwright's and Puppeteer's pages share these calls; a held key is named
// " " where the page object says "Space".
class LibraryPage extends EnginePage {
  constructor(engine, page) {
    super(engine);
    this.page = page;
  }
  async goto(url) {
    await this.page.goto(url);
  }
  evaluate(fn, arg) {
    return this.page.evaluate(fn, arg);
  }
  clickAt(x, y) {
    return this.page.mouse.click(x, y);
  }
  async pressAt(x, y) {
    await this.page.mouse.move(x, y);
    await this.page.mouse.down();
  }
  async releaseAt(x, y) {
    await this.page.mouse.move(x, y);
    await this.page.mouse.up();
  }
  keyDown(key) {
    return this.page.keyboard.down(key === "Space" ? " " : key);
  }
  keyUp(key) {
    return this.page.keyboard.up(key === "Space" ? " " : key);
  }
  typeText(text) {
    return this.page.keyboard.type(text);
  }
  async screenshot(file) {
    await this.page.screenshot({ path: file });
  }
}

class ChromiumPage extends LibraryPage {
  constructor(page) {
    super("chromium", page);
  }
  pressKey(chord) {
    return this.page.keyboard.press(chord);
  }
  // The id of the element with this role and accessible name, or null.
  async findByRole(role, name) {
    const found = this.page.getByRole(role, { name, exact: true });
    return (await found.count()) === 1 ? found.getAttribute("id") : null;
  }
}

class FirefoxPage extends LibraryPage {
  constructor(page) {
    super("firefox", page);
  }
  // Firefox answers the query from its own accessibility tree (BiDi's
  // browsingContext.locateNodes by role and name).
  async findByRole(role, name) {
    const found = await this.page.$$(`aria/${name}[role="${role}"]`);
    return found.length === 1 ? found[0].evaluate((e) => e.id) : null;
  }
}

// W3C WebDriver key codes for the named keys; other keys are their character.
const webDriverKeys = {
  Tab: "\uE004", Enter: "\uE007", Shift: "\uE008", Control: "\uE009", Alt: "\uE00A",
  Escape: "\uE00C", Space: " ", End: "\uE010", Home: "\uE011", ArrowLeft: "\uE012",
  ArrowUp: "\uE013", ArrowRight: "\uE014", ArrowDown: "\uE015", Backspace: "\uE003",
  F10: "\uE03A",
};

class WebKitPage extends EnginePage {
  constructor(driver, session) {
    super("webkit");
    this.driver = driver;
    this.session = session;
  }
  async command(method, route, body) {
    const response = await fetch(`${this.driver}/session/${this.session}${route}`, {
      method,
      headers: { "content-type": "application/json; charset=utf-8" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const { value } = await response.json();
    if (!response.ok) {
      throw new Error(`webkit: ${method} ${route}: ${value.error}: ${value.message}`);
    }
    return value;
  }
  goto(url) {
    return this.command("POST", "/url", { url });
  }
  evaluate(fn, arg) {
    return this.command("POST", "/execute/sync", {
      script: `return (${fn}).apply(null, arguments);`,
      args: arg === undefined ? [] : [arg],
    });
  }
  actions(source) {
    return this.command("POST", "/actions", { actions: [source] });
  }
  // The mouse moved to (x, y), then the left button's `steps` there.
  pointerAt(x, y, ...steps) {
    return this.actions({
      type: "pointer",
      id: "mouse",
      parameters: { pointerType: "mouse" },
      actions: [
        { type: "pointerMove", origin: "viewport", x: Math.round(x), y: Math.round(y) },
        ...steps.map((type) => ({ type, button: 0 })),
      ],
    });
  }
  clickAt(x, y) {
    return this.pointerAt(x, y, "pointerDown", "pointerUp");
  }
  pressAt(x, y) {
    return this.pointerAt(x, y, "pointerDown");
  }
  releaseAt(x, y) {
    return this.pointerAt(x, y, "pointerUp");
  }
  keyDown(key) {
    return this.actions({
      type: "key", id: "keyboard", actions: [{ type: "keyDown", value: webDriverKeys[key] ?? key }],
    });
  }
  keyUp(key) {
    return this.actions({
      type: "key", id: "keyboard", actions: [{ type: "keyUp", value: webDriverKeys[key] ?? key }],
    });
  }
  typeText(text) {
    return this.actions({
      type: "key",
      id: "keyboard",
      actions: [...text].flatMap((c) => [{ type: "keyDown", value: c }, { type: "keyUp", value: c }]),
    });
  }
  async screenshot(file) {
    writeFileSync(file, Buffer.from(await this.command("GET", "/screenshot"), "base64"));
  }
  // WebKit's own computed role and label of each candidate element.
  async findByRole(role, name) {
    const elements = await this.command("POST", "/elements", {
      using: "css selector",
      value: "h1, label, input, button, dialog",
    });
    const matches = [];
    for (const element of elements) {
      const ref = Object.values(element)[0];
      const [r, n] = await Promise.all([
        this.command("GET", `/element/${ref}/computedrole`),
        this.command("GET", `/element/${ref}/computedlabel`),
      ]);
      if (r === role && n === name) {
        matches.push(await this.command("GET", `/element/${ref}/attribute/id`));
      }
    }
    return matches.length === 1 ? matches[0] : null;
  }
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// A private X server, started as every other test starts one (the tests'
// support package, tests/support/xvfb.py): it writes its display to stdout
// once it listens, and stops the server when it is killed.
const xvfbServer = path.join(here, "..", "support", "xvfb.py");
function startXvfb() {
  const xvfb = spawn("/usr/bin/python3", [xvfbServer, "serve"], {
    stdio: ["ignore", "pipe", "pipe"],
  });
  return new Promise((resolve, reject) => {
    let out = "";
    let errors = "";
    xvfb.once("error", reject);
    xvfb.stderr.on("data", (chunk) => {
      errors += chunk;
    });
    xvfb.once("exit", (code) => reject(new Error(`Xvfb did not start (${code}): ${errors.trim()}`)));
    xvfb.stdout.on("data", (chunk) => {
      out += chunk;
      if (out.includes("\n")) {
        resolve({ process: xvfb, display: out.trim() });
      }
    });
  });
}

// WebKitGTK takes navigator.language from the process's locale, so a
// language other than the default needs its locale generated (locale -a).
export function webkitHasLocale(locale) {
  if (locale === "en-US") {
    return true;
  }
  const name = `${locale.replace("-", "_")}.utf8`;
  return execFileSync("locale", ["-a"], { encoding: "utf8" }).split("\n").includes(name);
}

async function launchWebKit(locale, javaScriptEnabled, webAssemblyEnabled, forcedColors) {
  if (!webAssemblyEnabled) {
    throw new Error(webkitKeepsWebAssembly);
  }
  if (forcedColors) {
    throw new Error(webkitHasNoForcedColors);
  }
  const xvfb = await startXvfb();
  const port = await freePort();
  const posixLocale = locale === "en-US" ? "C.UTF-8" : `${locale.replace("-", "_")}.UTF-8`;
  const driver = spawn(webkitDriverPath, [`--port=${port}`], {
    env: {
      ...process.env,
      DISPLAY: xvfb.display,
      LANG: posixLocale,
      LC_ALL: posixLocale,
      LANGUAGE: locale.replace("-", "_"),
    },
    stdio: "ignore",
  });
  const base = `http://127.0.0.1:${port}`;
  const stop = () => {
    driver.kill();
    xvfb.process.kill();
  };
  try {
    for (let tries = 0; ; ++tries) {
      try {
        if ((await fetch(`${base}/status`)).ok) break;
      } catch (e) {
        if (tries > 100) throw e;
      }
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    const created = await fetch(`${base}/session`, {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: JSON.stringify({
        capabilities: {
          alwaysMatch: {
            "webkitgtk:browserOptions": {
              binary: miniBrowserPath,
              // Markup's scripts off, the driver's own still on.
              args: ["--automation", ...(javaScriptEnabled ? [] : ["--enable-javascript-markup=false"])],
            },
          },
        },
      }),
    });
    const { value } = await created.json();
    if (!created.ok) {
      throw new Error(`webkit: no session: ${value.error}: ${value.message}`);
    }
    const page = new WebKitPage(base, value.sessionId);
    const inner = await page.evaluate(() => [outerWidth - innerWidth, outerHeight - innerHeight]);
    await page.command("POST", "/window/rect", {
      width: viewport.width + inner[0],
      height: viewport.height + inner[1],
    });
    return {
      page,
      async close() {
        await page.command("DELETE", "").catch(() => {});
        stop();
      },
    };
  } catch (e) {
    stop();
    throw e;
  }
}

async function launchFirefox(locale, javaScriptEnabled, webAssemblyEnabled, forcedColors) {
  const browser = await puppeteer.launch({
    browser: "firefox",
    executablePath: firefoxPath,
    headless: true,
    defaultViewport: viewport,
    extraPrefsFirefox: {
      "intl.accept_languages": locale,
      "intl.locale.requested": locale,
      "javascript.enabled": javaScriptEnabled,
      "javascript.options.wasm": webAssemblyEnabled,
      // The user's colours over the page's, always: Firefox's high-contrast
      // setting, under which pages see forced colours.
      ...(forcedColors ? { "browser.display.document_color_use": 2 } : {}),
    },
  });
  // A tab of our own: the one Firefox starts with never gets the focus, so
  // the page in it would see no focus events at all.
  const page = await browser.newPage();
  await page.setViewport(viewport);
  return { page: new FirefoxPage(page), close: () => browser.close() };
}

// Starts one engine with a fresh profile and returns { page, close }, where
// page is the engine's page object.
// JavaScript is switched off by each engine's own switch; WebAssembly by
// Firefox's own, in Chromium by removing it before the page runs, and not
// at all in WebKit. Forced colours are Chromium's emulation and Firefox's
// high-contrast preference; WebKitGTK has no such mode.
export const webkitKeepsWebAssembly =
  "webkit: neither MiniBrowser nor classic WebDriver can take WebAssembly away " +
  "(JavaScriptCore's JSC_useWebAssembly=false left it in the page here)";
export const webkitHasNoForcedColors =
  "webkit: WebKitGTK's MiniBrowser has no setting for a forced-colours mode and WebDriver " +
  "no emulation of one (its pages see forced-colors: none)";
export async function openBrowser(
  engine,
  {
    locale = "en-US",
    javaScriptEnabled = true,
    webAssemblyEnabled = true,
    deviceScaleFactor = 1,
    forcedColors = false,
  } = {},
) {
  switch (engine) {
    case "chromium": {
      const b = await launch({ locale, javaScriptEnabled, webAssemblyEnabled, deviceScaleFactor });
      if (forcedColors) {
        await b.page.emulateMedia({ forcedColors: "active" });
      }
      return { page: new ChromiumPage(b.page), close: () => b.close() };
    }
    case "firefox":
      return launchFirefox(locale, javaScriptEnabled, webAssemblyEnabled, forcedColors);
    case "webkit":
      return launchWebKit(locale, javaScriptEnabled, webAssemblyEnabled, forcedColors);
    default:
      throw new Error(`no such engine: ${engine}`);
  }
}
