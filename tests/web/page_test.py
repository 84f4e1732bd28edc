"""The web page in headless Chromium: the canvas's own pixels at each step
against the headless front end's frames, keys as a browser sends them, the
end of a run, and the pacing of the animation, from a static server on
127.0.0.1 and, for the single file, from file://.

usage: page_test.py PORTRAIT_BINARY WEB_DIR"""

import functools
import http.server
import os
import shutil
import sys
import tempfile
import threading
import time
import unittest

import reference_run
from browser import Browser

PORTRAIT = None
WEB_DIR = None

# Before the page's own script: how many trace frame lines each display
# refresh (requestAnimationFrame callback) wrote, for refreshes that wrote
# any; and how many timers and refreshes the page asked for.
COUNT_FRAMES_PER_REFRESH = """
window.framesPerRefresh = [];
let framesThisRefresh = 0;
const log = console.log;
console.log = (...parts) => {
    if (/^[0-9.]+ frame /.test(String(parts[0]))) framesThisRefresh++;
    log(...parts);
};
window.timersSet = 0;
window.refreshesRequested = 0;
const setTimer = window.setTimeout.bind(window);
window.setTimeout = (...parts) => { window.timersSet++; return setTimer(...parts); };
const request = window.requestAnimationFrame.bind(window);
window.requestAnimationFrame = (callback) => (window.refreshesRequested++, request((time) => {
    framesThisRefresh = 0;
    callback(time);
    if (framesThisRefresh > 0) window.framesPerRefresh.push(framesThisRefresh);
}));
"""

SPACE = ("Space", " ", 32)
ESCAPE = ("Escape", "Escape", 27)
CTRL = 2  # the protocol's modifier bit for Ctrl


@functools.lru_cache(maxsize=None)
def reference():
    return reference_run.reference(PORTRAIT)


def trace_frames(page):
    """The page's trace: (seconds, hash) of each presented frame."""
    frames = []
    for line in page.console_lines():
        fields = line.split()
        if len(fields) == 4 and fields[1] == "frame":
            frames.append((float(fields[0]), fields[3]))
    return frames


REFRESH = 1 / 70.086


def stall_in(page):
    """A refresh the page showed more than a refresh behind the others' pace,
    where a stalled machine may also have torn or missed a frame, as a slow
    PC would; empty when every picture came on pace. The first picture waits
    for the page to come up, not for the host's pace."""
    frames = []
    for line in page.console_lines():
        fields = line.split()
        if len(fields) == 4 and fields[1] == "frame":
            frames.append((float(fields[0]), int(fields[2])))
    frames = frames[1:]
    if not frames:
        return ""
    earliest = min(shown - refresh * REFRESH for shown, refresh in frames)
    for shown, refresh in frames:
        late = shown - refresh * REFRESH - earliest
        if late > REFRESH:
            return "refresh %d was shown %.1f ms behind the others' pace" % (refresh, late * 1000)
    return ""


