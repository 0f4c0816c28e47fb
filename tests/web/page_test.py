#!/usr/bin/python3
"""The page in headless chromium, driven as a user drives it: keys, text input, mouse clicks and
pastes go in through the browser's DevTools input, and what the page shows is read back.

    page_test.py --page build/web/vibconv.html --cases build/web/tests/web/host/page_cases
                 [--seed N] [--oracle-cases N] [--only NAME]

Checks the window (controls, places, texts, title, icon), the desktop runs' sessions, the
keyboard walk, the space bar and Enter, the message boxes and the /ih box, pastes, cuts, the
layout for phone screens and the comma of their keypads, what a screen reader gets (axe-core's
rules and the browser's accessibility tree), an oracle run of seeded cases, and that the page
logs no error and asks the network for nothing. Prints each failure and a summary; exits 1 on any failure.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser  # noqa: E402

FIELDS = ["AmplitudeEdit", "FrequencyEdit", "DisplacementEdit", "VelocityEdit", "AccelerationEdit"]
LAMPS = ["DisplacementLamp", "VelocityLamp", "AccelerationLamp"]
TAGS = {"Edit": "INPUT", "Button": "BUTTON", "Static": "SPAN"}

# DevTools key descriptions: Windows key code, key and code names.
KEYS = {
    "Tab": (9, "Tab", "Tab"), "Up": (38, "ArrowUp", "ArrowUp"),
    "Down": (40, "ArrowDown", "ArrowDown"), "Left": (37, "ArrowLeft", "ArrowLeft"),
    "Right": (39, "ArrowRight", "ArrowRight"), "Page Up": (33, "PageUp", "PageUp"),
    "Page Down": (34, "PageDown", "PageDown"), "Backspace": (8, "Backspace", "Backspace"),
    "Delete": (46, "Delete", "Delete"), "Enter": (13, "Enter", "Enter"),
    "Space": (32, " ", "Space"), "Escape": (27, "Escape", "Escape"),
}

# Waits until every input sent so far has arrived. A script reaches the page on another path
# than the input events: without this it may act before inputs sent ahead of it.
ARRIVED = r"""
var inputs = arguments[0];
var pause = function (ms) { return new Promise(function (r) { setTimeout(r, ms); }); };
for (var waited = 0; window.vibInputs < inputs; waited += 1) {
  if (waited > 10000) throw new Error("inputs lost: " + window.vibInputs + " of " + inputs);
  await pause(1);
}
"""

# Waits until every input has been handled, closing the message boxes that come up on the
# way (each with its OK button) and noting them; then what the window shows.
READ_STATE = ARRIVED + r"""
var target = arguments[1], boxes = [];
for (;;) {
  var box = document.querySelector("dialog[open]");
  if (box) {
    boxes.push({caption: box.querySelector("#MessageBoxCaption").textContent,
                text: box.querySelector("#MessageBoxText").textContent,
                modal: box.matches(":modal"),
                focus: document.activeElement && document.activeElement.id});
    box.querySelector("#MessageBoxOk").click();
    await pause(0);
    continue;
  }
  var state = await Promise.race([vibconvIdle().then(function () { return "idle"; }), pause(2)]);
  if (state === "idle" && !document.querySelector("dialog[open]")) break;
}
var fields = {};
["AmplitudeEdit", "FrequencyEdit", "DisplacementEdit", "VelocityEdit", "AccelerationEdit"]
  .forEach(function (id) { var e = document.getElementById(id); if (e) fields[id] = e.value; });
var lamps = ["DisplacementLamp", "VelocityLamp", "AccelerationLamp"].map(function (id) {
  var c = document.getElementById(id);
  if (!c) return "?";
  var p = c.getContext("2d").getImageData(c.width >> 1, c.height >> 1, 1, 1).data;
  return p[0] > 192 && p[1] < 64 && p[2] < 64 ? "x" : "-";
}).join("");
var el = target && document.getElementById(target);
return {boxes: boxes, fields: fields, lamps: lamps,
        caret: el && el.selectionStart !== undefined ? [el.selectionStart, el.selectionEnd] : null,
        focus: document.activeElement ? document.activeElement.id : ""};
