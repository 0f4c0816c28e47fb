// The page in Firefox: Debian's firefox-esr, headless, driven over WebDriver BiDi by
// puppeteer-core (tests/web/package.json), with keys, clicks, taps and pastes as a user gives
// them. The page loads; seeded oracle cases, typed and pasted, give the window's digits; a
// message box opens and closes by keyboard and by pointer; and on a 390x844 touch screen the
// layout for fingers holds. No console error and no uncaught error on the way.
//
//   node firefox_test.mjs --page build/web/vibconv.html --cases build/web/tests/web/host/page_cases
//                         [--seed N] [--oracle-cases N]
//
// Prints each failure and a summary; exits 1 on any failure.
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { parseArgs } from "node:util";
import puppeteer from "puppeteer-core";

const here = path.dirname(fileURLToPath(import.meta.url));
const FIREFOX = "/usr/bin/firefox-esr";
const ENGINE_PAGE = readFileSync(path.join(here, "engine_page.js"), "utf8");
const ERROR_HEAD = "Ошибка вычисления в элементе MathParser\nОбнаружена в позиции ";
// A touch screen, as Firefox on a phone has it: touch events, touch points and a coarse pointer.
const TOUCH_PREFS = {
  "dom.w3c_touch_events.enabled": 1,
  "dom.maxtouchpoints.testing.value": 5,
  "ui.primaryPointerCapabilities": 1,
  "ui.allPointerCapabilities": 1,
};

const { values: args } = parseArgs({
  options: {
    page: { type: "string" },
    cases: { type: "string" },
    seed: { type: "string", default: "20261213" },
    "oracle-cases": { type: "string", default: "30" },
  },
});

class Checker {
  constructor() {
    this.context = "";
    this.checks = 0;
    this.failures = 0;
  }

  equal(what, expected, actual) {
    this.checks += 1;
    const want = JSON.stringify(expected), got = JSON.stringify(actual);
    if (want === got) return true;
    this.failures += 1;
    console.log(`FAIL ${this.context}: ${what}\n    expected: ${want}\n    actual:   ${got}`);
    return false;
  }
}

function errorPosition(text) {
  return text.startsWith(ERROR_HEAD) ? Number(text.slice(ERROR_HEAD.length)) : -1;
}

// One Firefox with a page, its console watched; the user's ways of giving input.
class Firefox {
  static async start(viewport, prefs) {
    const browser = await puppeteer.launch({
      browser: "firefox", executablePath: FIREFOX, headless: true, protocol: "webDriverBiDi",
      extraPrefsFirefox: prefs || {},
      timeout: 120000,  // a start under a loaded machine's builds
    });
    const firefox = new Firefox(browser, await browser.newPage());
    await firefox.page.setViewport(viewport);
    return firefox;
  }

  constructor(browser, page) {
    this.browser = browser;
    this.page = page;
    this.errors = [];
    page.on("console", (m) => {
      if (m.type() === "error") this.errors.push(m.text());
    });
    page.on("pageerror", (e) => this.errors.push(String(e.message || e)));
  }

  async close() {
    await this.browser.close();
  }

  // Loads the page from disk; whether the window came up.
  async open(file) {
    await this.page.goto(pathToFileURL(path.resolve(file)).href);
    const ready = await this.page.waitForFunction(
      () => performance.getEntriesByName("vibconv-ready").length > 0, { timeout: 20000 })
      .then(() => true, () => false);
    await this.page.evaluate(ENGINE_PAGE);
    this.inputs = 0;
    return ready;
  }

  run(fn, ...rest) {
    return this.page.evaluate(fn, ...rest);
  }

  // The state once every input given so far has been handled (engine_page.js).
  settle(closeBoxes = true) {
    return this.page.evaluate((count, close) => vibTest.settle(count, close), this.inputs, closeBoxes);
  }

  async click(name) {
    await this.page.click("#" + name);
    this.inputs += 1;
  }

  async tap(name) {
    await this.page.tap("#" + name);
    this.inputs += 1;
  }

  // A user's own focusing comes after what they did before.
  async focus(name, selectAll = false) {
    await this.settle();
    await this.run((id, all) => {
      const e = document.getElementById(id);
      e.focus();
      if (all) e.select();
    }, name, selectAll);
  }

  async type(text) {
    await this.page.keyboard.type(text);
    this.inputs += text.length;
  }

  async key(name) {
    await this.page.keyboard.press(name);
    this.inputs += 1;
  }

  // Ctrl+V over the field's whole text, with text on the clipboard as another program's copy
  // puts it there.
  async pasteOver(name, text) {
    await this.run((t) => {
      const area = document.createElement("textarea");
      area.value = t;
      document.body.appendChild(area);
      area.select();
      document.execCommand("copy");
      area.remove();
    }, text);
    await this.focus(name, true);
    await this.page.keyboard.down("Control");
    await this.page.keyboard.press("v");
    await this.page.keyboard.up("Control");
    this.inputs += 2;  // the key, then the paste
  }
}

function checkStep(step, before, state, check) {
  check.equal("message boxes (error positions)", step.boxes,
              state.boxes.map((box) => errorPosition(box.text)));
  for (const [name, want] of Object.entries(step.expect)) {
    check.equal(name, want === null ? before[name] : want, state.fields[name]);
  }
  check.equal("lamps", step.lamps, state.lamps);
}

