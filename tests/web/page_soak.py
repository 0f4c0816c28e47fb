#!/usr/bin/python3
"""A long session on a phone: 20,000 random actions of a user at 390x844 with touch (taps on
the mode buttons, keys typed into the entry fields with the phone's comma among them,
Backspaces, pastes over a whole field, frequencies of 0 with their message boxes opened and
closed), played by a script inside the page, on the page and on a plain form with the same ids
(tests/web/hand_page.html) under the same actions.

After each action the page's fields, pressed buttons and boxes must be what the oracle
(page_cases soak) predicts. After a warm-up and at the end, each after a forced collection:
the page's JS heap may grow no more than the plain form's does under the same actions, plus
5 % of the page's heap after the warm-up (the engine's own warming of code and its feedback
takes some 30 KB over the first 30,000 actions and then stops; a leak of a few bytes an action
takes more); the wasm memory, the event listeners and the elements in the document must not
grow; and the console must stay clean.

    page_soak.py --page build/web/vibconv.html --cases build/web/tests/web/host/page_cases
                 [--actions N] [--seed N]
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser  # noqa: E402
from page_bench import hand_page  # noqa: E402

WARM_UP = 3000
CHUNK = 500
HEAP_ALLOWANCE = 0.05

# Plays a chunk of actions as a phone delivers them: a tap focuses a field or presses a button,
# a key is the input event the keyboard raises, a paste the clipboard's event. What the page
# does not take for itself happens as the browser would do it (the plain form takes it all).
# With expectations, checks each action's outcome and answers the first differences.
PLAY = r"""
var actions = arguments[0], check = arguments[1], differences = [], boxes = 0;
var FIELDS = ["AmplitudeEdit", "FrequencyEdit", "DisplacementEdit", "VelocityEdit",
              "AccelerationEdit"];
var BUTTONS = ["DisplacementButton", "VelocityButton", "AccelerationButton"];
var idle = window.vibconvIdle || function () { return Promise.resolve(); };
function input(el, type, data) {
  var e = new InputEvent("beforeinput", {inputType: type, data: data, bubbles: true,
                                         cancelable: true});
  if (el.dispatchEvent(e)) {
    if (type === "insertText") document.execCommand("insertText", false, data);
    else document.execCommand("delete");
  }
}
function tapField(el, whole) {
  if (document.activeElement !== el) el.focus();
  if (whole) el.select(); else el.setSelectionRange(el.value.length, el.value.length);
}
// Until the action has been handled, closing each box that comes up with OK; a box comes as
// a change of the document, the end of the handling as the page's idle promise.
function settle(shown) {
  return new Promise(function (resolve) {
    var handled = false, observer = new MutationObserver(look);
    function look() {
      var box = document.querySelector("dialog[open]");
      if (box) {
        var text = box.querySelector("#MessageBoxText").textContent;
        shown.push(parseInt(text.substring(text.lastIndexOf(" ") + 1), 10));
        box.querySelector("#MessageBoxOk").click();
        ++boxes;
      } else if (handled) {
        observer.disconnect();
        resolve();
      }
    }
    observer.observe(document.body, {childList: true});
    idle().then(function () { handled = true; look(); });
    look();
  });
}
for (var i = 0; i < actions.length; ++i) {
  var a = actions[i], el = document.getElementById(a.at), shown = [];
  if (a.do === "tap") {
    el.click();
  } else if (a.do === "type") {
    tapField(el, false);
    input(el, "insertText", a.text);
  } else if (a.do === "erase") {
    tapField(el, false);
    input(el, "deleteContentBackward", null);
  } else {
    tapField(el, true);
    var data = new DataTransfer();
    data.setData("text/plain", a.text);
    if (el.dispatchEvent(new ClipboardEvent("paste", {clipboardData: data, bubbles: true,
                                                      cancelable: true}))) {
      document.execCommand("insertText", false, a.text);
    }
  }
  await settle(shown);
  if (!check || differences.length >= 5) continue;
  var got = {boxes: shown, lamps: BUTTONS.map(function (id) {
    return document.getElementById(id).getAttribute("aria-pressed") === "true" ? "x" : "-";
  }).join("")};
  var want = {boxes: a.boxes, lamps: a.lamps};
  FIELDS.forEach(function (id) { got[id] = document.getElementById(id).value; want[id] = a.expect[id]; });
  if (JSON.stringify(got) !== JSON.stringify(want)) {
    differences.push({action: i, what: a, want: want, got: got});
  }
}
return {differences: differences, boxes: boxes};
"""

# What may grow, counted as the page sees it.
COUNT = r"""
return {elements: document.getElementsByTagName("*").length,
        wasm: window.wasmMemory ? wasmMemory.buffer.byteLength : 0};