class PageCase(unittest.TestCase):
    url = None  # set by each subclass

    @classmethod
    def setUpClass(cls):
        cls.browser = Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()

    def setUp(self):
        self.page = self.browser.open()
        self.page.send("Page.addScriptToEvaluateOnNewDocument", {"source": COUNT_FRAMES_PER_REFRESH})
        self.prepare()
        self.page.navigate(self.url)

    def prepare(self):
        """What a subclass sets up before the page loads."""

    def tearDown(self):
        self.page.close()

    def wait_for_picture(self, name, timeout=10.0, prefix=None):
        """`prefix`: compare only that many bytes from the top."""
        expected = reference()[name][:prefix]
        deadline = time.monotonic() + timeout
        while (self.page.canvas_rgb() or b"")[:prefix] != expected:  # None: no canvas yet
            if time.monotonic() > deadline:
                self.fail("the canvas never showed " + name)
            time.sleep(0.02)

    def press(self, key, modifiers=0):
        code, name, virtual = key
        self.page.key("keyDown", code, name, virtual, modifiers, text=name if len(name) == 1 else None)

    def release(self, key, modifiers=0):
        code, name, virtual = key
        self.page.key("keyUp", code, name, virtual, modifiers)

    def hold_space_until_frame_3(self):
        self.wait_for_picture("opening")
        self.press(SPACE)
        # As a browser sends a held key: repeats, which the page must ignore.
        for _ in range(3):
            time.sleep(0.03)
            self.page.key("keyDown", *SPACE, auto_repeat=True, text=" ")
        self.wait_for_picture("frame 3")

    def text_of(self, element):
        return self.page.evaluate("document.getElementById('%s').textContent" % element)

    def wait_for_status(self):
        return self.page.wait_for("document.getElementById('status').textContent")

    def end_with_esc(self):
        self.press(ESCAPE)
        self.release(ESCAPE)
        self.expect_the_end()

    def expect_the_end(self):
        self.assertEqual(self.wait_for_status(), "0")
        self.assertEqual(self.text_of("stdout"), reference()["stdout"].replace("\r\n", "\n"))
        # The banner's row of cells; the cursor below it blinks by the
        # refresh, which differs from the headless run's.
        self.wait_for_picture("text screen", prefix=720 * 16 * 3)
        size = "[document.getElementById('screen').width, document.getElementById('screen').height]"
        self.assertEqual(self.page.evaluate(size), [720, 400])


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *arguments):
        pass


class ServedCase(PageCase):
    """The page from a static server on 127.0.0.1."""

    @classmethod
    def served_folder(cls):
        """What the server serves: the built page."""
        return WEB_DIR

    @classmethod
    def setUpClass(cls):
        handler = functools.partial(QuietHandler, directory=cls.served_folder())
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.url = "http://127.0.0.1:%d/index.html?trace" % cls.server.server_address[1]
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        cls.server.shutdown()
        cls.server.server_close()


