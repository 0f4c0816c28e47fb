#!/usr/bin/python3
"""The page in WebKit, the engine of every browser on iOS: WebKitGTK's MiniBrowser under an Xvfb
of its own, driven by WebKitWebDriver through selenium, with keys, clicks and pastes as a user
gives them. The page loads; seeded oracle cases, typed and pasted, give the window's digits; a
message box opens and closes by keyboard and by pointer; and on a 390x844 screen the layout for
fingers holds (WebKitGTK emulates no touch screen: the narrow screen alone calls for it).

    webkit_test.py --page build/web/vibconv.html --cases build/web/tests/web/host/page_cases
                   [--seed N] [--oracle-cases N]

Prints each failure and a summary; exits 1 on any failure.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.webkitgtk.options import Options

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_test import Checker, error_position  # noqa: E402

DRIVER = "/usr/bin/WebKitWebDriver"
BROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
# Full screen: no tool bar, whose width would keep the window wider than a phone. The page's
# copies to the clipboard stand for a copy in another program.
ARGUMENTS = ("--automation", "--full-screen", "--javascript-can-access-clipboard=true")
ENGINE_PAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "engine_page.js")

# Errors the page raises from the moment the test's script is in.
WATCH_ERRORS = """
window.vibErrors = [];
window.addEventListener("error", function (e) { vibErrors.push(String(e.message)); });
window.addEventListener("unhandledrejection", function (e) { vibErrors.push(String(e.reason)); });
"""


class WebKit:
    """One MiniBrowser with a fresh profile on an Xvfb of its own; use with `with`."""

    def __init__(self, width, height):
        self.home = tempfile.mkdtemp(prefix="vibconv-webkit-")
        self.xvfb = None
        self.driver = None
        try:
            self.start(width, height)
        except BaseException:
            self.close()
            raise

    def start(self, width, height):
        # Xvfb takes a free display and names it on the pipe, more than once: the pipe stays
        # open as long as the server runs.
        self.display_pipe, write = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                                      "-nolisten", "tcp"], pass_fds=(write,),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        display = os.read(self.display_pipe, 32).decode().split()
        if not display:
            raise RuntimeError("Xvfb did not start")
        display = display[0]
        options = Options()
        options.binary_location = BROWSER
        for argument in ARGUMENTS:
            options.add_argument(argument)
        # The driver and the browser take the display, and a home of their own for the profile
        # and the caches, from the environment they start in.
        saved = dict(os.environ)
        os.environ.update(DISPLAY=":" + display, HOME=self.home, XDG_CACHE_HOME=self.home,
                          XDG_DATA_HOME=self.home, XDG_CONFIG_HOME=self.home)
        try:
            self.driver = webdriver.WebKitGTK(executable_path=DRIVER, options=options,
                                              service_log_path=os.devnull)
        finally:
            os.environ.clear()
            os.environ.update(saved)
        self.driver.set_script_timeout(60)
        self.driver.set_window_size(width, height)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        try:
            if self.driver:
                self.driver.quit()
        finally:
            if self.xvfb:
                self.xvfb.terminate()
                self.xvfb.wait()
                os.close(self.display_pipe)
            shutil.rmtree(self.home, ignore_errors=True)

    def open(self, path):
        """Loads the page from disk; whether the window came up."""
        self.driver.get("file://" + os.path.abspath(path))
        ready = self.driver.execute_async_script(
            "var done = arguments[0], since = Date.now(); (function wait() {"
            " if (performance.getEntriesByName('vibconv-ready').length) done(true);"
            " else if (Date.now() - since > 20000) done(false); else setTimeout(wait, 5); })();")
        with open(ENGINE_PAGE, encoding="utf-8") as f:
            self.driver.execute_script(WATCH_ERRORS + f.read())
        self.inputs = 0
        return ready

    def errors(self):
        return self.driver.execute_script("return window.vibErrors;")

    def run(self, script, *args):
        return self.driver.execute_script(script, *args)

    def settle(self, close_boxes=True):
        """The state once every input given so far has been handled (engine_page.js)."""
        state = self.driver.execute_async_script(
            "var done = arguments[2]; vibTest.settle(arguments[0], arguments[1]).then(done,"
            " function (e) { done({error: String(e)}); });", self.inputs, close_boxes)
        if "error" in state:
            raise RuntimeError(state["error"])
        return state

    def click(self, name):
        self.driver.find_element(By.ID, name).click()
        self.inputs += 1

    def focus(self, name, select_all=False):
        self.settle()  # a user's own focusing comes after what they did before
        self.run("var e = document.getElementById(arguments[0]); e.focus();"
                 " if (arguments[1]) e.select();", name, select_all)

    def type(self, text):
        ActionChains(self.driver).send_keys(text).perform()
        self.inputs += len(text)

    def key(self, key):
        ActionChains(self.driver).send_keys(key).perform()
        self.inputs += 1

    def paste_over(self, name, text):
        """Ctrl+V over the field's whole text, with text on the clipboard as another program's
        copy puts it there."""
        self.run("var t = document.createElement('textarea'); t.value = arguments[0];"
                 "document.body.appendChild(t); t.select(); document.execCommand('copy'); t.remove();",
                 text)
        self.focus(name, select_all=True)
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("v").key_up(Keys.CONTROL).perform()
        self.inputs += 2  # the key, then the paste


def check_step(step, before, state, check):
    check.equal("message boxes (error positions)", step["boxes"],
                [error_position(box["text"]) for box in state["boxes"]])
    for name, want in step["expect"].items():
        check.equal(name, before[name] if want is None else want, state["fields"][name])
    check.equal("lamps", step["lamps"], state["lamps"])


def check_oracle(browser, page, oracle, check):
    """Each case's steps as a user takes them, and what the window shows after each."""
    check.context = "oracle: page"
    check.equal("window", True, browser.open(page))
    before = browser.settle()["fields"]
    steps = 0
    for number, case in enumerate(oracle["cases"], 1):
        for step in case["steps"]:
            check.context = "oracle seed %d, case %d (%s, %r, f %r%s), %s %s %r" % (
                oracle["seed"], number, case["given"], case["amplitude"], case["frequency"],
                ", typed" if case["typed"] else "", step["do"], step["at"], step.get("text", ""))
            if step["do"] == "click":
                browser.click(step["at"])
            elif step["do"] == "paste_over":
                browser.paste_over(step["at"], step["text"])
            else:
                if step["do"] == "replace":
                    browser.focus(step["at"], select_all=True)
                browser.type(step["text"])
            state = browser.settle()
            check_step(step, before, state, check)
            before = state["fields"]
            steps += 1
        if check.failures > 20:
            print("oracle: stopped after 20 failures")
            break
    check.equal("errors", [], browser.errors())
    return steps