"""

# The fields, the lamps and whether a box is open, read at once while cases are played: the
# oracle's cases need no more, and no box comes up in them.
READ_SHOWN = r"""
var read = function () {
  var fields = {};
  ["AmplitudeEdit", "FrequencyEdit", "DisplacementEdit", "VelocityEdit", "AccelerationEdit"]
    .forEach(function (id) { fields[id] = document.getElementById(id).value; });
  var lamps = ["DisplacementLamp", "VelocityLamp", "AccelerationLamp"].map(function (id) {
    var c = document.getElementById(id);
    var p = c.getContext("2d").getImageData(c.width >> 1, c.height >> 1, 1, 1).data;
    return p[0] > 192 && p[1] < 64 && p[2] < 64 ? "x" : "-";
  }).join("");
  var boxes = document.querySelector("dialog[open]") ? [{caption: "", text: "open box"}] : [];
  return {boxes: boxes, fields: fields, lamps: lamps};
};
"""

# A pasted case in one go: each step's click or paste event as the browser raises it, then the
# state after it as READ_STATE reads it. Boxes never come up in these cases.
PLAY_PASTED = READ_SHOWN + r"""
var steps = arguments[0], states = [];
for (var i = 0; i < steps.length; ++i) {
  var el = document.getElementById(steps[i].at);
  if (steps[i].do === "click") {
    el.click();
  } else {
    el.focus();
    el.select();
    var data = new DataTransfer();
    data.setData("text/plain", steps[i].text);
    el.dispatchEvent(new ClipboardEvent("paste", {clipboardData: data, bubbles: true, cancelable: true}));
  }
  await Promise.race([vibconvIdle(), new Promise(function (r) { setTimeout(r, 5000); })]);
  states.push(read());
}
return states;
"""

# A typed case goes in as a stream of input events, none waited for; the state after each
# input is taken when the next one arrives, before the page handles it (each input is handled
# to the end before the browser gives the page the next one).
RECORD = READ_SHOWN + r"""
window.vibRecord = [];
window.vibRead = read;
["keydown", "mouseup"].forEach(function (t) {
  window.addEventListener(t, function () { window.vibRecord.push(read()); }, true);
});
"""

# Waits for every input sent so far, then gives the record and the state now.
TAKE_RECORD = ARRIVED + r"""
await vibconvIdle();
var record = window.vibRecord.concat([window.vibRead()]);
window.vibRecord = [];
return record;
"""

# Focuses a control (a field with its text selected) once every input sent so far has been
# handled, as a user's own focusing comes after what they did before.
FOCUS_AFTER = ARRIVED + r"""
await vibconvIdle();
var el = document.getElementById(arguments[1]);
el.focus();
if (arguments[2]) el.select();
"""

ERROR_HEAD = "Ошибка вычисления в элементе MathParser\nОбнаружена в позиции "


class Checker:
    def __init__(self):
        self.context = ""
        self.checks = 0
        self.failures = 0

    def expect(self, ok, what, expected, actual):
        self.checks += 1
        if not ok:
            self.failures += 1
            print("FAIL %s: %s\n    expected: %r\n    actual:   %r" % (
                self.context, what, expected, actual), flush=True)
        return ok

    def equal(self, what, expected, actual):
        return self.expect(expected == actual, what, expected, actual)


class Page:
    """The page in one browser, with the user's ways of giving input."""

    def __init__(self, browser, path):
        self.b = browser
        self.path = path
        self.url = None
        self.centers = {}

    def open(self, query=""):
        self.centers = {}
        self.url = self.b.open(self.path, query)
        self.b.run_async("var done = arguments[0];"
                         "(function wait() { if (performance.getEntriesByName('vibconv-ready')"
                         ".length || document.querySelector('dialog[open]')) done(true);"
                         " else setTimeout(wait, 5); })();")
        self.inputs = 0
        self.b.run("window.vibInputs = 0; ['keydown', 'mouseup'].forEach(function (t) {"
                   " window.addEventListener(t, function () { ++window.vibInputs; }, true); });")

    def send(self, event, params):
        """An input event, not waited for: state() waits until all have arrived."""
        if params["type"] in ("keyDown", "rawKeyDown", "mouseReleased"):
            self.inputs += 1
        self.b.cdp(event, params, wait=False)

    def key(self, name, shift=False, ctrl=False, commands=None):
        code, key, dom_code = KEYS[name] if name in KEYS else (ord(name.upper()), name, "Key" + name.upper())
        modifiers = (8 if shift else 0) | (2 if ctrl else 0)
        down = {"type": "rawKeyDown", "windowsVirtualKeyCode": code, "nativeVirtualKeyCode": code,
                "key": key, "code": dom_code, "modifiers": modifiers}
        if commands:
            down["commands"] = commands
        self.send("Input.dispatchKeyEvent", down)
        if name in ("Space", "Enter") and not ctrl:
            self.send("Input.dispatchKeyEvent", {"type": "char", "text": " " if name == "Space" else "\r",
                                                  "key": key, "modifiers": modifiers})
        self.send("Input.dispatchKeyEvent", {"type": "keyUp", "windowsVirtualKeyCode": code,
                                             "nativeVirtualKeyCode": code, "key": key,
                                             "code": dom_code, "modifiers": modifiers})

    def char(self, ch):
        """One keystroke that types ch."""
        code = ord(ch.upper()) if ch.isalnum() and ord(ch) < 128 else 0
        self.send("Input.dispatchKeyEvent", {"type": "keyDown", "text": ch, "key": ch,
                                             "windowsVirtualKeyCode": code})
        self.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": ch,
                                             "windowsVirtualKeyCode": code})

    def type(self, text):
        """Keystrokes that type text, one character each."""
        for ch in text:
            self.char(ch)

    def insert(self, text):
        """Text as an input method or a phone keyboard gives it, without keys."""
        self.b.cdp("Input.insertText", {"text": text})

    def focus(self, name, select_all=False):
        self.b._evaluate(FOCUS_AFTER, [self.inputs, name, select_all], True)

    def arrived(self):
        """Waits until every input sent so far has reached the page, handled or not (an open
        box holds the handling back)."""
        self.b._evaluate(ARRIVED, [self.inputs], True)

    def center(self, name):
        # The window's layout never changes while a page is open.
        if name in self.centers and name != "MessageBoxOk":
            return self.centers[name]
        self.centers[name] = self.b.run("var r = document.getElementById(arguments[0]).getBoundingClientRect();"
                          "return [r.left + r.width / 2, r.top + r.height / 2];", name)
        return self.centers[name]

    def click(self, name, at=None):
        x, y = at or self.center(name)
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left",
                                                   "clickCount": 1})

    def copy(self, text):
        """Puts text on the browser's clipboard as a copy from another page's text box does."""
        self.b.run("var f = document.activeElement, t = document.createElement('textarea');"
                   "t.value = arguments[0]; document.body.appendChild(t); t.select();"
                   "document.execCommand('copy'); t.remove();"
                   "if (f) { var s = [f.selectionStart, f.selectionEnd]; f.focus();"
                   " if (s[0] !== undefined) f.setSelectionRange(s[0], s[1]); }", text)

    def paste(self, text=None):
        """Ctrl+V in the focused field, with text on the clipboard (None: what is there)."""
        if text is not None:
            self.copy(text)
        self.key("v", ctrl=True, commands=["paste"])

    def state(self, target=None):
        return self.b._evaluate(READ_STATE, [self.inputs, target], True)


def next_frame(browser):
    """Waits until the page has drawn a frame after what came before."""
    browser.run_async("var done = arguments[0]; requestAnimationFrame(function () {"
                      " requestAnimationFrame(function () { done(true); }); });")


def error_position(text):
    return int(text[len(ERROR_HEAD):]) if text.startswith(ERROR_HEAD) else -1


