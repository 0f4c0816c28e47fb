#!/usr/bin/python3
"""The page's figures against a hand-written page with the same form and no WebAssembly
(tests/web/hand_page.html), both measured in the same headless chromium in turns, with the
browser's processor slowed down as a slow phone's is (DevTools' CPU throttling, 4x):

  - the page's size as one file (at most 256 KiB);
  - from navigation to the first field ready for input (the page's "vibconv-input" mark: its
    window is on the page and keeps what the user does for the program; the hand-written
    page's "vibconv-ready"): the medians of --runs loads of each page, taken in turns and each
    from an empty page, as a ratio to the hand-written page (at most 1.1), and the same without
    the slowdown; beside it, to the page's program having started ("vibconv-ready");
  - from a keystroke to its results in the fields ("vibconv-settled") and to the frame that
    shows them, as ratios to the same floor (the frame's at most 1.1).

    page_bench.py --page build/web/vibconv.html [--runs N] [--keys N] [--throttle RATE]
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
SIZE_LIMIT = 256 * 1024
READY_LIMIT = 1.1
KEY_LIMIT = 1.1

# The times of the first and second marks that the page has (the hand-written page sets only
# the second): the window takes input, and the program has started.
READY_TIME = """
var done = arguments[0];
(function wait() {
  var ready = performance.getEntriesByName("vibconv-ready")[0];
  var input = performance.getEntriesByName("vibconv-input")[0] || ready;
  if (ready) done([input.startTime, ready.startTime]); else setTimeout(wait, 1);
})();
"""

# Keystroke timing: from the key's arrival to the results in the fields, and to the frame after
# that.
ARM = """
window.keyTimes = [];
window.addEventListener("keydown", function () {
  var start = performance.now();
  window.addEventListener("vibconv-settled", function () {
    var fields = performance.now() - start;
    requestAnimationFrame(function () {
      window.keyTimes.push([fields, performance.now() - start]);
    });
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
    # From an empty page, so that no load pays for leaving the one before.
    browser.driver.get("about:blank")
    browser.open(path)
    return browser.run_async(READY_TIME)


def ready_ratio(browser, page, floor, runs, throttle):
    """Medians of the times to the first ready field (and to the program's start), loads of
    the two pages taken in turns; the first's ratio."""
    browser.cdp("Emulation.setCPUThrottlingRate", {"rate": throttle})
    ready_time(browser, page)  # the first load of each warms the browser's caches
    ready_time(browser, floor)
    page_times, floor_times = [], []
    for _ in range(runs):
        page_times.append(ready_time(browser, page))
        floor_times.append(ready_time(browser, floor))
    ratios = []
    for what, i in (("first field ready for input", 0), ("program started", 1)):
        page_ms = statistics.median(t[i] for t in page_times)
        floor_ms = statistics.median(t[i] for t in floor_times)
        ratios.append(page_ms / floor_ms)
        print("%s, processor %gx slower: page %.1f ms, hand-written page %.1f ms (medians of "
              "%d loads each, in turns): %.2fx (fastest loads: %.1f and %.1f ms)" % (
                  what, throttle, page_ms, floor_ms, runs, page_ms / floor_ms,
                  min(t[i] for t in page_times), min(t[i] for t in floor_times)))
    return ratios[0]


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
    parser.add_argument("--runs", type=int, default=31)
    parser.add_argument("--keys", type=int, default=40)
    parser.add_argument("--throttle", type=float, default=4)
    args = parser.parse_args()
    failures = []

    size = os.path.getsize(args.page)
    print("page size: %d bytes (%.1f KiB); limit %d KiB" % (size, size / 1024, SIZE_LIMIT // 1024))
    if size > SIZE_LIMIT:
        failures.append("page size")

    print("machine load: %.2f %.2f %.2f" % os.getloadavg())
    with tempfile.TemporaryDirectory(prefix="vibconv-bench-") as directory, Browser() as browser:
        floor = hand_page(directory)
        ready_ratio(browser, args.page, floor, args.runs, 1)
        ratio = ready_ratio(browser, args.page, floor, args.runs, args.throttle)
        if ratio > READY_LIMIT:
            failures.append("time to the first ready field (limit %.1fx)" % READY_LIMIT)

        # The throttle holds from here on.
        page_keys = key_times(browser, args.page, args.keys)
        floor_keys = key_times(browser, floor, args.keys)
        for what, i in (("keystroke to results in the fields", 0),
                        ("keystroke to results on screen", 1)):
            page_key = statistics.median(k[i] for k in page_keys)
            floor_key = statistics.median(k[i] for k in floor_keys)
            print("%s, processor %gx slower: page %.2f ms, hand-written page %.2f ms "
                  "(medians of %d keys): %.2fx" % (what, args.throttle, page_key, floor_key,
                                                   args.keys, page_key / floor_key))
        screen = (statistics.median(k[1] for k in page_keys) /
                  statistics.median(k[1] for k in floor_keys))
        if screen > KEY_LIMIT:
            failures.append("keystroke to results on screen (limit %.1fx)" % KEY_LIMIT)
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