class ServedPage(ServedCase):

    def test_space_plays_the_animation_and_release_restores_the_scene_then_esc_ends(self):
        self.hold_space_until_frame_3()
        self.release(SPACE)
        self.wait_for_picture("restored")
        self.end_with_esc()

    def test_every_animation_frame_is_presented_on_a_refresh_of_its_own(self):
        # The machine runs on the browser's real clock. A host that stalls it
        # for a few milliseconds mid-copy makes it a slow PC, whose beam shows
        # a frame torn or not at all: the exact frames are asked of one run
        # in three, and of every run that the page drew one picture a refresh.
        # Where every run stalled, the pictures said nothing of the page.
        runs = []
        stalls = []
        for attempt in range(3):
            if attempt > 0:
                self.tearDown()
                self.setUp()
            self.hold_space_until_frame_3()
            time.sleep(0.2)
            self.release(SPACE)
            self.wait_for_picture("restored")
            self.browser.pump(0.1)
            hashes = [frame[1] for frame in trace_frames(self.page)]
            # The frames traced by each display refresh the page drew on.
            self.assertEqual(self.page.evaluate("window.framesPerRefresh"), [1] * len(hashes))
            runs.append(hashes)
            # The start-up may show refreshes the beam drew part old, part new.
            if hashes[-6:] == reference()["animation"] and hashes[-7] == hashes[-1]:
                return
            stalls.append(stall_in(self.page))
        if all(stalls):
            self.skipTest("the pictures depend on the host's pace: " + "; ".join(stalls))
        self.fail("no run of three showed the animation's frames: %s" % [run[-7:] for run in runs])

    def test_a_still_picture_sets_no_timer_and_asks_for_no_refresh(self):
        self.wait_for_picture("opening")
        time.sleep(0.2)
        before = self.page.evaluate("[window.timersSet, window.refreshesRequested]")
        time.sleep(1.0)
        self.assertEqual(self.page.evaluate("[window.timersSet, window.refreshesRequested]"), before)
        # Held, Space keeps the keyboard's repeats coming, and so timers.
        self.hold_space_until_frame_3()
        time.sleep(0.7)
        self.assertGreater(self.page.evaluate("window.timersSet"), before[0])

    def test_focus_lost_while_space_is_held_runs_the_animation_back(self):
        self.hold_space_until_frame_3()
        other = self.browser.open()
        other.send("Page.bringToFront")
        # A hidden page draws nothing; its pictures wait for it to be seen.
        self.page.wait_for("document.hidden")
        self.page.send("Page.bringToFront")
        other.close()
        self.wait_for_picture("restored")
        self.browser.pump(0.1)
        self.assertIn("key Space up B9", " ".join(self.page.console_lines()))
        self.end_with_esc()

    def test_ctrl_pause_is_a_break_ending_with_255_and_no_banner(self):
        ctrl = ("ControlLeft", "Control", 17)
        self.wait_for_picture("opening")
        self.press(ctrl, CTRL)
        self.press(("Pause", "Pause", 19), CTRL)
        self.assertEqual(self.wait_for_status(), "255")
        self.assertEqual(self.text_of("stdout"), "")

    def test_run_again_starts_a_fresh_run(self):
        self.wait_for_picture("opening")
        self.end_with_esc()
        self.page.evaluate("document.getElementById('run-again').click()")
        self.page.wait_for("document.getElementById('status').textContent === ''")
        self.hold_space_until_frame_3()
        self.release(SPACE)
        self.wait_for_picture("restored")
        self.end_with_esc()

    def test_a_flood_of_keys_in_one_task_leaves_the_program_running(self):
        # Tens of thousands of key events from a script, with codes no
        # keyboard has, before the page yields: none may cost the module
        # memory that only a later turn of the event loop gives back.
        self.wait_for_picture("opening")
        self.page.evaluate("""(() => {
            const code = 'K'.repeat(100);
            for (let i = 0; i < 50000; i++) {
                window.dispatchEvent(new KeyboardEvent(i % 2 ? 'keyup' : 'keydown', {code}));
            }
        })()""")
        self.hold_space_until_frame_3()
        self.release(SPACE)
        self.wait_for_picture("restored")
        self.end_with_esc()

    def test_screenshot_saves_the_picture_at_the_adapters_size(self):
        self.wait_for_picture("opening")
        with tempfile.TemporaryDirectory(prefix="portrait-web-downloads-") as downloads:
            self.browser.send("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
            self.page.evaluate("document.getElementById('screenshot').click()")
            saved = os.path.join(downloads, "portrait-001.png")
            deadline = time.monotonic() + 10
            while not os.path.exists(saved) and time.monotonic() < deadline:
                time.sleep(0.05)
            self.assertEqual(reference_run.read_rgb(saved), reference()["opening"])

    def test_f11_makes_the_canvas_fullscreen_and_back(self):
        f11 = ("F11", "F11", 122)
        self.wait_for_picture("opening")
        self.press(f11)
        self.release(f11)
        self.page.wait_for("document.fullscreenElement === document.getElementById('screen')")
        self.press(f11)
        self.release(f11)
        self.page.wait_for("document.fullscreenElement === null")
        self.wait_for_picture("opening")

    def test_the_page_keeps_the_program_keys_and_leaves_the_browser_its_own(self):
        self.wait_for_picture("opening")
        self.page.evaluate("""window.prevented = {};
            window.addEventListener('keydown', (event) => { window.prevented[event.code] = event.defaultPrevented; });
            true""")
        cases = [(SPACE, True), (("ScrollLock", "ScrollLock", 145), True), (("F12", "F12", 123), False),
                 (("KeyA", "a", 65), False)]
        for key, _ in cases:
            self.press(key)
            self.release(key)
        prevented = self.page.evaluate("window.prevented")
        for (code, _, _), expected in cases:
            with self.subTest(key=code):
                self.assertEqual(prevented[code], expected)


    def test_a_mouse_button_held_on_the_picture_is_space_held(self):
        self.wait_for_picture("opening")
        x, y = self.page.evaluate(CENTRE_OF % "screen")
        mouse = {"x": x, "y": y, "button": "left", "clickCount": 1}
        self.page.send("Input.dispatchMouseEvent", dict(mouse, type="mousePressed"))
        self.wait_for_picture("frame 3")
        self.page.send("Input.dispatchMouseEvent", dict(mouse, type="mouseReleased"))
        self.wait_for_picture("restored")
        # A desktop without touch is told of keys and the mouse, not fingers.
        self.assertTrue(self.page.evaluate("document.getElementById('touch-help').hidden"))
        self.page.evaluate("document.getElementById('end').click()")
        self.expect_the_end()


# The centre of an element, in the page's CSS pixels.
CENTRE_OF = """(() => {
    const box = document.getElementById('%s').getBoundingClientRect();
    return [box.left + box.width / 2, box.top + box.height / 2];
})()"""

# Each element that reaches out of the screen's width, and how far the page
# scrolls sideways.
WIDER_THAN_THE_SCREEN = """(() => {
    const wide = [];
    for (const element of document.querySelectorAll('body *')) {
        const box = element.getBoundingClientRect();
        if (box.width > 0 && (box.left < 0 || box.right > innerWidth + 0.5)) {
            wide.push(element.id || element.tagName);
        }
    }
    return {wide, scrollWidth: document.documentElement.scrollWidth, innerWidth};
})()"""


class OnAPhone(ServedCase):
    """A phone's screen, 390 x 844 CSS pixels at 3 device pixels each, with
    touch and no keyboard."""

    def prepare(self):
        self.page.send("Emulation.setDeviceMetricsOverride",
                       {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True})
        self.page.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def touch(self, kind, element=None):
        points = []
        if element is not None:
            x, y = self.page.evaluate(CENTRE_OF % element)
            points = [{"x": x, "y": y, "id": 1}]
        self.page.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def assert_it_fits_the_screen(self):
        fit = self.page.evaluate(WIDER_THAN_THE_SCREEN)
        self.assertEqual(fit["wide"], [])
        self.assertLessEqual(fit["scrollWidth"], fit["innerWidth"])

    def test_a_finger_held_on_the_picture_plays_and_end_ends_the_run(self):
        self.wait_for_picture("opening")
        self.touch("touchStart", "screen")
        self.wait_for_picture("frame 3")
        self.touch("touchEnd")
        self.wait_for_picture("restored")
        self.touch("touchStart", "end")
        self.touch("touchEnd")
        self.expect_the_end()
        # The text screen's 720 columns still fit the phone.
        self.assert_it_fits_the_screen()

    def test_the_page_fits_the_screen_with_end_on_it_and_tells_of_fingers(self):
        self.wait_for_picture("opening")
        self.assert_it_fits_the_screen()
        self.assertEqual(self.page.evaluate("getComputedStyle(document.getElementById('screen')).touchAction"),
                         "none")
        end = self.page.evaluate("""(() => {
            const box = document.getElementById('end').getBoundingClientRect();
            return {top: box.top, bottom: box.bottom, height: innerHeight, scrolled: scrollY};
        })()""")
        self.assertEqual(end["scrolled"], 0)
        self.assertGreaterEqual(end["top"], 0)
        self.assertLessEqual(end["bottom"], end["height"])
        self.assertFalse(self.page.evaluate("document.getElementById('touch-help').hidden"))
        self.assertIn("hold a finger on the picture", self.text_of("touch-help").lower())


class WithoutItsModule(ServedCase):
    """The page served without portrait.wasm, as from a host that lost it:
    the controls and the help, which wait for the program to start, still
    come."""

    @classmethod
    def served_folder(cls):
        cls.folder = tempfile.mkdtemp(prefix="portrait-no-module-")
        for name in ("index.html", "portrait.js"):
            os.symlink(os.path.join(WEB_DIR, name), os.path.join(cls.folder, name))
        return cls.folder

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        shutil.rmtree(cls.folder)

    def test_the_controls_and_the_help_still_show(self):
        self.page.wait_for("document.getElementById('end').getBoundingClientRect().height > 0"
                           " && document.getElementById('keys').getBoundingClientRect().height > 0")
        self.assertEqual(self.text_of("status"), "")


class SingleFileFromDisk(PageCase):
    @classmethod
    def setUpClass(cls):
        cls.url = "file://" + os.path.join(WEB_DIR, "portrait.html")
        super().setUpClass()

    def test_the_single_file_runs_from_disk(self):
        self.hold_space_until_frame_3()
        self.release(SPACE)
        self.wait_for_picture("restored")
        self.end_with_esc()


if __name__ == "__main__":
    PORTRAIT, WEB_DIR = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)
