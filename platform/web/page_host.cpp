// The web page's host: the program on a machine on the real clock, on the
// page's own thread. Pictures wait in a frame queue (every picture, in
// order) until the page's next display refresh takes one; keys come from the
// page's handlers by the number of their place. The page's script
// (page.js) calls the exported functions below.
#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/kit/exit_status.h"
#include "platform/kit/frame_sink.h"
#include "platform/kit/held_keys.h"
#include "platform/kit/trace_line.h"
#include "platform/web/dom_key_map.h"
#include "platform/web/page_hooks.h"
#include "presentation/lifecycle.h"

namespace {

EM_JS(void, portrait_frame_waiting, (), { Module.portraitFrameWaiting(); });
EM_JS(void, portrait_ended, (int status), { Module.portraitEnded(status); });
EM_JS(void, portrait_trace, (const char* line), { console.log(UTF8ToString(line).trimEnd()); });

// Key events traced as the headless trace writes them, to the console.
void TraceKeyOnPage(const KeyEventRecord& record) {
    char line[TraceLineCapacity];
    FormatKeyLine(line, record);
    portrait_trace(line);
}

void IgnoreKey(const KeyEventRecord&) {}

struct PageRun {
    explicit PageRun(bool tracing)
        : tracing(tracing), sink(FramePolicy::EveryPicture, tracing ? TraceKeyOnPage : IgnoreKey,
                                 [] { portrait_frame_waiting(); }) {}

    const bool tracing;
    FrameSink sink;
    Machine machine{ClockKind::Real, sink, PageTime()};
    HeldKeys held{machine};
    bool ended = false;
    // The last picture taken, as RGBA at its own size.
    int width = PictureWidth;
    int height = PictureHeight;
    std::vector<std::uint8_t> rgba;
};

// One run per instance of the module: the page makes a fresh one to run again.
PageRun* run = nullptr;

void ToRgba(const Picture& picture, std::vector<std::uint8_t>& rgba) {
    rgba.resize(picture.rgb.size() / 3 * 4);
    std::uint8_t* out = rgba.data();
    for (std::size_t at = 0; at < picture.rgb.size(); at += 3, out += 4) {
        out[0] = picture.rgb[at];
        out[1] = picture.rgb[at + 1];
        out[2] = picture.rgb[at + 2];
        out[3] = 0xFF;
    }
}

}  // namespace

void RunEndedOnPage(const RunOutcome& outcome) {
    run->ended = true;
    portrait_ended(ExitStatusOf(outcome));
}

extern "C" {

// Starts the program; it returns to the page at its first wait, and the
// page hears of its end through Module.portraitEnded.
EMSCRIPTEN_KEEPALIVE void portrait_run(int tracing) {
    run = new PageRun(tracing != 0);
    // As DOS does when nothing redirects it: the banner on the text screen,
    // and a copy for the page's own text.
    run->machine.SendStandardOutputToConsole(true);
    run->machine.Run(PortraitMain);
}

// The code of the browser's key at `place`, or null past the last: the page
// learns the places from these once, and sends each key as its number.
EMSCRIPTEN_KEEPALIVE const char* portrait_place_code(int place) { return PlaceCode(place); }

// A press (down != 0) or release of the browser's key at `place`. Places that
// are no PC key's, and keys after the end, reach nothing.
EMSCRIPTEN_KEEPALIVE void portrait_key(int place, int down) {
    const std::optional<PcKey> key = PcKeyAtPlace(place);
    if (!key || run->ended) {
        return;
    }
    if (down != 0) {
        run->held.Press(*key);
    } else {
        run->held.Release(*key);
    }
    WakeWaitingProgram();
}

// The page stopped hearing the keyboard (focus lost, hidden).
EMSCRIPTEN_KEEPALIVE void portrait_release_all() {
    if (!run->ended) {
        run->held.ReleaseAll();
        WakeWaitingProgram();
    }
}

// The next picture to show, as RGBA at the adapter's size, or null; traced
// at the time it is taken, which is the display refresh that shows it.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* portrait_next_picture() {
    std::optional<QueuedFrame> frame = run->sink.Frames().Take();
    if (!frame) {
        return nullptr;
    }
    ToRgba(*frame->picture, run->rgba);
    run->width = frame->picture->width;
    run->height = frame->picture->height;
    if (run->tracing) {
        char line[TraceLineCapacity];
        FormatFrameLine(line, frame->number, run->machine.RealNow(), frame->hash);
        portrait_trace(line);
    }
    return run->rgba.data();
}

EMSCRIPTEN_KEEPALIVE int portrait_picture_width() { return run->width; }
EMSCRIPTEN_KEEPALIVE int portrait_picture_height() { return run->height; }

EMSCRIPTEN_KEEPALIVE int portrait_picture_waiting() { return run->sink.Frames().Empty() ? 0 : 1; }

}  // extern "C"