def run_step(page, step, check):
    """One step of a session or an oracle case; the boxes it raised and the state after it."""
    action, at, text = step["do"], step["at"], step.get("text", "")
    if action == "click":
        page.click(at)
    elif action == "click_twice":
        page.click(at)
        page.state()
        page.click(at)
    elif action in ("type", "replace"):
        page.focus(at, select_all=action == "replace")
        page.type(text)
    elif action == "type_units":
        page.focus(at)
        page.insert(text)
    elif action == "erase":
        page.focus(at)
        for _ in range(step.get("count", 0)):
            page.key("Backspace")
    elif action == "paste_over":
        # The paste event as the browser raises it for Ctrl+V, the clipboard's text with it
        # (the keys and the clipboard themselves are checked by check_pastes).
        page.b.run("var el = document.getElementById(arguments[0]); el.focus(); el.select();"
                   "var data = new DataTransfer(); data.setData('text/plain', arguments[1]);"
                   "el.dispatchEvent(new ClipboardEvent('paste', {clipboardData: data,"
                   " bubbles: true, cancelable: true}));", at, text)
    return page.state(at)


def check_state(step, before, state, check):
    positions = [error_position(box["text"]) for box in state["boxes"]]
    if check.equal("message boxes (error positions)", step.get("boxes", []), positions):
        for box in state["boxes"]:
            check.equal("box caption", "String-Debug", box["caption"])
            check.expect(box["modal"], "box is modal", True, box["modal"])
    for name, want in step.get("expect", {}).items():
        check.equal(name, before[name] if want is None else want, state["fields"][name])
    if step.get("lamps"):
        check.equal("lamps", step["lamps"], state["lamps"])
    if "caret" in step:
        check.equal("caret", [step["caret"], step["caret"]], state["caret"])


def run_session(page, name, steps, check):
    page.open()
    before = page.state()["fields"]
    for number, step in enumerate(steps, 1):
        check.context = "%s, step %d (%s)" % (name, number, step["what"])
        state = run_step(page, step, check)
        check_state(step, before, state, check)
        before = state["fields"]


def check_window(page, cases, check):
    check.context = "window"
    page.open()
    check.equal("page title is the caption", cases["caption"], page.b.run("return document.title"))
    icon = page.b.run("var l = document.querySelector('link[rel=icon]'); return l && l.href;")
    check.expect(icon and icon.startswith("data:image/png;base64,"), "page icon", "a PNG data URL",
                 (icon or "")[:40])
    area = page.b.run("var r = document.getElementById('MainWindow').getBoundingClientRect();"
                      "return [r.width, r.height];")
    # The client area of the 561 x 400 window: its frame and caption bar are not on the page.
    check.equal("window area", [555, 375], area)
    for want in cases["controls"]:
        name = want["name"]
        got = page.b.run(
            "var e = document.getElementById(arguments[0]); if (!e) return null;"
            "var m = document.getElementById('MainWindow').getBoundingClientRect(),"
            " r = e.getBoundingClientRect();"
            "return {tag: e.tagName, left: r.left - m.left, top: r.top - m.top, width: r.width,"
            " height: r.height, visible: getComputedStyle(e).display !== 'none',"
            " text: e.tagName === 'INPUT' ? e.value : e.textContent};", name)
        if not check.expect(got is not None, name, "present", "missing"):
            continue
        if want["kind"]:
            check.equal(name + " element", TAGS[want["kind"]], got["tag"])
        else:
            check.equal(name + " element", "CANVAS", got["tag"])
        check.equal(name + " visibility", want["visible"], got["visible"])
        if got["visible"]:
            check.equal(name + " place", [want["left"], want["top"]], [got["left"], got["top"]])
            if want["width"] >= 0:
                check.equal(name + " size", [want["width"], want["height"]],
                            [got["width"], got["height"]])
        if want["text"] is not None:
            check.equal(name + " text", want["text"], got["text"])
    check.equal("lamps of a fresh window", "---", page.state()["lamps"])
    fields = page.b.run("return Array.from(document.querySelectorAll('input')).map(function (e) {"
                        " return [e.autocomplete, e.spellcheck, e.type, e.autocapitalize,"
                        " e.getAttribute('autocorrect')]; });")
    check.expect(all(f == ["off", False, "text", "none", "off"] for f in fields),
                 "fields are text inputs without autofill, spelling marks, capitals or corrections",
                 "off, no spellcheck, text, no capitals, no corrections", fields)
    keypads = page.b.run("return [].concat(arguments[0]).map(function (id) {"
                         " return document.getElementById(id).inputMode; });", FIELDS)
    check.equal("the number fields ask for the decimal keypad", ["decimal"] * len(FIELDS), keypads)
    check.equal("desktop layout", "desktop",
                page.b.run("return document.documentElement.getAttribute('data-layout')"))
    logo = page.b.run("var c = document.getElementById('LogoImage'), x = c.getContext('2d');"
                      "var d = x.getImageData(0, 0, c.width, c.height).data, n = 0;"
                      "for (var i = 0; i < d.length; i += 4) if (d[i] !== d[i + 1] || d[i + 1] !== d[i + 2]) ++n;"
                      "return n;")
    check.expect(logo > 1000, "logo painted in colour", "> 1000 coloured pixels", logo)


