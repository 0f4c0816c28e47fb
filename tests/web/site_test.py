#!/usr/bin/python3
"""The published site in headless chromium, served from 127.0.0.1 by Python's http.server as a
static host serves it, in a folder of its own. The browser finds it installable and its manifest
whole; a service worker takes the page; the page opens and computes with the server gone; a page
changed on the server is the one shown by the second visit at the latest, and a server too slow
to answer gets the kept copy shown meanwhile; a new build's worker drops the old copies. Opened
from disk, the page and the site's index.html ask for nothing and log nothing. The icons are
checked as files: their sizes, their sharpness, and the maskable one's wave inside the circle
that every launcher's mask leaves whole.

    site_test.py --site build/web/site --page build/web/vibconv.html

Prints each failure and a summary; exits 1 on any failure.
"""
import argparse
import functools
import http.server
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser  # noqa: E402
from page_test import Checker  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# The files are a year old as the server tells it: left to its own rules, a browser's HTTP cache
# would take such a page as fresh for weeks without asking the server again.
YEAR = 365 * 24 * 3600
TILE = (0x1D, 0x5F, 0xA6)  # the icons' blue

# Waits for the window's first ready field, or a box.
READY = r"""
var done = arguments[arguments.length - 1], since = Date.now();
(function wait() {
  if (performance.getEntriesByName("vibconv-ready").length || document.querySelector("dialog[open]"))
    done(true);
  else if (Date.now() - since > 20000) done(false);
  else setTimeout(wait, 5);
})();
"""

# Waits until a service worker controls the page.
CONTROLLED = r"""
var done = arguments[arguments.length - 1], since = Date.now();
if (!navigator.serviceWorker) { done(null); return; }
(function wait() {
  var c = navigator.serviceWorker.controller;
  if (c && c.state === "activated") done(c.scriptURL);
  else if (Date.now() - since > 20000) done(null);
  else setTimeout(wait, 20);
})();
"""

# Velocity given, 0.002 m/s at 50 Hz, typed into the window as a phone's keyboard gives text.
TYPED = [("VelocityButton", None), ("AmplitudeEdit", "0.002"), ("FrequencyEdit", "50")]
COMPUTED = ["0.00000636619772284456", "0.002", "0.6283185308"]

# The site's copies, by their caches' names.
CACHES = r"""
var done = arguments[arguments.length - 1];
caches.keys().then(done, function (e) { done(String(e)); });
"""

# Waits until the page's own address in the site's caches holds a page with the mark.
KEPT = r"""
var mark = 'content="' + arguments[0] + '"', done = arguments[arguments.length - 1];
var since = Date.now(), page = location.href.split("?")[0];
(function wait() {
  caches.keys().then(function (names) {
    return Promise.all(names.map(function (name) {
      return caches.open(name).then(function (cache) { return cache.match(page); });
    }));
  }).then(function (found) {
    return Promise.all(found.filter(Boolean).map(function (r) { return r.text(); }));
  }).then(function (texts) {
    if (texts.some(function (t) { return t.indexOf(mark) >= 0; })) done(true);
    else if (Date.now() - since > 15000) done(false);
    else setTimeout(wait, 50);
  });
})();
"""

MARKER = '<meta name="vibconv-build" content="%s">'


class Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        time.sleep(self.server.delay)
        # As some hosts do: index.html is sent on to its folder's address.
        if self.server.redirect_index and self.path.endswith("/index.html"):
            self.send_response(301)
            self.send_header("Location", self.path[:-len("index.html")])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        super().do_GET()

    def log_message(self, *args):
        pass


class QuietServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    # A slow answer may outlive the browser that asked for it.
    def handle_error(self, request, client_address):
        pass


class Server:
    """Python's http.server on a port of its own, started and stopped as the test says, and
    as slow to answer as it is told."""

    def __init__(self, root):
        self.root = root
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            self.port = s.getsockname()[1]
        self.server = None

    def start(self, delay=0, redirect_index=False):
        handler = functools.partial(Handler, directory=self.root)
        self.server = QuietServer(("127.0.0.1", self.port), handler)
        self.server.delay = delay
        self.server.redirect_index = redirect_index
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        if self.server:
            self.server.shutdown()
            self.server.server_close()
            self.server = None


def visit(browser, url):
    """Opens url as a user's visit does; whether the window came up."""
    browser.collect_logs()
    browser.console.clear()
    browser.requests.clear()
    browser.driver.get(url)
    return browser.run_async(READY)


def publish(site, folder, marker, age):
    """Copies the site into folder with a mark in its page, every file age seconds old."""
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(site, folder)
    index = os.path.join(folder, "index.html")
    with open(index, encoding="utf-8") as f:
        page = f.read()
    with open(index, "w", encoding="utf-8") as f:
        f.write(page.replace("</head>", MARKER % marker + "</head>", 1))
    stamp = time.time() - age
    for name in os.listdir(folder):
        os.utime(os.path.join(folder, name), (stamp, stamp))


