"""Where a cold load of Portrait's page spends its time: for each of N cold
runs (a fresh headless Chromium and profile, the files served as
measure_page.py serves them), milliseconds from the navigation's start to
  the page's response, and the parser done with it (domInteractive);
  each file's request, first byte and last byte (Resource Timing);
  the module compiled (compileStreaming), its instantiation begun and done;
  the first display refresh the page asks for;
  the machine's start (its clock's zero: the page's time of the first frame
  line the page's trace logs, less the machine's time in it), and the
  display refresh that draws the model's first picture;
  the first correct picture (measure_page.py's probe);
then the medians. Given several builds of the page, their runs take turns
(one of each, N times), so the machine's load falls on each alike.

usage: load_timeline.py PORTRAIT_BINARY WEB_DIR [WEB_DIR ...]   (N=5 runs unless set)"""

import os
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import measure_page  # noqa: E402
from browser import Browser  # noqa: E402

# Before the page's own script, beside measure_page.py's probe.
MARKS = """
window.marks = {};
const compileStreaming = WebAssembly.compileStreaming;
WebAssembly.compileStreaming = function (...parts) {
    return compileStreaming.apply(this, parts).then((module) => {
        window.marks.compiled = performance.now();
        return module;
    });
};
for (const name of ['instantiate', 'instantiateStreaming']) {
    const original = WebAssembly[name];
    WebAssembly[name] = function (...parts) {
        window.marks.instantiateBegun = window.marks.instantiateBegun || performance.now();
        return original.apply(this, parts).then((made) => {
            window.marks.instantiateDone = window.marks.instantiateDone || performance.now();
            return made;
        });
    };
}
// The page's trace (?trace): each frame line at the refresh that draws it.
const log = console.log;
console.log = function (line, ...rest) {
    const frame = /^([0-9.]+) frame /.exec(line);
    if (frame && window.marks.machineStarted === undefined) {
        window.marks.firstPictureDrawn = performance.now();
        window.marks.machineStarted = performance.now() - parseFloat(frame[1]) * 1000;
    }
    return log.call(this, line, ...rest);
};
const request = window.requestAnimationFrame;
window.requestAnimationFrame = (callback) => {
    window.marks.firstRefreshAsked = window.marks.firstRefreshAsked || performance.now();
    return request(callback);
};
"""

TIMELINE = """(() => {
    const navigation = performance.getEntriesByType('navigation')[0];
    const times = {'page response': navigation.responseEnd, 'page parsed': navigation.domInteractive};
    for (const entry of performance.getEntriesByType('resource')) {
        const name = entry.name.split('/').pop();
        times[name + ' requested'] = entry.fetchStart;
        times[name + ' first byte'] = entry.responseStart;
        times[name + ' last byte'] = entry.responseEnd;
    }
    return Object.assign(times, window.marks, {'first correct picture': window.probe.firstPicture});
})()"""


def timeline(url, sample):
    browser = Browser()
    try:
        page = browser.open()
        page.send("Page.addScriptToEvaluateOnNewDocument", {"source": measure_page.probe_script(sample) + "\n" + MARKS})
        for target in browser.send("Target.getTargets")["targetInfos"]:
            if target["type"] == "page" and target["targetId"] != page.target:
                browser.send("Target.closeTarget", {"targetId": target["targetId"]})
        page.navigate(url)
        page.wait_for("window.probe && window.probe.firstPicture", timeout=60)
        return page.evaluate(TIMELINE)
    finally:
        browser.close()


def main():
    portrait, web_dirs = sys.argv[1], sys.argv[2:]
    sample = measure_page.opening_sample(portrait)
    with tempfile.TemporaryDirectory(prefix="portrait-timeline-root-") as root:
        for number, web_dir in enumerate(web_dirs):
            os.symlink(os.path.abspath(web_dir), os.path.join(root, str(number)))
        server = measure_page.serve(root)
        runs = [[] for _ in web_dirs]
        for _ in range(int(os.environ.get("N", 5))):
            for number, build in enumerate(runs):
                build.append(timeline("http://127.0.0.1:%d/%d/index.html?trace" % (server.server_address[1], number),
                                      sample))
        server.shutdown()
    for web_dir, build in zip(web_dirs, runs):
        if len(web_dirs) > 1:
            print(web_dir)
        names = sorted({name for run in build for name in run}, key=lambda name: statistics.median(
            run[name] for run in build if name in run))
        for name in names:
            values = [run[name] for run in build if name in run]
            print("%-28s %7.1f ms  (%s)" % (name, statistics.median(values), " ".join("%.0f" % v for v in values)))


if __name__ == "__main__":
    main()