def check_keyboard(page, cases, check):
    check.context = "keyboard navigation"
    page.open()
    page.char("2")  # goes nowhere: no field has the focus yet
    page.click("AmplitudeEdit")
    state = page.state()
    check.equal("focus after clicking the amplitude field", "AmplitudeEdit", state["focus"])
    before = state["fields"]
    for move in cases["keyboard_walk"]:
        if move["key"] == "Shift+Tab":
            page.key("Tab", shift=True)
        else:
            page.key(move["key"])
        state = page.state()
        if not check.equal("focus after " + move["key"] + " (" + move["name"] + ")", move["to"],
                           state["focus"]):
            return
    check.equal("fields after the keys", before, state["fields"])
    page.key("Space")
    state = page.state()
    check.equal("boxes after the space bar", [], state["boxes"])
    check.equal("lamps after the space bar on the acceleration button", "--x", state["lamps"])
    check.equal("acceleration after the space bar", before["AmplitudeEdit"] or "0",
                state["fields"]["AccelerationEdit"])
    entered = state["fields"]
    page.focus("AmplitudeEdit")
    page.key("Enter")
    state = page.state()
    check.equal("boxes after Enter", [], state["boxes"])
    check.equal("fields after Enter", entered, state["fields"])
    # Enter on a button presses nothing either; the space bar on another one does.
    page.focus("DisplacementButton")
    page.key("Enter")
    check.equal("lamps after Enter on a button", "--x", page.state()["lamps"])
    page.key("Space")
    check.equal("lamps after the space bar on the displacement button", "x--",
                page.state()["lamps"])


def check_boxes(page, cases, check):
    """The boxes as dialogs: modal, focused on OK, closed by Enter or a click, focus given back."""
    check.context = "message boxes"
    page.open()
    page.focus("AmplitudeEdit")
    page.char("2")
    page.click("VelocityButton")
    page.focus("FrequencyEdit", select_all=True)
    page.state()
    page.char("0")
    deadline = time.time() + 10
    while not page.b.run("return !!document.querySelector('dialog[open]')") and time.time() < deadline:
        time.sleep(0.01)
    box = page.b.run("var d = document.querySelector('dialog[open]'); return d && {"
                     "caption: d.querySelector('#MessageBoxCaption').textContent,"
                     "text: d.querySelector('#MessageBoxText').textContent, modal: d.matches(':modal'),"
                     "focus: document.activeElement.id, label: d.getAttribute('aria-labelledby')};")
    if not check.expect(box is not None, "a box after frequency 0", "a dialog", None):
        return
    check.equal("caption", cases["error_caption"], box["caption"])
    check.equal("text", cases["error_texts"]["10"].replace("\r\n", "\n"), box["text"])
    check.expect(box["modal"], "modal", True, box["modal"])
    check.equal("focus on OK", "MessageBoxOk", box["focus"])
    check.equal("labelled by its caption", "MessageBoxCaption", box["label"])
    # Typing goes nowhere while the box is up.
    page.char("7")
    page.arrived()
    check.equal("frequency while the box is up", "0",
                page.b.run("return document.getElementById('FrequencyEdit').value"))
    page.key("Enter")  # the first box closes on Enter
    deadline = time.time() + 10
    while time.time() < deadline and not page.b.run(
            "var d = document.querySelector('dialog[open]');"
            "return !!d && / 11$/.test(d.querySelector('#MessageBoxText').textContent);"):
        time.sleep(0.01)
    page.click("MessageBoxOk")  # the second with the mouse
    state = page.state("FrequencyEdit")
    check.equal("boxes left after the first two", [12], [error_position(b["text"]) for b in state["boxes"]])
    check.equal("focus back in the frequency field", "FrequencyEdit", state["focus"])
    check.equal("frequency", "0", state["fields"]["FrequencyEdit"])
    # The same boxes when the 0 comes by paste, and after a Backspace to an empty field.
    page.focus("FrequencyEdit", select_all=True)
    page.char("5")
    page.state()
    page.focus("FrequencyEdit", select_all=True)
    page.paste("0")
    state = page.state("FrequencyEdit")
    check.equal("boxes after pasting 0", [10, 11, 12], [error_position(b["text"]) for b in state["boxes"]])
    check.equal("focus back after the pasted 0", "FrequencyEdit", state["focus"])


def check_switches(page, cases, check):
    for query, info in (("?ih", True), ("?IH", False), ("?ihx", False), ("?x", False)):
        check.context = "address " + query
        page.open(query)
        box = page.b.run("var d = document.querySelector('dialog[open]'); return d && ["
                         "d.querySelector('#MessageBoxCaption').textContent,"
                         "d.querySelector('#MessageBoxText').textContent];")
        window = page.b.run("return !!document.getElementById('MainWindow')")
        if info:
            check.equal("information box", [cases["info_box"]["caption"], cases["info_box"]["text"]], box)
            check.equal("no window", False, window)
            page.click("MessageBoxOk")
            page.state()
            check.equal("box closed", False, page.b.run("return !!document.querySelector('dialog[open]')"))
        else:
            check.equal("no box", None, box)
            check.equal("window", True, window)


# Pastes through the browser's own clipboard: field text, selection, clipboard, the text after
# and the displacement shown then (displacement given).
PASTES = [
    ("12", (2, 2), "34", "1234", "1234"),
    ("12", (0, 2), "7e3", "7e3", "7000"),
    ("12", (1, 1), "abc", "12", "12"),
    ("12", (0, 2), "5\r\n6", "5", "5"),
    ("12", (0, 2), "8\n9", "8", "8"),
    ("12", (2, 2), "\n3", "12", "12"),
    ("12", (0, 2), "１２", "12", "12"),
    ("12", (0, 0), "-", "-12", "-12"),
    ("12", (0, 2), "1e", "1e", "12"),
]


def check_pastes(page, cases, check):
    page.open()
    page.click("DisplacementButton")
    for before, (start, end), clip, after, shown in PASTES:
        check.context = "paste %r over %r [%d, %d]" % (clip, before, start, end)
        page.focus("AmplitudeEdit", select_all=True)
        page.type(before)
        page.state()
        page.b.run("document.getElementById('AmplitudeEdit').setSelectionRange(arguments[0], arguments[1])",
                   start, end)
        page.paste(clip)
        state = page.state("AmplitudeEdit")
        check.equal("amplitude", after, state["fields"]["AmplitudeEdit"])
        check.equal("displacement", shown, state["fields"]["DisplacementEdit"])
    check.context = "cut"
    page.focus("AmplitudeEdit", select_all=True)
    page.type("125")
    page.state()
    page.b.run("document.getElementById('AmplitudeEdit').setSelectionRange(1, 2)")
    page.key("x", ctrl=True, commands=["cut"])
    state = page.state("AmplitudeEdit")
    check.equal("amplitude after cutting the 2", "15", state["fields"]["AmplitudeEdit"])
    check.equal("displacement after the cut", "15", state["fields"]["DisplacementEdit"])
    check.equal("caret after the cut", [1, 1], state["caret"])
    page.paste()  # what the cut put on the clipboard goes back in
    state = page.state("AmplitudeEdit")
    check.equal("amplitude after pasting the cut text back", "125", state["fields"]["AmplitudeEdit"])


