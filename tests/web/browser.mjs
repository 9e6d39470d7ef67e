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
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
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

// Starting a browser session can hang: a driver that never answers, a browser
// that never comes up. Each step of the start has this limit, and a start that
// fails or runs out of time is made once more from scratch; what failed says
// which engine and which step.
const startLimitMs = Number(process.env.OHM_BROWSER_START_LIMIT_MS ?? 30000);
// A WebDriver command that has no answer within this limit fails, naming itself.
const commandLimitMs = Number(process.env.OHM_BROWSER_COMMAND_LIMIT_MS ?? 60000);

// `promise`, or an error naming the engine and the step once `limitMs` have
// passed; `abandon` is handed what the promise brings should it come late.
function within(engine, step, promise, { limitMs = startLimitMs, abandon = () => {} } = {}) {
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => {
      promise.then(abandon, () => {});
      reject(new Error(`${engine}: ${step}: no answer within ${limitMs / 1000} s`));
    }, limitMs);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

// A session started by `start`, tried a second time if the first fails.
async function startOrRetry(engine, start) {
  try {
    return await start();
  } catch (first) {
    try {
      return await start();
    } catch (second) {
      throw new Error(
        `${engine}: the browser session did not start, twice (first: ${first.message}; ` +
          `then: ${second.message})`,
      );
    }
  }
}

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

// Debian's Firefox ESR with no tab of its own, for a benchmark that opens
// each page in a fresh context.
export function launchFirefoxBare() {
  return puppeteer.launch({
    browser: "firefox",
    executablePath: firefoxPath,
    headless: true,
    defaultViewport: viewport,
    extraPrefsFirefox: { "intl.accept_languages": "en-US" },
  });
}