// Each case's steps as a user takes them, and what the window shows after each.
async function checkOracle(firefox, oracle, check) {
  check.context = "oracle: page";
  check.equal("window", true, await firefox.open(args.page));
  let before = (await firefox.settle()).fields;
  let steps = 0;
  for (const [index, c] of oracle.cases.entries()) {
    for (const step of c.steps) {
      check.context = `oracle seed ${oracle.seed}, case ${index + 1} (${c.given}, ` +
        `${JSON.stringify(c.amplitude)}, f ${JSON.stringify(c.frequency)}${c.typed ? ", typed" : ""}), ` +
        `${step.do} ${step.at} ${JSON.stringify(step.text || "")}`;
      if (step.do === "click") {
        await firefox.click(step.at);
      } else if (step.do === "paste_over") {
        await firefox.pasteOver(step.at, step.text);
      } else {
        if (step.do === "replace") await firefox.focus(step.at, true);
        await firefox.type(step.text);
      }
      const state = await firefox.settle();
      checkStep(step, before, state, check);
      before = state.fields;
      steps += 1;
    }
    if (check.failures > 20) {
      console.log("oracle: stopped after 20 failures");
      break;
    }
  }
  return steps;
}

// Frequency 0 raises three boxes, one after the other: modal, focused on OK, closed by Enter,
// by a click on OK and by Escape; the focus goes back to the field.
async function checkBoxes(firefox, cases, check) {
  check.context = "message boxes";
  await firefox.open(args.page);
  await firefox.click("VelocityButton");
  await firefox.focus("AmplitudeEdit");
  await firefox.type("2");
  await firefox.focus("FrequencyEdit", true);
  await firefox.type("0");
  for (const [closedBy, position] of [["Enter", 10], ["a click on OK", 11], ["Escape", 12]]) {
    const box = (await firefox.settle(false)).box;
    if (!check.equal("a box, to be closed by " + closedBy, true, box !== null)) return;
    check.equal("caption", cases.error_caption, box.caption);
    check.equal("error position", position, errorPosition(box.text));
    check.equal("modal", true, box.modal);
    check.equal("focus on OK", "MessageBoxOk", box.focus);
    if (position === 10) {
      check.equal("text", cases.error_texts["10"].replace(/\r\n/g, "\n"), box.text);
      await firefox.type("7");  // goes nowhere while the box is up
      await firefox.key("Enter");
    } else if (position === 11) {
      await firefox.click("MessageBoxOk");
    } else {
      await firefox.key("Escape");
    }
  }
  const state = await firefox.settle(false);
  check.equal("box after the third", null, state.box);
  check.equal("focus back in the frequency field", "FrequencyEdit", state.focus);
  check.equal("frequency", "0", state.fields.FrequencyEdit);
}

async function checkPhone(check) {
  check.context = "phone screen 390x844, touch";
  const firefox = await Firefox.start({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true,
                                        hasTouch: true }, TOUCH_PREFS);
  try {
    check.equal("window", true, await firefox.open(args.page));
    check.equal("screen", [390, 844, true, true], await firefox.run(() => [
      innerWidth, innerHeight, matchMedia("(pointer: coarse)").matches, navigator.maxTouchPoints > 0]));
    check.equal("layout for fingers: what fails", [], await firefox.run(() => vibTest.fingerLayout()));
    await firefox.run(() => {
      window.vibTouches = 0;
      addEventListener("pointerup", (e) => { if (e.pointerType === "touch") ++window.vibTouches; }, true);
    });
    await firefox.tap("VelocityButton");
    await firefox.tap("AmplitudeEdit");
    await firefox.type("0.002");
    await firefox.pasteOver("FrequencyEdit", "50");
    const state = await firefox.settle();
    check.equal("results", ["0.00000636619772284456", "0.002", "0.6283185308"],
                ["DisplacementEdit", "VelocityEdit", "AccelerationEdit"].map((n) => state.fields[n]));
    check.equal("lamps", "-x-", state.lamps);
    check.equal("taps that came as touches", 2, await firefox.run(() => window.vibTouches));
    check.equal("console and page errors", [], firefox.errors);
  } finally {
    await firefox.close();
  }
}

async function main() {
  const cases = JSON.parse(execFileSync(args.cases, ["sessions"], { encoding: "utf8" }));
  const oracle = JSON.parse(execFileSync(args.cases, ["oracle", args.seed, args["oracle-cases"]],
                                         { encoding: "utf8", maxBuffer: 1 << 26 }));
  const check = new Checker();
  const started = Date.now();
  const firefox = await Firefox.start({ width: 1024, height: 768 });
  try {
    check.context = "page";
    check.equal("window", true, await firefox.open(args.page));
    check.equal("title", cases.caption, await firefox.run(() => document.title));
    const t = Date.now();
    const steps = await checkOracle(firefox, oracle, check);
    console.log(`firefox oracle: ${oracle.cases.length} cases, ${steps} steps in ` +
                `${((Date.now() - t) / 1000).toFixed(1)} s`);
    await checkBoxes(firefox, cases, check);
    check.context = "desktop";
    check.equal("console and page errors", [], firefox.errors);
  } finally {
    await firefox.close();
  }
  await checkPhone(check);
  console.log(`firefox: ${check.checks} checks, ${check.failures} failures, ` +
              `${((Date.now() - started) / 1000).toFixed(1)} s`);
  return check.failures ? 1 : 0;
}

process.exitCode = await main();
