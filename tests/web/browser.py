"""Debian's chromium, headless, through Debian's chromedriver and selenium.

A fresh, empty profile for every browser; every background service of the browser that
would reach the network is off, so that what the network log shows is the page's own doing.
The browser's console and network events are read through the driver's logs. Input and
scripts go straight to the page's DevTools connection (websocket-client), which answers in a
few milliseconds where a round trip through the driver takes ten times that.
"""
import json
import os
import shutil
import tempfile
import urllib.request

import websocket
from selenium import webdriver
from selenium.webdriver.chrome.service import Service

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
FLAGS = ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--disable-default-apps", "--disable-extensions", "--hide-scrollbars",
         "--font-render-hinting=none")


class Browser:
    """One headless chromium with its own profile; use with `with`."""

    def __init__(self, width=1024, height=768, scale=1.0, mobile=False):
        self.profile = tempfile.mkdtemp(prefix="vibconv-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for flag in FLAGS:
            options.add_argument(flag)
        options.add_argument("--user-data-dir=" + self.profile)
        options.add_argument("--window-size=%d,%d" % (width, height))
        options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        self.driver.set_script_timeout(60)
        self.console = []
        self.requests = []
        self.driver.execute_cdp_cmd("Network.enable", {})
        # Pasting reads the clipboard the test filled, as a user's paste would.
        self.driver.execute_cdp_cmd("Browser.grantPermissions", {
            "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        self.socket = None
        self.sent = 0
        # The page is exactly width x height CSS pixels, whatever the browser's own frame takes.
        self.emulate(width, height, scale, mobile)

    def emulate(self, width, height, scale, mobile):
        """A screen of width x height CSS pixels at a device pixel ratio (a phone: mobile)."""
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": scale, "mobile": mobile})
        if mobile:
            self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True})

    def connect(self):
        address = self.driver.capabilities["goog:chromeOptions"]["debuggerAddress"]
        with urllib.request.urlopen("http://%s/json" % address) as answer:
            targets = json.load(answer)
        page = next(t for t in targets if t["type"] == "page")
        self.socket = websocket.create_connection(page["webSocketDebuggerUrl"],
                                                  suppress_origin=True, timeout=120)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        try:
            if self.socket:
                self.socket.close()
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)

    def before_scripts(self, source):
        """A script that runs in every page this browser opens, before the page's own."""
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": source})

    def open(self, path, query=""):
        """Loads a page from disk; what the browser logged before belongs to no page."""
        self.collect_logs()
        self.console.clear()
        self.requests.clear()
        url = "file://" + os.path.abspath(path) + query
        self.driver.get(url)
        return url

    def cdp(self, command, params=None, wait=True):
        """A DevTools command to the page; its result. Without wait the answer is skipped when
        the next command's comes: the page takes commands in order, so the next one still acts
        after this one."""
        if self.socket is None:
            self.connect()
        self.sent += 1
        self.socket.send(json.dumps({"id": self.sent, "method": command, "params": params or {}}))
        if not wait:
            return None
        while True:
            answer = json.loads(self.socket.recv())
            if answer.get("id") == self.sent:
                break
        if "error" in answer:
            raise RuntimeError("%s: %s" % (command, answer["error"]))
        return answer["result"]

    def _evaluate(self, body, args, wait):
        expression = "(%s function () {%s}).apply(null, %s)" % (
            "async" if wait else "", body, json.dumps(list(args)))
        result = self.cdp("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                               "awaitPromise": wait, "userGesture": True})
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise RuntimeError("script failed: %s" % details.get("exception", {}).get(
                "description", details.get("text")))
        return result["result"].get("value")

    def run(self, script, *args):
        """The script's return value; arguments as in selenium's execute_script."""
        return self._evaluate(script, args, False)

    def run_async(self, script, *args):
        """script ends by calling arguments[arguments.length - 1] with its result."""
        body = "var args = Array.prototype.slice.call(arguments); return new Promise(" \
               "function (resolve) { (function () {%s}).apply(null, args.concat([resolve])); });" \
               % script
        return self._evaluate(body, args, True)

    def collect_logs(self):
        """Takes the console messages and the requests logged since the last call."""
        for entry in self.driver.get_log("browser"):
            self.console.append(entry)
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message.get("method") == "Network.requestWillBeSent":
                request = message["params"]["request"]
                self.requests.append(request["url"])

    def console_errors(self):
        self.collect_logs()
        return [e for e in self.console if e.get("level") == "SEVERE"]

    def foreign_requests(self, page_url):
        """Requests for anything but the page itself and the data it carries inline."""
        self.collect_logs()
        own = page_url.split("?")[0].split("#")[0]
        return [url for url in self.requests
                if url.split("?")[0].split("#")[0] != own
                and not url.startswith(("data:", "blob:"))]

    def screenshot(self, path):
        self.driver.save_screenshot(path)