// Debian's Chromium through playwright-core. A persistent context is the only
// way to hand Chromium a profile folder of our own (--user-data-dir); `locale`
// sets navigator.language and the Accept-Language of the page. The profile's
// preferences carry what a user sets in Chromium's settings: the default zoom
// (in Chromium's zoom levels, each a factor of 1.2) and the minimum font
// size. The start-up benchmark uses this directly.
export async function launch({
  locale = "en-US",
  deviceScaleFactor = 1,
  javaScriptEnabled = true,
  webAssemblyEnabled = true,
  zoom = 1,
  minimumFontSize = 0,
  size = viewport,
} = {}) {
  const profile = mkdtempSync(path.join(tmpdir(), "ohmcalc-chromium-"));
  mkdirSync(path.join(profile, "Default"));
  writeFileSync(
    path.join(profile, "Default", "Preferences"),
    JSON.stringify({
      partition: { default_zoom_level: { x: Math.log(zoom) / Math.log(1.2) } },
      webkit: { webprefs: { minimum_font_size: minimumFontSize } },
    }),
  );
  let context;
  try {
    const launching = chromium.launchPersistentContext(profile, {
      executablePath: chromiumPath,
      headless: true,
      args: chromiumFlags,
      locale,
      javaScriptEnabled,
      viewport: size,
      deviceScaleFactor,
      timeout: startLimitMs,
    });
    // (Playwright's own limit may take long to give up a browser that hangs.)
    context = await within("chromium", "starting the browser", launching, {
      abandon: (late) => late.close(),
    });
  } catch (e) {
    rmSync(profile, { recursive: true, force: true });
    throw new Error(`chromium: starting the browser: ${e.message}`);
  }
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
    let response;
    let value;
    try {
      response = await fetch(`${this.driver}/session/${this.session}${route}`, {
        method,
        headers: { "content-type": "application/json; charset=utf-8" },
        body: body === undefined ? undefined : JSON.stringify(body),
        signal: AbortSignal.timeout(commandLimitMs),
      });
      ({ value } = await response.json());
    } catch (e) {
      throw new Error(`webkit: ${method} ${route}: ${e.message}`);
    }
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

// A private X server; its display number is what it writes to fd 3.
function startXvfb() {
  const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp"], {
    stdio: ["ignore", "ignore", "ignore", "pipe"],
  });
  return new Promise((resolve, reject) => {
    let out = "";
    xvfb.once("error", reject);
    xvfb.once("exit", (code) => reject(new Error(`Xvfb exited with ${code}`)));
    xvfb.stdio[3].on("data", (chunk) => {
      out += chunk;
      if (out.includes("\n")) {
        resolve({ process: xvfb, display: `:${out.trim()}` });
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

// WebKitGTK draws at GDK_SCALE, a whole number; its minimum font size is a
// setting of MiniBrowser's configuration file. It has no zoom to start at.
export const webkitZoomsNot =
  "webkit: MiniBrowser takes no zoom level to start at, and WebDriver's keys reach the page, " +
  "not the browser's zoom shortcuts";
export const webkitScalesWhole =
  "webkit: WebKitGTK takes its device pixel ratio from GDK_SCALE, which is a whole number";

function webkitRefuses({ webAssemblyEnabled, forcedColors, deviceScaleFactor, zoom }) {
  if (!webAssemblyEnabled) {
    return webkitKeepsWebAssembly;
  }
  if (forcedColors) {
    return webkitHasNoForcedColors;
  }
  if (!Number.isInteger(deviceScaleFactor)) {
    return webkitScalesWhole;
  }
  return zoom === 1 ? null : webkitZoomsNot;
}

async function launchWebKit(options) {
  const { locale, javaScriptEnabled, deviceScaleFactor, minimumFontSize } = options;
  const folder = mkdtempSync(path.join(tmpdir(), "ohmcalc-webkit-"));
  const config = path.join(folder, "minibrowser.ini");
  writeFileSync(config, `[websettings]\nminimum-font-size=${minimumFontSize}\n`);
  const posixLocale = locale === "en-US" ? "C.UTF-8" : `${locale.replace("-", "_")}.UTF-8`;
  const processes = [];
  const stop = () => {
    for (const p of processes) p.kill();
  };
  try {
    const xvfb = await within("webkit", "starting Xvfb", startXvfb(), {
      abandon: (late) => late.process.kill(),
    });
    processes.push(xvfb.process);
    const port = await freePort();
    const driver = spawn(webkitDriverPath, [`--port=${port}`], {
      env: {
        ...process.env,
        DISPLAY: xvfb.display,
        GDK_SCALE: String(deviceScaleFactor),
        LANG: posixLocale,
        LC_ALL: posixLocale,
        LANGUAGE: locale.replace("-", "_"),
      },
      stdio: "ignore",
    });
    processes.push(driver);
    const base = `http://127.0.0.1:${port}`;
    const ask = (step, route, init = {}) =>
      fetch(`${base}${route}`, { ...init, signal: AbortSignal.timeout(startLimitMs) }).catch((e) => {
        throw new Error(`webkit: ${step}: ${e.message}`);
      });
    const end = Date.now() + startLimitMs;
    for (;;) {
      try {
        if ((await fetch(`${base}/status`, { signal: AbortSignal.timeout(1000) })).ok) break;
      } catch (e) {
        if (Date.now() > end) {
          throw new Error(`webkit: waiting for WebKitWebDriver to answer: ${e.message}`);
        }
      }
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    const created = await ask("creating the session (POST /session)", "/session", {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: JSON.stringify({
        capabilities: {
          alwaysMatch: {
            "webkitgtk:browserOptions": {
              binary: miniBrowserPath,
              // Markup's scripts off, the driver's own still on.
              args: [
                "--automation",
                `--config=${config}`,
                ...(javaScriptEnabled ? [] : ["--enable-javascript-markup=false"]),
              ],
            },
          },
        },
      }),
    });
    const { value } = await created.json();
    if (!created.ok) {
      throw new Error(`webkit: creating the session (POST /session): ${value.error}: ${value.message}`);
    }
    const page = new WebKitPage(base, value.sessionId);
    const inner = await page.evaluate(() => [outerWidth - innerWidth, outerHeight - innerHeight]);
    await page.command("POST", "/window/rect", {
      width: options.size.width + inner[0],
      height: options.size.height + inner[1],
    });
    return {
      page,
      async close() {
        await page.command("DELETE", "").catch(() => {});
        stop();
        rmSync(folder, { recursive: true, force: true });
      },
    };
  } catch (e) {
    stop();
    rmSync(folder, { recursive: true, force: true });
    throw e;
  }
}

async function launchFirefox(options) {
  const { locale, javaScriptEnabled, webAssemblyEnabled, forcedColors, size } = options;
  const browser = await puppeteer.launch({
    browser: "firefox",
    executablePath: firefoxPath,
    headless: true,
    defaultViewport: size,
    timeout: startLimitMs,
    extraPrefsFirefox: {
      "intl.accept_languages": locale,
      "intl.locale.requested": locale,
      "javascript.enabled": javaScriptEnabled,
      "javascript.options.wasm": webAssemblyEnabled,
      // The user's colours over the page's, always: Firefox's high-contrast
      // setting, under which pages see forced colours.
      ...(forcedColors ? { "browser.display.document_color_use": 2 } : {}),
      // The system's display scale.
      "layout.css.devPixelsPerPx": String(options.deviceScaleFactor),
      // Firefox's full zoom, as it follows the system's text scale.
      "browser.display.os-zoom-behavior": 1,
      "ui.textScaleFactor": Math.round(options.zoom * 100),
      // The minimum font size of Firefox's settings, for the page's Cyrillic
      // and the box's Latin text.
      "font.minimum-size.x-cyrillic": options.minimumFontSize,
      "font.minimum-size.x-western": options.minimumFontSize,
    },
  }).catch((e) => {
    throw new Error(`firefox: starting the browser: ${e.message}`);
  });
  try {
    // A tab of our own: the one Firefox starts with never gets the focus, so
    // the page in it would see no focus events at all.
    const page = await within("firefox", "opening a tab", browser.newPage(), {
      abandon: () => {},
    });
    await within("firefox", "setting the viewport", page.setViewport(size));
    return { page: new FirefoxPage(page), close: () => browser.close() };
  } catch (e) {
    browser.process()?.kill("SIGKILL");
    throw e;
  }
}

// Starts one engine with a fresh profile and returns { page, close }, where
// page is the engine's page object. A start that fails or hangs is made once
// more (startOrRetry); an engine that cannot do what is asked throws the
// reason at once.
// JavaScript is switched off by each engine's own switch; WebAssembly by
// Firefox's own, in Chromium by removing it before the page runs, and not
// at all in WebKit. Forced colours are Chromium's emulation and Firefox's
// high-contrast preference; WebKitGTK has no such mode. The device pixel
// ratio is Chromium's emulation, Firefox's display scale and WebKitGTK's
// GDK_SCALE; the zoom is Chromium's default zoom and Firefox's full zoom;
// the minimum font size is each engine's own setting.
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
    zoom = 1,
    minimumFontSize = 0,
    size = viewport,
  } = {},
) {
  const options = {
    locale, javaScriptEnabled, webAssemblyEnabled, deviceScaleFactor, forcedColors, zoom,
    minimumFontSize, size,
  };
  switch (engine) {
    case "chromium":
      return startOrRetry(engine, async () => {
        const b = await launch(options);
        if (forcedColors) {
          await b.page.emulateMedia({ forcedColors: "active" });
        }
        return { page: new ChromiumPage(b.page), close: () => b.close() };
      });
    case "firefox":
      return startOrRetry(engine, () => launchFirefox(options));
    case "webkit": {
      const refused = webkitRefuses(options);
      if (refused) {
        throw new Error(refused);
      }
      return startOrRetry(engine, () => launchWebKit(options));
    }
    default:
      throw new Error(`no such engine: ${engine}`);
  }
}