def rebuild(page, folder, marker, age):
    """The site built anew into folder, as make web does, from the page with a mark in it: its
    service worker is a new one."""
    marked = folder + ".html"
    with open(page, encoding="utf-8") as f:
        text = f.read()
    with open(marked, "w", encoding="utf-8") as f:
        f.write(text.replace("</head>", MARKER % marker + "</head>", 1))
    subprocess.run(["/usr/bin/python3", os.path.join(ROOT, "tools", "make-site"), "--page", marked,
                    "--icon", os.path.join(ROOT, "resources", "icon.svg"),
                    "--maskable-icon", os.path.join(ROOT, "resources", "icon-maskable.svg"),
                    "--output", folder], check=True)
    os.remove(marked)
    stamp = time.time() - age
    for name in os.listdir(folder):
        os.utime(os.path.join(folder, name), (stamp, stamp))


def compute(browser):
    """The three results after TYPED; None without a window."""
    if not browser.run("return !!document.getElementById('MainWindow');"):
        return None
    idle = "var done = arguments[0]; vibconvIdle().then(function () { done(true); });"
    for name, text in TYPED:
        if text is None:
            browser.run("document.getElementById(arguments[0]).click();", name)
        else:
            browser.run("var e = document.getElementById(arguments[0]); e.focus(); e.select();", name)
            browser.cdp("Input.insertText", {"text": text})
        browser.run_async(idle)
    return browser.run("return ['DisplacementEdit', 'VelocityEdit', 'AccelerationEdit']"
                       ".map(function (id) { return document.getElementById(id).value; });")


def shown_marker(browser):
    return browser.run("var m = document.querySelector('meta[name=vibconv-build]');"
                       "return m && m.content;")


def check_served(site, page, check):
    root = tempfile.mkdtemp(prefix="vibconv-site-")
    folder = os.path.join(root, "vibconv")  # a folder of a bigger site, as hosts give
    server = Server(root)
    try:
        publish(site, folder, "first", YEAR)
        server.start()
        url = "http://127.0.0.1:%d/vibconv/" % server.port
        with Browser(412, 915, 2.0, True) as browser:
            check.context = "first visit"
            check.equal("window", True, visit(browser, url))
            worker = browser.run_async(CONTROLLED)
            check.equal("page controlled by the service worker", url + "service-worker.js", worker)
            errors = browser.cdp("Page.getInstallabilityErrors")["installabilityErrors"]
            check.equal("installability errors", [], errors)
            manifest = browser.cdp("Page.getAppManifest")
            check.equal("manifest errors", [], manifest.get("errors"))
            check.equal("manifest address", url + "manifest.json", manifest.get("url"))
            data = json.loads(manifest.get("data") or "{}")
            check.equal("display", "standalone", data.get("display"))
            check.equal("icons", {("192x192", "any"), ("512x512", "any"), ("192x192", "maskable"),
                                  ("512x512", "maskable")},
                        {(i["sizes"], i.get("purpose", "any")) for i in data.get("icons", [])})
            check.equal("results", COMPUTED, compute(browser))
            check.equal("console errors", [], browser.console_errors())

            check.context = "a host that sends index.html on to the folder"
            server.stop()
            server.start(redirect_index=True)
            check.equal("window from index.html", True, visit(browser, url + "index.html"))
            check.equal("console errors", [], browser.console_errors())

            check.context = "with the server stopped"
            server.stop()
            for attempt in ("first", "second"):
                check.equal("window on the %s visit" % attempt, True, visit(browser, url))
                check.equal("page shown", "first", shown_marker(browser))
            check.equal("?ih", True, visit(browser, url + "?ih"))
            check.equal("information box", True,
                        browser.run("return !!document.querySelector('dialog[open]')"))
            visit(browser, url)
            check.equal("results", COMPUTED, compute(browser))
            check.equal("console errors", [], browser.console_errors())

            check.context = "a new page published"
            # Newer than the first, and still old enough to look fresh to an HTTP cache.
            publish(site, folder, "second", YEAR - 24 * 3600)
            server.start()
            seen = []
            for visits in (1, 2):
                visit(browser, url)
                seen.append(shown_marker(browser))
            print("site: the new page shown on the visits after it was published: %s" % seen)
            check.equal("page on the second visit", "second", seen[1])
            check.equal("console errors", [], browser.console_errors())

            check.context = "a server slower to answer than the worker waits"
            server.stop()
            publish(site, folder, "third", YEAR - 2 * 24 * 3600)
            server.start(delay=6)
            began = time.time()
            check.equal("window", True, visit(browser, url))
            took = time.time() - began
            check.expect(took < 5.5, "shown before the server answers", "< 5.5 s", "%.1f s" % took)
            check.equal("page shown", "second", shown_marker(browser))
            check.equal("the late answer kept", True, browser.run_async(KEPT, "third"))

            check.context = "the newest page with the server stopped"
            server.stop()
            check.equal("window", True, visit(browser, url))
            check.equal("page shown", "third", shown_marker(browser))
            check.equal("results", COMPUTED, compute(browser))
            check.equal("console errors", [], browser.console_errors())

            check.context = "a new build published"
            kept_before = browser.run_async(CACHES)
            rebuild(page, folder, "fourth", YEAR - 3 * 24 * 3600)
            server.start()
            for visits in (1, 2):
                visit(browser, url)
            check.equal("page on the second visit", "fourth", shown_marker(browser))
            # The new worker keeps its own copies and drops the old ones, once it has taken over.
            deadline = time.time() + 15
            while True:
                kept = browser.run_async(CACHES)
                if (kept != kept_before and len(kept) == 1) or time.time() > deadline:
                    break
                time.sleep(0.1)
            check.expect(len(kept) == 1 and kept != kept_before, "copies kept",
                         "one set, not %r" % kept_before, kept)
            server.stop()
            check.equal("window with the server stopped", True, visit(browser, url))
            check.equal("page shown with the server stopped", "fourth", shown_marker(browser))
            check.equal("console errors", [], browser.console_errors())
    finally:
        server.stop()
        shutil.rmtree(root, ignore_errors=True)