"""


def measure(browser):
    """The page's figures after a forced collection."""
    for _ in range(2):
        browser.cdp("HeapProfiler.collectGarbage")
    metrics = {m["name"]: m["value"] for m in browser.cdp("Performance.getMetrics")["metrics"]}
    figures = browser.run(COUNT)
    figures["heap"] = browser.cdp("Runtime.getHeapUsage")["usedSize"]
    figures["listeners"] = metrics["JSEventListeners"]
    return figures


def play(browser, actions, check):
    differences, boxes = [], 0
    for at in range(0, len(actions), CHUNK):
        result = browser._evaluate(PLAY, [actions[at:at + CHUNK], check], True)
        for d in result["differences"]:
            d["action"] += at
        differences += result["differences"]
        boxes += result["boxes"]
        if len(differences) >= 5:
            break
    return differences, boxes


def soak(path, actions, check):
    """The figures after the warm-up and at the end, and what went wrong on the way."""
    with Browser(390, 844, 3.0, True) as browser:
        browser.open(path)
        browser.run_async("var done = arguments[0]; (function wait() {"
                          " if (performance.getEntriesByName('vibconv-ready').length) done(true);"
                          " else setTimeout(wait, 5); })();")
        browser.cdp("Performance.enable")
        started = time.time()
        differences, boxes = play(browser, actions[:WARM_UP], check)
        before = measure(browser)
        if not differences:
            more, more_boxes = play(browser, actions[WARM_UP:], check)
            differences += more
            boxes += more_boxes
        after = measure(browser)
        return {"before": before, "after": after, "differences": differences, "boxes": boxes,
                "seconds": time.time() - started, "errors": browser.console_errors()}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--cases", required=True, help="the page_cases program")
    parser.add_argument("--actions", type=int, default=20000)
    parser.add_argument("--seed", type=int, default=20261214)
    args = parser.parse_args()
    actions = json.loads(subprocess.run(
        [args.cases, "soak", str(args.seed), str(args.actions)], check=True,
        capture_output=True, text=True).stdout)["actions"]
    failures = []
    page = soak(args.page, actions, True)
    with tempfile.TemporaryDirectory(prefix="vibconv-soak-") as directory:
        plain = soak(hand_page(directory), actions, False)
    for name, run in (("page", page), ("plain form", plain)):
        print("%s: %d actions, %d boxes in %.1f s; after the warm-up %s, at the end %s" % (
            name, len(actions), run["boxes"], run["seconds"], run["before"], run["after"]))
    for d in page["differences"]:
        failures.append("action %d (%s %s %r): expected %s, shown %s" % (
            d["action"], d["what"]["do"], d["what"]["at"], d["what"].get("text", ""),
            d["want"], d["got"]))
    grown = page["after"]["heap"] - page["before"]["heap"]
    plain_grown = plain["after"]["heap"] - plain["before"]["heap"]
    print("JS heap growth: page %d bytes, plain form %d bytes" % (grown, plain_grown))
    allowed = max(plain_grown, 0) + page["before"]["heap"] * HEAP_ALLOWANCE
    if grown > allowed:
        failures.append("the JS heap grew by %d bytes, the plain form's by %d (allowed: %d)" % (
            grown, plain_grown, allowed))
    for figure in ("wasm", "listeners", "elements"):
        if page["after"][figure] > page["before"][figure]:
            failures.append("%s grew from %d to %d" % (
                figure, page["before"][figure], page["after"][figure]))
    if page["errors"]:
        failures.append("console errors: %r" % page["errors"])
    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
