"""Portrait's web page and PORTRAIT.EXE in js-dos, measured the same way in
one run: both served from 127.0.0.1 as a static host serves them, over
keep-alive HTTP/1.1 connections, each file gzip-compressed ahead of time (the
build's own .gz beside a file where there is one, else gzip -9 once, before
the first request); each run a fresh headless Chromium with a fresh profile
(a cold start), medians of RUNS runs.

  bytes to the first picture   the compressed bytes of every response that
                               finished before it (DevTools' encodedDataLength)
  navigation to the first      performance.now() (from the navigation's start)
  correct picture              when a picture matching the headless front
                               end's opening frame first reached the page
  CPU while still              every process of the browser, and the page's
                               renderer alone, /proc/PID/stat, over
                               IDLE_SECONDS with the opening picture shown
  Space to frame 1             the keydown event's timeStamp to the first
                               different picture after it (DevTools key events)
  renderer resident memory     VmRSS of the page's renderer after the idle time,
                               less an empty page's (one blank canvas)

usage: measure_page.py PORTRAIT_BINARY WEB_DIR [PORTRAIT_EXE JS_DOS_DIST]
(the last two: PORTRAIT.EXE and node_modules/js-dos/dist, for the comparison)"""

import base64
import functools
import gzip
import http.server
import os
import statistics
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
import reference_run  # noqa: E402
from browser import Browser  # noqa: E402

RUNS = int(os.environ.get("RUNS", 7))
IDLE_SECONDS = int(os.environ.get("IDLE_SECONDS", 10))
KEY_PRESSES = 8
HERE = os.path.dirname(os.path.abspath(__file__))

# Before each page's own script: when a picture like the opening one first
# arrives (DOSBox's colours may differ from ours by a step, hence the
# tolerance), and when the first picture different from the one shown at
# each Space press arrives. Portrait's pictures go through putImageData; js-dos's frames come
# from its emulator's onFrame.
PROBE = """
window.probe = {firstPicture: null, keyDown: null, latencies: []};
let sample = null;
function isOpening(pixels, stride) {
    if (sample === null) {
        const text = atob(window.openingSample);
        sample = Uint8Array.from(text, (character) => character.charCodeAt(0));
    }
    const count = sample.length / 3;
    let misses = 0;
    for (let i = 0; i < count; i++) {
        const at = i * SAMPLE_STEP * stride;
        for (let c = 0; c < 3; c++) {
            if (Math.abs(pixels[at + c] - sample[i * 3 + c]) > 12) { misses++; break; }
        }
    }
    return misses < count / 50;
}
function signature(pixels, stride) {
    let hash = 2166136261;
    for (let at = 0; at < pixels.length; at += stride) {
        hash = Math.imul(hash ^ (pixels[at] | pixels[at + 1] << 8 | pixels[at + 2] << 16), 16777619);
    }
    return hash;
}
let shown = null;
let beforeKey = null;
function picture(pixels, stride) {
    const now = performance.now();
    if (window.probe.firstPicture === null && isOpening(pixels, stride)) window.probe.firstPicture = now;
    shown = signature(pixels, stride);
    // Frame 1: the first picture after the press that differs from the one shown at it.
    if (window.probe.keyDown !== null && shown !== beforeKey) {
        window.probe.latencies.push(now - window.probe.keyDown);
        window.probe.keyDown = null;
    }
}
window.addEventListener('keydown', (event) => {
    if (event.code === 'Space' && !event.repeat) {
        window.probe.keyDown = event.timeStamp;
        beforeKey = shown;
    }
}, true);
const put = CanvasRenderingContext2D.prototype.putImageData;
CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
    put.call(this, image, ...rest);
    if (image.width === 320 && image.height === 200) picture(image.data, 4);
};
window.onEmulatorReady = (ci) => {
    ci.events().onFrame((rgb, rgba) => {
        if (ci.width() === 320 && ci.height() === 200) {
            if (rgba) picture(rgba, 4); else if (rgb) picture(rgb, 3);
        }
    });
};
"""


