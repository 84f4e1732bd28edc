"""Headless Chromium driven over the DevTools protocol, for the page's tests
and measurements: one browser process with a fresh profile, pages opened as
targets on one connection (flattened sessions)."""

import base64
import json
import os
import shutil
import subprocess
import tempfile
import time

import websocket

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "canvas_rgb.js")) as script:
    CANVAS_RGB = script.read()

# The machine's network is closed, and a test must not wait on it.
CHROMIUM_FLAGS = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--remote-debugging-port=0",
]


def read_lines(path):
    try:
        with open(path) as file:
            return file.read().split()
    except FileNotFoundError:
        return []


class Browser:
    def __init__(self, extra_flags=()):
        chromium = shutil.which("chromium")
        if chromium is None:
            raise RuntimeError("chromium is not on PATH")
        self.profile = tempfile.mkdtemp(prefix="portrait-chromium-")
        flags = list(CHROMIUM_FLAGS) + list(extra_flags) + ["--user-data-dir=" + self.profile]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium refuses to run as root with its sandbox
        self.process = subprocess.Popen([chromium] + flags + ["about:blank"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + 30
        while len(read_lines(port_file)) < 2:
            if time.monotonic() > deadline or self.process.poll() is not None:
                self.close()
                raise RuntimeError("chromium did not start")
            time.sleep(0.05)
        port, path = read_lines(port_file)[:2]
        self.socket = websocket.create_connection("ws://127.0.0.1:%s%s" % (port, path),
                                                  suppress_origin=True, timeout=30)
        self.next_id = 0
        self.events = []

    def close(self):
        if getattr(self, "socket", None) is not None:
            self.socket.close()
            self.socket = None
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    def send(self, method, params=None, session=None):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session is not None:
            message["sessionId"] = session
        self.socket.send(json.dumps(message))
        while True:
            reply = json.loads(self.socket.recv())
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"]))
                return reply["result"]
            if "method" in reply:
                self.events.append(reply)

    def pump(self, seconds):
        """Collects events for about `seconds`."""
        self.socket.settimeout(seconds)
        try:
            while True:
                message = json.loads(self.socket.recv())
                if "method" in message:
                    self.events.append(message)
        except websocket.WebSocketTimeoutException:
            pass
        finally:
            self.socket.settimeout(30)

    def open(self, url="about:blank"):
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        page = Page(self, target, session)
        page.send("Runtime.enable")
        page.send("Page.enable")
        if url != "about:blank":
            page.navigate(url)
        return page


class Page:
    def __init__(self, browser, target, session):
        self.browser = browser
        self.target = target
        self.session = session

    def send(self, method, params=None):
        return self.browser.send(method, params, self.session)

    def navigate(self, url):
        self.send("Page.navigate", {"url": url})

    def close(self):
        self.browser.send("Target.closeTarget", {"targetId": self.target})

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True})
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, expression, timeout=10.0):
        """Evaluates `expression` until it is truthy; its value."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                value = self.evaluate(expression)
            except RuntimeError:
                value = None
            if value:
                return value
            if time.monotonic() > deadline:
                raise AssertionError("timed out waiting for " + expression)
            time.sleep(0.02)

    def canvas_rgb(self):
        """The canvas's own pixels, RGB, row by row; None before it exists."""
        encoded = self.evaluate(CANVAS_RGB)
        return None if encoded is None else base64.b64decode(encoded)

    def key(self, kind, code, key, virtual_key, modifiers=0, auto_repeat=False, text=None):
        params = {"type": kind, "code": code, "key": key, "windowsVirtualKeyCode": virtual_key,
                  "nativeVirtualKeyCode": virtual_key, "modifiers": modifiers, "autoRepeat": auto_repeat}
        if text is not None and kind == "keyDown":
            params["text"] = text
        self.send("Input.dispatchKeyEvent", params)

    def console_lines(self):
        lines = []
        for event in self.browser.events:
            if event.get("sessionId") == self.session and event["method"] == "Runtime.consoleAPICalled":
                lines.append(" ".join(str(arg.get("value", "")) for arg in event["params"]["args"]))
        return lines