# The controls a user works with, in the order they read and fill them in; each lamp goes
# with the button before it.
READING = ["AmplitudeLabel", "AmplitudeEdit", "FrequencyLabel", "FrequencyEdit",
           "DisplacementButton", "DisplacementEdit", "VelocityButton", "VelocityEdit",
           "AccelerationButton", "AccelerationEdit"]
BUTTONS = ["DisplacementButton", "VelocityButton", "AccelerationButton"]
LONGEST = "0.00000636619772284456"  # displacement of 0.002 m/s at 50 Hz

# What the layout puts where: the layout on, the screen, the viewport's own settings and each
# control's box and font size.
LAYOUT = r"""
var root = document.documentElement, boxes = {};
arguments[0].forEach(function (id) {
  var e = document.getElementById(id), r = e.getBoundingClientRect();
  boxes[id] = {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width,
               height: r.height, font: parseFloat(getComputedStyle(e).fontSize)};
});
return {layout: root.getAttribute("data-layout"), width: root.clientWidth,
        height: window.innerHeight, scrollWidth: root.scrollWidth, boxes: boxes,
        viewport: document.querySelector("meta[name=viewport]").content};
"""

# Whether the page scrolls down when there is more below the window than the screen holds.
SCROLLS = r"""
var more = document.createElement("div");
more.style.height = "2000px";
document.body.appendChild(more);
window.scrollTo(0, 100);
var scrolled = window.scrollY;
window.scrollTo(0, 0);
more.remove();
return scrolled;
"""


def check_phone_layout(page, check, width, height):
    """One column for fingers: everything on the first screen, in reading order, big enough to
    touch and to read, nothing sideways, zoom allowed, room to scroll down."""
    got = page.b.run(LAYOUT, READING + LAMPS)
    check.equal("layout", "phone", got["layout"])
    check.equal("nothing wider than the screen", width, got["scrollWidth"])
    boxes = got["boxes"]
    for name in READING + LAMPS:
        box = boxes[name]
        check.expect(box["left"] >= 0 and box["right"] <= width and box["top"] >= 0
                     and box["bottom"] <= height, name + " on the first screen",
                     "within %dx%d" % (width, height), box)
    tops = [boxes[name]["top"] for name in READING]
    check.expect(all(a < b for a, b in zip(tops, tops[1:])), "one column in reading order",
                 READING, tops)
    for button, lamp in zip(BUTTONS, LAMPS):
        b, l = boxes[button], boxes[lamp]
        middle = (l["top"] + l["bottom"]) / 2
        check.expect(b["top"] <= middle <= b["bottom"] and l["left"] >= b["right"],
                     lamp + " beside its button", b, l)
    for name in FIELDS + BUTTONS:
        box = boxes[name]
        check.expect(box["width"] >= 44 and box["height"] >= 44, name + " big enough to touch",
                     ">= 44x44", [box["width"], box["height"]])
    for name in FIELDS:
        check.expect(boxes[name]["font"] >= 16, name + " text", ">= 16 px", boxes[name]["font"])
    for name in BUTTONS + ["AmplitudeLabel", "FrequencyLabel"]:
        check.expect(boxes[name]["font"] >= 14, name + " text", ">= 14 px", boxes[name]["font"])
    for name in LAMPS:
        check.expect(min(boxes[name]["width"], boxes[name]["height"]) >= 16, name + " size",
                     ">= 16 px", boxes[name])
    viewport = dict(part.strip().split("=", 1) for part in got["viewport"].split(","))
    check.expect(viewport.get("user-scalable", "yes") not in ("no", "0")
                 and float(viewport.get("maximum-scale", "10")) >= 2, "zoom allowed",
                 "no user-scalable=no, maximum-scale >= 2", got["viewport"])
    check.equal("scrolls down to what is below the window", 100, page.b.run(SCROLLS))


# How a comma reaches a number field, and what the amplitude field then holds (it held "12");
# displacement is given, so the displacement field repeats the value read.
COMMAS = [
    # layout, how, text, amplitude, displacement
    ("phone", "keypad", "0,5", "0.5", "0.5"),       # a phone keyboard's decimal key
    ("phone", "keys", "2,25", "2.25", "2.25"),      # a keyboard's comma key
    ("phone", "paste", "0,5", "12", "12"),          # "1,234" may mean a thousand: refused
    ("desktop", "keys", "0,5", "05", "5"),          # the window's own rule: a comma is refused
    ("desktop", "keypad", "0,5", "05", "5"),
    ("desktop", "paste", "0,5", "12", "12"),
]


def check_commas(page, layout, check):
    page.click("DisplacementButton")
    for where, how, text, amplitude, displacement in COMMAS:
        if where != layout:
            continue
        check.context = "%s layout: %r by %s" % (layout, text, how)
        page.focus("AmplitudeEdit", select_all=True)
        page.type("12")
        page.state()
        page.focus("AmplitudeEdit", select_all=True)
        if how == "keypad":
            page.insert(text)
        elif how == "keys":
            page.type(text)
        else:
            page.paste(text)
        state = page.state("AmplitudeEdit")
        check.equal("amplitude", amplitude, state["fields"]["AmplitudeEdit"])
        check.equal("displacement", displacement, state["fields"]["DisplacementEdit"])