class StaticHandler(http.server.SimpleHTTPRequestHandler):
    """Files compressed ahead of time, on connections kept open."""

    protocol_version = "HTTP/1.1"
    compressed = {}  # path -> gzip bytes, made once

    def log_message(self, *arguments):
        pass

    def do_GET(self):
        path = self.translate_path(self.path.split("?")[0])
        if not os.path.isfile(path):
            return super().do_GET()
        encoded = "gzip" in self.headers.get("Accept-Encoding", "")
        body = self.gzip_of(path) if encoded else open(path, "rb").read()
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        if encoded:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    @classmethod
    def gzip_of(cls, path):
        if path not in cls.compressed:
            if os.path.isfile(path + ".gz"):
                with open(path + ".gz", "rb") as file:
                    cls.compressed[path] = file.read()
            else:
                with open(path, "rb") as file:
                    cls.compressed[path] = gzip.compress(file.read(), 9)
        return cls.compressed[path]


StaticHandler.extensions_map = dict(StaticHandler.extensions_map, **{".wasm": "application/wasm"})


SAMPLE_STEP = 16


def opening_sample(portrait):
    """Every SAMPLE_STEP-th pixel of the headless front end's opening picture,
    RGB, in base64: the probe is parsed before each page, and as the 80 KB of
    JSON it once was it held up the page's own start by some 4 ms."""
    rgb = reference_run.reference(portrait)["opening"]
    picked = bytes(value for i in range(0, 320 * 200, SAMPLE_STEP) for value in rgb[i * 3:i * 3 + 3])
    return base64.b64encode(picked).decode()


def probe_script(sample):
    """What goes before each page's own script: the sample and PROBE."""
    return "window.openingSample = '%s';\nconst SAMPLE_STEP = %d;\n%s" % (sample, SAMPLE_STEP, PROBE)


def warm(folder):
    """Compresses every file the pages serve, before the first run."""
    for root, _, names in os.walk(folder, followlinks=True):
        for name in names:
            if not name.endswith(".gz"):
                StaticHandler.gzip_of(os.path.join(root, name))


def descendants(root):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as file:
                    fields = file.read().rsplit(")", 1)[1].split()
                children.setdefault(int(fields[1]), []).append(int(entry))
            except OSError:
                pass
    found, waiting = [], [root]
    while waiting:
        pid = waiting.pop()
        found.append(pid)
        waiting.extend(children.get(pid, []))
    return found


def cpu_ticks(pids):
    total = 0
    for pid in pids:
        try:
            with open("/proc/%d/stat" % pid) as file:
                fields = file.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total


def renderers(pids):
    found = []
    for pid in pids:
        try:
            with open("/proc/%d/cmdline" % pid, "rb") as file:
                if b"--type=renderer" in file.read():
                    found.append(pid)
        except OSError:
            pass
    return found


def rss_kib(pid):
    try:
        with open("/proc/%d/status" % pid) as file:
            for line in file:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def measure_once(url, sample):
    browser = Browser()
    try:
        page = browser.open()
        page.send("Network.enable")
        page.send("Page.addScriptToEvaluateOnNewDocument",
                  {"source": probe_script(sample)})
        for target in browser.send("Target.getTargets")["targetInfos"]:
            if target["type"] == "page" and target["targetId"] != page.target:
                browser.send("Target.closeTarget", {"targetId": target["targetId"]})
        page.navigate(url)
        first = page.wait_for("window.probe && window.probe.firstPicture", timeout=60)
        bytes_before = sum(event["params"]["encodedDataLength"] for event in browser.events
                           if event.get("sessionId") == page.session
                           and event["method"] == "Network.loadingFinished")
        time.sleep(2)
        pids = descendants(browser.process.pid)
        # The page's renderer: the only page left is this one.
        renderer = max(renderers(pids), key=rss_kib)
        ticks, renderer_ticks = cpu_ticks(pids), cpu_ticks([renderer])
        time.sleep(IDLE_SECONDS)
        seconds_of_ticks = os.sysconf("SC_CLK_TCK") * IDLE_SECONDS
        idle_cpu = (cpu_ticks(descendants(browser.process.pid)) - ticks) / seconds_of_ticks
        renderer_cpu = (cpu_ticks([renderer]) - renderer_ticks) / seconds_of_ticks
        rss = rss_kib(renderer)
        page.send("Runtime.evaluate", {"expression": "document.querySelector('canvas').focus()"})
        for _ in range(KEY_PRESSES):
            page.key("keyDown", "Space", " ", 32, text=" ")
            time.sleep(0.6)
            page.key("keyUp", "Space", " ", 32)
            time.sleep(1.0)
        latencies = page.evaluate("window.probe.latencies")
        return {"bytes": bytes_before, "first": first, "cpu": idle_cpu, "renderer cpu": renderer_cpu, "rss": rss,
                "latencies": latencies}
    finally:
        browser.close()


