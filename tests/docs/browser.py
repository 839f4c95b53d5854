"""A headless Chromium driven over its DevTools protocol on a pipe (no port, no network).

    with Browser() as b:
        page = b.open("file:///.../index.html")    # waits for the load event
        b.evaluate("document.title")
        b.screenshot("index.png")
        page.errors                                  # console errors, exceptions, failed loads
"""
import base64
import json
import os
import shutil
import subprocess
import tempfile
import time

CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"


class Page:
    def __init__(self, url):
        self.url = url
        self.errors = []


class Browser:
    def __init__(self, width=1300, height=900, timeout=60):
        self.width, self.height, self.timeout = width, height, timeout

    def __enter__(self):
        self.profile = tempfile.mkdtemp(prefix="rw-chromium-")
        to_chrome_r, self._to_chrome = os.pipe()
        self._from_chrome, from_chrome_w = os.pipe()

        def pipes_at_3_and_4():
            # Through copies: a pipe may already sit at 3 or 4, where dup2 onto itself
            # would leave it closed on exec.
            reading, writing = os.dup(to_chrome_r), os.dup(from_chrome_w)
            os.dup2(reading, 3)
            os.dup2(writing, 4)

        self.process = subprocess.Popen(
            [CHROMIUM, "--headless", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--remote-debugging-pipe",
             "--no-first-run", "--disable-extensions", "--disable-background-networking",
             "--allow-file-access-from-files", "--user-data-dir=" + self.profile, "about:blank"],
            # The pipes must be at 3 and 4 after the child's descriptors are closed.
            close_fds=False, preexec_fn=pipes_at_3_and_4,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_chrome_r)
        os.close(from_chrome_w)
        self._buffer = b""
        self._next_id = 0
        self._events = []
        self.page = None
        target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        for domain in ("Page", "Runtime", "Log"):
            self.call(domain + ".enable", session=True)
        self.call("Emulation.setDeviceMetricsOverride", {"width": self.width, "height": self.height,
                                                         "deviceScaleFactor": 1, "mobile": False}, session=True)
        return self

    def __exit__(self, *exc):
        try:
            self.call("Browser.close", timeout=10)
        except Exception:
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._to_chrome)
        os.close(self._from_chrome)
        shutil.rmtree(self.profile, ignore_errors=True)

    # ---- the protocol: JSON messages ended by a zero byte ----
    def _read_message(self, deadline):
        while b"\0" not in self._buffer:
            if time.time() > deadline:
                raise TimeoutError("Chromium did not answer in time")
            chunk = os.read(self._from_chrome, 1 << 20)
            if not chunk:
                raise RuntimeError("Chromium ended")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def _note_event(self, message):
        method, params = message.get("method"), message.get("params", {})
        if self.page is None:
            return
        if method == "Runtime.consoleAPICalled" and params.get("type") == "error":
            self.page.errors.append("console.error: " + " ".join(str(a.get("value", a.get("description", "")))
                                                               for a in params.get("args", [])))
        elif method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            self.page.errors.append("exception: " + details.get("exception", {}).get("description", details.get("text", "")))
        elif method == "Log.entryAdded" and params.get("entry", {}).get("level") == "error":
            entry = params["entry"]
            self.page.errors.append("log: %s %s" % (entry.get("text", ""), entry.get("url", "")))

    def call(self, method, params=None, session=False, timeout=None):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = self.session
        os.write(self._to_chrome, json.dumps(message).encode() + b"\0")
        deadline = time.time() + (timeout or self.timeout)
        while True:
            answer = self._read_message(deadline)
            if answer.get("id") == self._next_id:
                if "error" in answer:
                    raise RuntimeError("%s: %s" % (method, answer["error"]))
                return answer.get("result", {})
            self._note_event(answer)
            self._events.append(answer)

    def _wait_event(self, method):
        deadline = time.time() + self.timeout
        while True:
            for k, event in enumerate(self._events):
                if event.get("method") == method:
                    del self._events[:k + 1]
                    return event
            self._events.clear()
            message = self._read_message(deadline)
            self._note_event(message)
            self._events.append(message)

    # ---- what the tests use ----
    def open(self, url):
        """Loads a page and waits for its load event; its errors are collected from now on."""
        self.page = Page(url)
        self._events.clear()
        self.call("Page.navigate", {"url": url}, session=True)
        self._wait_event("Page.loadEventFired")
        return self.page

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True}, session=True)
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, expression, timeout=20):
        """Polls a JavaScript expression until it is true; returns its last value."""
        deadline = time.time() + timeout
        while True:
            value = self.evaluate(expression)
            if value or time.time() > deadline:
                return value
            time.sleep(0.1)

    def screenshot(self, path, full_page=True):
        """A PNG of the page; full_page: a window as tall as the page (at most 6000 pixels)."""
        if full_page:
            height = self.evaluate("Math.min(document.documentElement.scrollHeight, 6000)")
            self.call("Emulation.setDeviceMetricsOverride", {"width": self.width, "height": height,
                                                             "deviceScaleFactor": 1, "mobile": False}, session=True)
        data = self.call("Page.captureScreenshot", {"format": "png"}, session=True)["data"]
        if full_page:
            self.call("Emulation.setDeviceMetricsOverride", {"width": self.width, "height": self.height,
                                                             "deviceScaleFactor": 1, "mobile": False}, session=True)
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