def check_from_disk(paths, check):
    """Opened from disk, a page neither links a manifest nor starts a worker, and asks for
    nothing."""
    with Browser() as browser:
        for path in paths:
            check.context = "from disk: " + os.path.basename(path)
            url = browser.open(path)
            check.equal("window", True, browser.run_async(READY))
            state = browser.run("return {manifest: !!document.querySelector("
                                "'link[rel=manifest], link[rel=apple-touch-icon]'),"
                                " controlled: !!(navigator.serviceWorker &&"
                                "  navigator.serviceWorker.controller)};")
            check.equal("manifest or home screen icon linked", False, state["manifest"])
            time.sleep(0.5)  # a worker would be registered on the page's load
            check.equal("service worker", False, state["controlled"])
            registrations = browser.run_async(
                "var done = arguments[0]; if (!navigator.serviceWorker) { done(0); return; }"
                "navigator.serviceWorker.getRegistrations().then(function (r) { done(r.length); },"
                " function () { done(0); });")
            check.equal("service workers registered", 0, registrations)
            check.equal("requests", [], browser.foreign_requests(url))
            check.equal("console errors", [], browser.console_errors())


def off_tile(pixel):
    """Neither the tile's blue, nor white, nor clear: a pixel on an edge."""
    r, g, b, a = pixel
    return a != 0 and (r, g, b) != TILE and (r, g, b) != (255, 255, 255)


def check_icons(site, check):
    with open(os.path.join(site, "manifest.json"), encoding="utf-8") as f:
        icons = json.load(f)["icons"]
    for icon in icons:
        check.context = "icon " + icon["src"]
        with Image.open(os.path.join(site, icon["src"])) as image:
            check.equal("format", "PNG", image.format)
            size = int(icon["sizes"].split("x")[0])
            check.equal("size", (size, size), image.size)
            pixels = image.convert("RGBA")
        data = list(pixels.getdata())
        # Drawn at its size, only the edges of the wave and the tile are in between colours;
        # a small picture blown up is blurred wide, or stepped.
        edges = sum(1 for p in data if off_tile(p)) / len(data)
        check.expect(edges < 0.04, "sharp: share of edge pixels", "< 4 %", "%.1f %%" % (100 * edges))
        if icon["purpose"] == "maskable":
            centre, safe = size / 2, 0.4 * size
            outside = [p for i, p in enumerate(data)
                       if (i % size + 0.5 - centre) ** 2 + (i // size + 0.5 - centre) ** 2 > safe ** 2]
            check.equal("the whole square filled", True, all(p[3] == 255 for p in data))
            check.equal("nothing but the tile outside the safe circle", 0,
                        sum(1 for p in outside if p[:3] != TILE))


def check_touch_icon(site, check):
    """The home screen's icon on iOS, which fills whatever is clear with black."""
    check.context = "icon for iOS"
    with Image.open(os.path.join(site, "apple-touch-icon.png")) as image:
        check.equal("size", (180, 180), image.size)
        alpha = image.convert("RGBA").getchannel("A").getextrema()
    check.equal("opaque", (255, 255), alpha)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--page", required=True)
    args = parser.parse_args()
    check = Checker()
    started = time.time()
    check_icons(args.site, check)
    check_touch_icon(args.site, check)
    check_served(args.site, args.page, check)
    check_from_disk([args.page, os.path.join(args.site, "index.html")], check)
    print("site: %d checks, %d failures, %.1f s" % (check.checks, check.failures, time.time() - started))
    return 1 if check.failures else 0


if __name__ == "__main__":
    sys.exit(main())