def check_boxes(browser, page, cases, check):
    """Frequency 0 raises three boxes, one after the other: modal, focused on OK, closed by
    Enter, by a click on OK and by Escape; the focus goes back to the field."""
    check.context = "message boxes"
    browser.open(page)
    browser.click("VelocityButton")
    browser.focus("AmplitudeEdit")
    browser.type("2")
    browser.focus("FrequencyEdit", select_all=True)
    browser.type("0")
    text = cases["error_texts"]["10"].replace("\r\n", "\n")
    for closed_by, position in (("Enter", 10), ("a click on OK", 11), ("Escape", 12)):
        box = browser.settle(close_boxes=False)["box"]
        if not check.expect(box is not None, "a box, to be closed by " + closed_by, "a box", None):
            return
        check.equal("caption", cases["error_caption"], box["caption"])
        check.equal("error position", position, error_position(box["text"]))
        check.equal("modal", True, box["modal"])
        check.equal("focus on OK", "MessageBoxOk", box["focus"])
        if position == 10:
            check.equal("text", text, box["text"])
            browser.type("7")  # goes nowhere while the box is up
            browser.key(Keys.ENTER)
        elif position == 11:
            browser.click("MessageBoxOk")
        else:
            browser.key(Keys.ESCAPE)
    state = browser.settle(close_boxes=False)
    check.equal("box after the third", None, state["box"])
    check.equal("focus back in the frequency field", "FrequencyEdit", state["focus"])
    check.equal("frequency", "0", state["fields"]["FrequencyEdit"])
    check.equal("errors", [], browser.errors())


def check_phone(page, check):
    check.context = "phone screen 390x844"
    with WebKit(390, 844) as browser:
        check.equal("window", True, browser.open(page))
        check.equal("screen", [390, 844], browser.run("return [innerWidth, innerHeight];"))
        check.equal("layout for fingers: what fails", [], browser.run("return vibTest.fingerLayout();"))
        browser.click("VelocityButton")
        browser.click("AmplitudeEdit")
        browser.type("0.002")
        browser.paste_over("FrequencyEdit", "50")
        state = browser.settle()
        check.equal("results", ["0.00000636619772284456", "0.002", "0.6283185308"],
                    [state["fields"][n] for n in ("DisplacementEdit", "VelocityEdit", "AccelerationEdit")])
        check.equal("lamps", "-x-", state["lamps"])
        check.equal("errors", [], browser.errors())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--cases", required=True, help="the page_cases program")
    parser.add_argument("--seed", type=int, default=20261213)
    parser.add_argument("--oracle-cases", type=int, default=30)
    args = parser.parse_args()
    cases = json.loads(subprocess.run([args.cases, "sessions"], check=True, capture_output=True,
                                      text=True).stdout)
    oracle = json.loads(subprocess.run([args.cases, "oracle", str(args.seed), str(args.oracle_cases)],
                                       check=True, capture_output=True, text=True).stdout)
    check = Checker()
    started = time.time()
    with WebKit(1024, 768) as browser:
        check.context = "page"
        check.equal("window", True, browser.open(args.page))
        check.equal("title", cases["caption"], browser.run("return document.title;"))
        t = time.time()
        steps = check_oracle(browser, args.page, oracle, check)
        print("webkit oracle: %d cases, %d steps in %.1f s" % (len(oracle["cases"]), steps, time.time() - t))
        check_boxes(browser, args.page, cases, check)
    check_phone(args.page, check)
    print("webkit: %d checks, %d failures, %.1f s" % (check.checks, check.failures, time.time() - started))
    return 1 if check.failures else 0


if __name__ == "__main__":
    sys.exit(main())
