#!/usr/bin/python3
"""The page's figures against a hand-written page with the same form and no WebAssembly
(tests/web/hand_page.html), both measured in the same headless chromium in turns:

  - the page's size as one file (at most 384 KiB);
  - from navigation to the first field ready for input (the "vibconv-ready" mark), as a
    ratio to the hand-written page (at most 1.5);
  - from a keystroke to its results on the screen (the frame after "vibconv-settled"), as a
    ratio to the same floor.

    page_bench.py --page build/web/vibconv.html [--runs N] [--keys N]
"""
import argparse
import base64
import os
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SIZE_LIMIT = 384 * 1024
SIZE_MOONSHOT = 256 * 1024
READY_LIMIT = 1.5

READY_TIME = """
var done = arguments[0];
(function wait() {
  var mark = performance.getEntriesByName("vibconv-ready")[0];
  if (mark) done(mark.startTime); else setTimeout(wait, 1);
})();
"""

# Keystroke timing: from the key's arrival to the frame after the results are in place.
ARM = """
window.keyTimes = [];
window.addEventListener("keydown", function () {
  var start = performance.now();
  window.addEventListener("vibconv-settled", function () {
    requestAnimationFrame(function () { window.keyTimes.push(performance.now() - start); });
  }, {once: true});
}, true);
var done = arguments[0];
document.getElementById("DisplacementButton").click();
// The page handles the click after this script: the field gets the focus after that.
setTimeout(function () { document.getElementById("AmplitudeEdit").focus(); done(true); }, 50);
"""


def hand_page(directory):
    """The hand-written page with the logo and the icon filled in, as the page carries them."""
    with open(os.path.join(ROOT, "tests", "web", "hand_page.html"), encoding="utf-8") as f:
        page = f.read()
    with open(os.path.join(ROOT, "resources", "logo.bmp"), "rb") as f:
        logo = "data:image/bmp;base64," + base64.b64encode(f.read()).decode("ascii")
    with open(os.path.join(ROOT, "resources", "icon.ico"), "rb") as f:
        icon = "data:image/x-icon;base64," + base64.b64encode(f.read()).decode("ascii")
    path = os.path.join(directory, "hand_page.html")
    with open(path, "w", encoding="utf-8") as f:
        f.write(page.replace("{{LOGO}}", logo).replace("{{ICON}}", icon))
    return path


def ready_time(browser, path):
    browser.open(path)
    return browser.run_async(READY_TIME)


def key_times(browser, path, keys):
    browser.open(path)
    browser.run_async(READY_TIME)
    browser.run_async(ARM)
    for i in range(keys):
        # Digits, then as many Backspaces: the amplitude stays short and valid throughout.
        if i % 2 == 0:
            params = {"type": "keyDown", "text": "7", "key": "7", "windowsVirtualKeyCode": 55}
            up = {"type": "keyUp", "key": "7", "windowsVirtualKeyCode": 55}
        else:
            params = {"type": "rawKeyDown", "key": "Backspace", "code": "Backspace",
                      "windowsVirtualKeyCode": 8}
            up = {"type": "keyUp", "key": "Backspace", "code": "Backspace",
                  "windowsVirtualKeyCode": 8}
        browser.cdp("Input.dispatchKeyEvent", params)
        browser.cdp("Input.dispatchKeyEvent", up)
        browser.run_async("var done = arguments[0]; requestAnimationFrame(function () {"
                          " requestAnimationFrame(function () { done(true); }); });")
    return browser.run("return window.keyTimes")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--keys", type=int, default=40)
    args = parser.parse_args()
    failures = []

    size = os.path.getsize(args.page)
    print("page size: %d bytes (%.1f KiB); limit %d KiB, moonshot %d KiB" % (
        size, size / 1024, SIZE_LIMIT // 1024, SIZE_MOONSHOT // 1024))
    if size > SIZE_LIMIT:
        failures.append("page size")

    with tempfile.TemporaryDirectory(prefix="vibconv-bench-") as directory, Browser() as browser:
        floor = hand_page(directory)
        ready_time(browser, args.page)  # the first load of each warms the browser's caches
        ready_time(browser, floor)
        page_ready, floor_ready = [], []
        for _ in range(args.runs):
            page_ready.append(ready_time(browser, args.page))
            floor_ready.append(ready_time(browser, floor))
        page_ms, floor_ms = statistics.median(page_ready), statistics.median(floor_ready)
        ratio = page_ms / floor_ms
        print("first field ready: page %.1f ms, hand-written page %.1f ms (medians of %d): "
              "%.2fx; limit %.1fx, moonshot 1.2x (fastest runs: %.1f and %.1f ms, %.2fx)" % (
                  page_ms, floor_ms, args.runs, ratio, READY_LIMIT, min(page_ready),
                  min(floor_ready), min(page_ready) / min(floor_ready)))
        if ratio > READY_LIMIT:
            failures.append("time to the first ready field")

        page_keys = key_times(browser, args.page, args.keys)
        floor_keys = key_times(browser, floor, args.keys)
        page_key, floor_key = statistics.median(page_keys), statistics.median(floor_keys)
        print("keystroke to results on screen: page %.2f ms, hand-written page %.2f ms "
              "(medians of %d keys): %.2fx" % (page_key, floor_key, args.keys,
                                               page_key / floor_key))
        errors = browser.console_errors()
        if errors:
            print("console errors: %r" % errors)
            failures.append("console errors")
    if failures:
        print("FAILED: " + ", ".join(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