def measure_empty_page():
    """What a renderer costs with nothing in it: a page of one blank canvas;
    its resident memory in KiB, the median of RUNS."""
    sizes = []
    for _ in range(RUNS):
        browser = Browser()
        try:
            page = browser.open("data:text/html,<canvas width=320 height=200></canvas>")
            for target in browser.send("Target.getTargets")["targetInfos"]:
                if target["type"] == "page" and target["targetId"] != page.target:
                    browser.send("Target.closeTarget", {"targetId": target["targetId"]})
            time.sleep(2 + IDLE_SECONDS)
            sizes.append(max(rss_kib(pid) for pid in renderers(descendants(browser.process.pid))))
        finally:
            browser.close()
    rss = statistics.median(sizes)
    print("an empty page's renderer: %.1f MB resident (%d runs)" % (rss * 1024 / 1e6, RUNS))
    return rss


def measure(name, url, sample, empty_rss):
    runs = [measure_once(url, sample) for _ in range(RUNS)]
    latencies = [latency for run in runs for latency in run["latencies"]]

    def median(key):
        return statistics.median(run[key] for run in runs)

    print("%s (%d cold runs, %d Space presses)" % (name, RUNS, len(latencies)))
    print("  bytes to the first picture, compressed: %.1f KB" % (median("bytes") / 1000))
    print("  navigation to the first correct picture: %.1f ms (%.1f-%.1f)"
          % (median("first"), min(r["first"] for r in runs), max(r["first"] for r in runs)))
    print("  CPU while the picture stands still: %.2f %% of a core (max %.2f), the renderer alone %.2f %% (max %.2f)"
          % (100 * median("cpu"), 100 * max(r["cpu"] for r in runs), 100 * median("renderer cpu"),
             100 * max(r["renderer cpu"] for r in runs)))
    if latencies:
        print("  Space to frame 1: %.1f ms (%.1f-%.1f)" % (statistics.median(latencies), min(latencies),
                                                          max(latencies)))
    print("  renderer resident memory above an empty page's: %.1f MB (%.1f MB in all)"
          % ((median("rss") - empty_rss) * 1024 / 1e6, median("rss") * 1024 / 1e6))
    sys.stdout.flush()


def serve(folder):
    warm(folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(StaticHandler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    portrait, web_dir = sys.argv[1], sys.argv[2]
    sample = opening_sample(portrait)
    with tempfile.TemporaryDirectory(prefix="portrait-measure-root-") as root:
        os.symlink(os.path.abspath(web_dir), os.path.join(root, "portrait"))
        if len(sys.argv) > 4:
            comparison = os.path.join(root, "js-dos")
            os.mkdir(comparison)
            os.symlink(os.path.abspath(sys.argv[4]), os.path.join(comparison, "dist"))
            os.symlink(os.path.abspath(sys.argv[3]), os.path.join(comparison, "PORTRAIT.EXE"))
            os.symlink(os.path.join(HERE, "js-dos", "harness.html"), os.path.join(comparison, "index.html"))
        server = serve(root)
        base = "http://127.0.0.1:%d/" % server.server_address[1]
        for name in ("index.html", "portrait.js", "portrait.wasm", "portrait.html"):
            path = os.path.join(web_dir, name)
            print("%s: %d bytes, %d compressed" % (name, os.path.getsize(path), len(StaticHandler.gzip_of(path))))
        empty_rss = measure_empty_page()
        measure("Portrait's page", base + "portrait/index.html", sample, empty_rss)
        if len(sys.argv) > 4:
            measure("js-dos 8.4.1", base + "js-dos/index.html", sample, empty_rss)
        server.shutdown()


if __name__ == "__main__":
    main()