def check_phone(path, check):
    for width, height in ((390, 844), (360, 740)):
        check.context = "phone screen %dx%d" % (width, height)
        with Browser(width, height, 3.0, True) as browser:
            page = Page(browser, path)
            page.open()
            page.focus("AmplitudeEdit")
            page.insert("0.002")
            page.click("VelocityButton")
            page.focus("FrequencyEdit", select_all=True)
            page.insert("50")
            state = page.state()
            check.equal("typed and tapped on the phone", ["0.002", "50", LONGEST, "-x-"],
                        [state["fields"]["AmplitudeEdit"], state["fields"]["FrequencyEdit"],
                         state["fields"]["DisplacementEdit"], state["lamps"]])
            check.equal("the longest result whole", True, browser.run(
                "var e = document.getElementById('DisplacementEdit');"
                "return e.scrollWidth <= e.clientWidth;"))
            check_phone_layout(page, check, width, height)
            check_commas(page, "phone", check)
            check.context = "phone screen %dx%d" % (width, height)
            check.equal("console errors", [], browser.console_errors())
    # The layout follows the screen: a desktop browser made narrow, a tablet's touch screen.
    with Browser(1024, 768) as browser:
        page = Page(browser, path)
        page.open()
        check.context = "a desktop window made narrow"
        check.equal("layout at 1024x768", "desktop", browser.run(LAYOUT, [])["layout"])
        check_commas(page, "desktop", check)
        check.context = "a desktop window made narrow"
        browser.emulate(500, 768, 1.0, False)
        next_frame(browser)  # the media query tells its change with the next frame
        check_phone_layout(page, check, 500, 768)
        browser.emulate(1024, 768, 1.0, True)
        next_frame(browser)
        check.context = "a tablet"
        check.equal("layout with a coarse pointer", "phone", browser.run(LAYOUT, [])["layout"])
        check.equal("console errors", [], browser.console_errors())


# Counts the times the window's area is put into the document: the page's reading it is one.
COUNT_WINDOWS = r"""
window.vibWindows = 0;
new MutationObserver(function (records) {
  records.forEach(function (r) {
    r.addedNodes.forEach(function (n) {
      if (n.id === "MainWindow") ++window.vibWindows;
    });
  });
}).observe(document, {childList: true, subtree: true});
"""

# Holds the program back until the test lets it start.
HOLD_PROGRAM = r"""
var go = new Promise(function (resolve) { window.vibStart = resolve; });
["instantiate", "instantiateStreaming"].forEach(function (name) {
  var real = WebAssembly[name];
  WebAssembly[name] = function () {
    var args = arguments;
    return go.then(function () { return real.apply(WebAssembly, args); });
  };
});
"""


def check_start(path, cases, check):
    """The page's window is the program's from the start: the program connects to the elements
    the page file holds, writes its own where the file's are of another window, and what the
    user does in the window before the program has started waits for it instead of getting
    lost or into a field behind its back."""
    check.context = "start: the page file's window"
    with Browser() as browser:
        browser.before_scripts(COUNT_WINDOWS)
        page = Page(browser, path)
        page.open()
        check.equal("the window's area put in once, by the page", 1, browser.run("return vibWindows"))
    check.context = "start: a page file with another window"
    with open(path, encoding="utf-8") as f:
        html = f.read()
    label = next(c["text"] for c in cases["controls"] if c["name"] == "AmplitudeLabel")
    stale = html.replace(">" + label + "<", ">stale<", 1)
    stale = re.sub(r'data-markup="[0-9a-f]+"', 'data-markup="00000000"', stale, count=1)
    with tempfile.TemporaryDirectory(prefix="vibconv-page-") as directory:
        other = os.path.join(directory, "vibconv.html")
        with open(other, "w", encoding="utf-8") as f:
            f.write(stale)
        with Browser() as browser:
            browser.before_scripts(COUNT_WINDOWS)
            page = Page(browser, other)
            page.open()
            check.equal("the program's window written over it", [2, label], browser.run(
                "return [vibWindows, document.getElementById('AmplitudeLabel').textContent];"))
            page.click("DisplacementButton")
            page.focus("AmplitudeEdit", select_all=True)
            page.type("25")
            state = page.state()
            check.equal("and it works", ["25", "x--"],
                        [state["fields"]["DisplacementEdit"], state["lamps"]])
            check.equal("console errors", [], browser.console_errors())
    check.context = "start: input before the program"
    with Browser(390, 844, 3.0, True) as browser:
        browser.before_scripts(HOLD_PROGRAM)
        browser.open(path)
        browser.run_async("var done = arguments[0]; (function wait() {"
                          " if (performance.getEntriesByName('vibconv-input').length) done(true);"
                          " else setTimeout(wait, 5); })();")
        browser.run("document.getElementById('AmplitudeEdit').focus()")
        browser.cdp("Input.insertText", {"text": "0,5"})
        browser.run("document.getElementById('VelocityButton').click()")
        check.equal("the field as the program left it, until it starts", "",
                    browser.run("return document.getElementById('AmplitudeEdit').value"))
        browser.run("vibStart()")
        page = Page(browser, path)
        page.inputs = 0
        page.b.run("window.vibInputs = 0;")
        state = page.state()
        check.equal("what was done before the program, once it has started",
                    ["0.5", "0.5", "-x-"], [state["fields"]["AmplitudeEdit"],
                                           state["fields"]["VelocityEdit"], state["lamps"]])
        page.focus("AmplitudeEdit", select_all=True)
        page.insert("7")
        check.equal("and then", "7", page.state()["fields"]["AmplitudeEdit"])
        check.equal("console errors", [], browser.console_errors())


AXE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "node_modules", "axe-core",
                   "axe.min.js")
AXE_RULES = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22a", "wcag22aa", "best-practice"]
RUN_AXE = r"""
var done = arguments[arguments.length - 1];
axe.run(document, {runOnly: {type: "tag", values: arguments[0]}}).then(function (result) {
  done(result.violations.map(function (v) {
    return v.id + ": " + v.nodes.map(function (n) { return n.target.join(" "); }).join(", ");
  }));
}, function (error) { done(["axe failed: " + error]); });
"""


def axe_violations(browser):
    with open(AXE, encoding="utf-8") as f:
        browser.run(f.read())
    return browser.run_async(RUN_AXE, AXE_RULES)


def ax_node(browser, element_id):
    """The element's node in the browser's accessibility tree: role, name, description, the
    properties that are set, and whether a screen reader passes it by."""
    document = browser.cdp("DOM.getDocument", {"depth": 0})["root"]["nodeId"]
    node = browser.cdp("DOM.querySelector", {"nodeId": document, "selector": "#" + element_id})
    nodes = browser.cdp("Accessibility.getPartialAXTree",
                        {"nodeId": node["nodeId"], "fetchRelatives": False})["nodes"]
    ax = nodes[0]
    value = lambda key: ax.get(key, {}).get("value")  # noqa: E731
    return {"role": value("role"), "name": value("name"), "description": value("description"),
            "ignored": ax.get("ignored", False),
            "properties": {p["name"]: p["value"].get("value") for p in ax.get("properties", [])}}


def check_accessibility(path, cases, check):
    """axe-core's rules at desktop size, at phone size and with a message box open, and what a
    screen reader gets from the browser's accessibility tree."""
    texts = {c["name"]: c["text"] for c in cases["controls"]}
    names = {"AmplitudeEdit": texts["AmplitudeLabel"], "FrequencyEdit": texts["FrequencyLabel"]}
    for button, field in zip(BUTTONS, FIELDS[2:]):
        names[field] = texts[button]
    for size in ((1024, 768, 1.0, False), (390, 844, 3.0, True)):
        check.context = "accessibility at %dx%d" % size[:2]
        with Browser(*size) as browser:
            page = Page(browser, path)
            page.open()
            page.click("VelocityButton")
            page.state()
            check.equal("axe violations", [], axe_violations(browser))
            check.equal("language", "ru", browser.run("return document.documentElement.lang"))
            heading = ax_node(browser, "MainWindowCaption")
            check.equal("the caption is the page's heading",
                        ["heading", cases["caption"], 1],
                        [heading["role"], heading["name"], heading["properties"].get("level")])
            for field, name in names.items():
                node = ax_node(browser, field)
                check.equal(field + " in the tree", ["textbox", name], [node["role"], node["name"]])
            for lit in (1, 0):
                if lit == 0:
                    page.click("DisplacementButton")
                    page.state()
                pressed = [ax_node(browser, b)["properties"].get("pressed") for b in BUTTONS]
                want = ["true" if i == lit else "false" for i in range(3)]
                check.equal("buttons pressed as the lamps show", want, pressed)
            for hidden in LAMPS + ["LogoImage", "ModeEdit", "ModeEcho"]:
                check.equal(hidden + " passed by", True, ax_node(browser, hidden)["ignored"])
            if size[3]:
                # A box at phone size: a frequency of 0 with velocity given.
                check.context = "accessibility with a message box open"
                page.click("VelocityButton")
                page.focus("FrequencyEdit", select_all=True)
                page.insert("0")
                page.arrived()
                browser.run_async("var done = arguments[0]; (function wait() {"
                                  " if (document.querySelector('dialog[open]')) done(true);"
                                  " else setTimeout(wait, 5); })();")
                check.equal("axe violations", [], axe_violations(browser))
                box = ax_node(browser, "MessageBox")
                check.equal("a labelled modal dialog", ["dialog", cases["error_caption"], True],
                            [box["role"], box["name"], box["properties"].get("modal")])
                check.expect(box["description"].startswith(ERROR_HEAD.split("\n")[0]),
                             "described by its text", ERROR_HEAD, box["description"])
                check.equal("focus on OK", "MessageBoxOk",
                            browser.run("return document.activeElement.id"))
                state = page.state()
                check.equal("focus back where it was", "FrequencyEdit", state["focus"])
            check.equal("console errors", [], browser.console_errors())


# The painted controls at a screen ratio: their canvases' sizes and how many 2x2 blocks of the
# logo's top left 40x40 pixels are not of one colour (none when it is zoomed with square pixels).
SHARPNESS = r"""
var size = function (id) {
  var c = document.getElementById(id);
  return [c.width, c.height, c.getBoundingClientRect().width];
};
var c = document.getElementById("LogoImage"), d = c.getContext("2d").getImageData(0, 0, 40, 40).data;
var mixed = 0;
for (var y = 0; y < 40; y += 2) {
  for (var x = 0; x < 40; x += 2) {
    var at = function (dx, dy) { var i = ((y + dy) * 40 + x + dx) * 4; return d[i] + "," + d[i + 1] + "," + d[i + 2]; };
    if (at(1, 0) !== at(0, 0) || at(0, 1) !== at(0, 0) || at(1, 1) !== at(0, 0)) ++mixed;
  }
}
return {lamp: size("VelocityLamp"), logo: size("LogoImage"), mixed: mixed};
"""


def check_sharp(path, check):
    """Two screen pixels per page pixel: the lamps paint at the screen's pixels, the logo doubles
    with square pixels; a change of the ratio paints them again."""
    check.context = "a screen of two pixels per page pixel"
    with Browser(1024, 768, 2.0, False) as browser:
        page = Page(browser, path)
        page.open()
        page.click("VelocityButton")
        state = page.state()
        check.equal("lamps", "-x-", state["lamps"])
        got = browser.run(SHARPNESS)
        check.equal("lamp canvas at the screen's pixels", [50, 50, 25], got["lamp"])
        check.equal("logo canvas at the screen's pixels", [230, 250, 115], got["logo"])
        check.equal("logo blocks of two by two pixels not of one colour", 0, got["mixed"])
        browser.emulate(1000, 768, 1.0, False)  # as a page zoom does
        next_frame(browser)
        got = browser.run(SHARPNESS)
        check.equal("lamp canvas after the ratio went to one", [25, 25, 25], got["lamp"])
        check.equal("logo canvas after the ratio went to one", [115, 125, 115], got["logo"])
        check.equal("lamps after the ratio went to one", "-x-", page.state()["lamps"])
        check.equal("console errors", [], browser.console_errors())


# Browsers from before the streaming inflater and compiler (and one without WebAssembly at all),
# as the page sees them: the names taken away before the page's own script runs.
OLDER_BROWSERS = [
    ("a browser without DecompressionStream", "delete window.DecompressionStream;",
     "typeof DecompressionStream === 'undefined'"),
    ("a browser whose DecompressionStream has no raw deflate",
     "window.DecompressionStream = function () { throw new TypeError('unsupported format'); };",
     "DecompressionStream.length === 0"),
    ("a browser without the streaming compiler",
     "delete WebAssembly.instantiateStreaming; delete WebAssembly.compileStreaming;",
     "!('instantiateStreaming' in WebAssembly) && !('compileStreaming' in WebAssembly)"),
]


def check_older_browsers(path, check):
    """The page's own inflater and the plain compiler give the same window; a browser that
    cannot run the module at all gets a line saying so, and no uncaught error."""
    for name, script, taken in OLDER_BROWSERS:
        check.context = name
        with Browser() as browser:
            browser.before_scripts(script)
            page = Page(browser, path)
            page.open()
            check.equal("the browser is as old as that", True, browser.run("return " + taken))
            page.focus("AmplitudeEdit", select_all=True)
            page.type("0.002")
            page.click("VelocityButton")
            state = page.state()
            check.equal("typed", "0.002", state["fields"]["AmplitudeEdit"])
            check.equal("lamps", "-x-", state["lamps"])
            check.equal("console errors", [], browser.console_errors())
    check.context = "a browser without WebAssembly"
    with Browser() as browser:
        browser.before_scripts("delete window.WebAssembly;")
        browser.open(path)
        note = browser.run_async("var done = arguments[0]; (function wait() {"
                                 " var n = document.getElementById('Unsupported');"
                                 " if (n) done(n.textContent); else setTimeout(wait, 5); })();")
        check.expect("WebAssembly" in note, "says why the window is missing", "a note", note)
        check.equal("console errors", [], browser.console_errors())


def play_typed(page, steps):
    """The states after each step of a typed case."""
    page.b.run("window.vibRecord = [];")
    first = page.inputs
    for step in steps:
        if step["do"] == "click":
            page.click(step["at"])
        else:
            if step["do"] == "replace":
                page.focus(step["at"], select_all=True)
            page.char(step["text"])
    record = page.b._evaluate(TAKE_RECORD, [page.inputs], True)
    # The first entry is the state before the case: taken when its first input arrived.
    if len(record) != page.inputs - first + 1:
        raise RuntimeError("recorded %d states for %d inputs" % (len(record), page.inputs - first))
    return record[1:]


def run_oracle(page, oracle, check):
    page.open()
    page.b.run(RECORD)
    before = page.state()["fields"]
    steps = 0
    for number, case in enumerate(oracle["cases"], 1):
        if case["typed"] and any(step["boxes"] for step in case["steps"]):
            played = None  # step by step, closing each box on the way
        elif case["typed"]:
            played = play_typed(page, case["steps"])
        else:
            played = page.b._evaluate(PLAY_PASTED, [case["steps"]], True)
        for index, step in enumerate(case["steps"]):
            check.context = "oracle seed %d, case %d (%s, %r, f %r%s), %s %s %r" % (
                oracle["seed"], number, case["given"], case["amplitude"], case["frequency"],
                ", typed" if case["typed"] else "", step["do"], step["at"], step.get("text", ""))
            state = played[index] if played else run_step(page, step, check)
            check_state(step, before, state, check)
            before = state["fields"]
            steps += 1
        if check.failures > 20:
            print("oracle: stopped after 20 failures")
            break
    return steps


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--cases", required=True, help="the page_cases program")
    parser.add_argument("--seed", type=int, default=20261213)
    parser.add_argument("--oracle-cases", type=int, default=2000)
    parser.add_argument("--only", help="run only the parts whose name contains this")
    args = parser.parse_args()
    cases = json.loads(subprocess.run([args.cases, "sessions"], check=True,
                                      capture_output=True, text=True).stdout)
    check = Checker()
    started = time.time()

    def wanted(name):
        return not args.only or args.only in name

    with Browser() as browser:
        page = Page(browser, args.page)
        parts = [("window", lambda: check_window(page, cases, check)),
                 ("keyboard", lambda: check_keyboard(page, cases, check)),
                 ("boxes", lambda: check_boxes(page, cases, check)),
                 ("switches", lambda: check_switches(page, cases, check)),
                 ("paste", lambda: check_pastes(page, cases, check))]
        for session in cases["sessions"]:
            parts.append(("session " + session["name"],
                          lambda s=session: run_session(page, s["name"], s["steps"], check)))
        for name, part in parts:
            if not wanted(name):
                continue
            part()
            check.context = name + ": the page's own logs"
            check.equal("console errors", [], browser.console_errors())
            check.equal("requests", [], browser.foreign_requests(page.url))
        if wanted("oracle") and args.oracle_cases > 0:
            oracle = json.loads(subprocess.run(
                [args.cases, "oracle", str(args.seed), str(args.oracle_cases)], check=True,
                capture_output=True, text=True).stdout)
            t = time.time()
            steps = run_oracle(page, oracle, check)
            print("oracle: %d cases, %d steps in %.1f s" % (len(oracle["cases"]), steps, time.time() - t))
            check.context = "oracle: the page's own logs"
            check.equal("console errors", [], browser.console_errors())
            check.equal("requests", [], browser.foreign_requests(page.url))
    if wanted("start"):
        check_start(args.page, cases, check)
    if wanted("phone"):
        check_phone(args.page, check)
    if wanted("accessibility"):
        check_accessibility(args.page, cases, check)
    if wanted("sharp"):
        check_sharp(args.page, check)
    if wanted("older"):
        check_older_browsers(args.page, check)
    print("page: %d checks, %d failures, %.1f s" % (check.checks, check.failures, time.time() - started))
    return 1 if check.failures else 0


if __name__ == "__main__":
    sys.exit(main())
