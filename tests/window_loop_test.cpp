// The window's own loop, on SDL's dummy video driver (no display needed):
// every distinct picture the machine completes reaches the screen in order,
// and the loop ends with the program whatever state SDL's event queue is in.
#include <algorithm>
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>
#include <thread>

#include "machine_fixture.h"
#include "platform/kit/session.h"
#include "platform/window/picture_window.h"
#include "platform/window/window_loop.h"
#include "presentation/lifecycle.h"
#include "run_portrait.h"
#include "sanitized_build.h"

namespace {

using namespace std::chrono_literals;

class WindowLoopOnDummyVideo : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        std::string error;
        ASSERT_TRUE(window_.Open(CommandLine{}, error)) << error;
        frameEvent_ = SDL_RegisterEvents(1);
    }
    void TearDown() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_Quit();
    }

    void Push(Uint32 type, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) const {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.scancode = scancode;
        SDL_PushEvent(&event);
    }

    PictureWindow window_;
    Uint32 frameEvent_ = 0;
};

// The hashes of the pictures a trace says were presented, in order.
std::vector<std::string> PresentedHashes(const std::string& trace) {
    std::vector<std::string> hashes;
    std::istringstream lines(trace);
    std::string time, kind, number, hash;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        if (words >> time >> kind >> number >> hash && kind == "frame") {
            hashes.push_back(hash);
        }
    }
    return hashes;
}

// A refresh that stalled: the host was so slow to hand a picture on that it
// came more than a refresh after its display end, where a slowed program may
// also have missed a frame, as a slow PC would. Empty when every presented
// picture came within a refresh of the others' pace.
std::string StallIn(const std::string& trace) {
    constexpr double Refresh = 1 / 70.086;
    std::vector<std::pair<double, long>> frames;  // when shown, which refresh
    std::istringstream lines(trace);
    std::string kind, hash;
    double time = 0;
    long number = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        if (words >> time >> kind >> number >> hash && kind == "frame") {
            frames.emplace_back(time, number);
        }
    }
    // The first waits for the window to come up, not for the host's pace.
    if (!frames.empty()) {
        frames.erase(frames.begin());
    }
    if (frames.empty()) {
        return {};
    }
    double earliest = frames.front().first - frames.front().second * Refresh;
    for (const auto& [shown, refresh] : frames) {
        earliest = std::min(earliest, shown - refresh * Refresh);
    }
    for (const auto& [shown, refresh] : frames) {
        const double late = shown - refresh * Refresh - earliest;
        if (late > Refresh) {
            return "refresh " + std::to_string(refresh) + " was shown " + std::to_string(late * 1000) +
                   " ms behind the others' pace";
        }
    }
    return {};
}

std::string HashText(std::uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// The pictures the model completes for Space held, let go, then Esc, on the
// virtual clock: from the opening picture to the restored scene, what the
// window must show, each once, in this order. (How start-up looks before
// the opening, and the refresh in which the mode set comes, depend on the
// clock: on the real one start-up is over within the first two refreshes.)

std::vector<std::string> ExpectedAnimation() {
    BoundMachine bound;
    constexpr Nanoseconds Esc = 1'600'000'000;
    bound.machine.ScheduleKey(500'000'000, PcKey::Space, true);
    bound.machine.ScheduleKey(1'200'000'000, PcKey::Space, false);
    bound.machine.ScheduleKey(Esc, PcKey::Esc, true);
    bound.machine.Run(PortraitMain);
    std::vector<std::string> hashes;
    for (const RecordedFrame& frame : bound.host.frames) {
        if (frame.time < 400'000'000) {
            hashes.clear();  // not yet the opening picture
        }
        if (frame.time < Esc) {
            hashes.push_back(HashText(frame.hash));
        }
    }
    return hashes;
}

TEST_F(WindowLoopOnDummyVideo, ShowsEveryDistinctPictureInOrderAndEndsWithTheProgram) {
    const std::string path = TestFolder("window-loop") + "/trace";
    Session session(ClockKind::Real, FramePolicy::EveryPicture, path);
    WindowLoop loop(window_, session.Pc());
    std::thread keys([this] {
        std::this_thread::sleep_for(500ms);
        Push(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
        std::this_thread::sleep_for(700ms);
        Push(SDL_KEYUP, SDL_SCANCODE_SPACE);
        std::this_thread::sleep_for(400ms);
        Push(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    });
    testing::internal::CaptureStderr();
    EXPECT_EQ(session.Run(loop, PortraitMain), 0);
    keys.join();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "no picture dropped, the trace written";
    if (SanitizedBuild) {
        // The copies may be so slow that the beam overtakes them and the
        // frames tear, as they would on a slow PC.
        GTEST_SKIP() << "the pictures depend on the copy's speed";
    }
    // On a busy machine the host may run the model late, as a slow PC runs
    // the program; the exact pictures are asked only of a run without that.
    if (const std::string stall = StallIn(ReadFile(path)); !stall.empty()) {
        GTEST_SKIP() << "the pictures depend on the host's pace: " << stall;
    }
    const std::vector<std::string> expected = ExpectedAnimation();
    std::vector<std::string> shown = PresentedHashes(ReadFile(path));
    const auto opening = std::find(shown.begin(), shown.end(), expected.front());
    EXPECT_LE(opening - shown.begin(), 2) << "start-up is over within two refreshes";
    shown.erase(shown.begin(), opening);
    ASSERT_GE(shown.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(expected.size())),
              expected);
    // Then the refresh of the mode set and the text screen, which the window
    // may close before showing: it ends with the program.
    EXPECT_LE(shown.size(), expected.size() + 2);
}

// Fails the test, from a thread of its own, if `returned` is not set soon:
// a loop that waits for a wake that never comes would never return.
class ReturnGuard {
public:
    explicit ReturnGuard(const char* what)
        : thread_([this, what] {
              for (int i = 0; i < 200 && !returned_.load(); ++i) {
                  std::this_thread::sleep_for(50ms);
              }
              if (!returned_.load()) {
                  std::fprintf(stderr, "%s\n", what);
                  std::abort();
              }
          }) {}
    ~ReturnGuard() {
        returned_.store(true);
        thread_.join();
    }

private:
    std::atomic<bool> returned_{false};
    std::thread thread_;
};

// A picture may be waiting before the loop first looks: it may be shown at
// once, with no event needed to wake the loop.
TEST_F(WindowLoopOnDummyVideo, ShowsAPictureThatWaitedForTheLoopToStart) {
    MachineHost quiet;
    Machine machine(ClockKind::Real, quiet);
    WindowLoop loop(window_, machine);
    EXPECT_TRUE(loop.MayPresent()) << "the first picture waits for nothing";
    const ReturnGuard guard("the window waited for an event with a picture to show");
    loop.ReadInput(true);
}

// A mode set changes the picture's size; the window shows the new picture
// whole, over the same rectangle.
TEST_F(WindowLoopOnDummyVideo, ShowsAPictureWholeWhenTheModeChangesItsSize) {
    // The one window the fixture opened; SDL numbers windows on from 1.
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; window == nullptr && id < 1000; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    ASSERT_NE(renderer, nullptr);
    window_.Show(Picture{});
    // Text mode's 720 x 400: its right half white.
    Picture text;
    SetPictureSize(text, 720, 400);
    for (int y = 0; y < 400; ++y) {
        for (int x = 360; x < 720; ++x) {
            std::memset(&text.rgb[static_cast<std::size_t>(3 * (y * 720 + x))], 255, 3);
        }
    }
    window_.Show(text);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    auto whiteAt = [&](int x, int y) {
        Uint8 rgba[4] = {};
        const SDL_Rect one{x, y, 1, 1};
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, rgba, 4);
        return rgba[0] == 255 && rgba[1] == 255 && rgba[2] == 255;
    };
    EXPECT_FALSE(whiteAt(width / 2 - width / 8, height / 2));
    EXPECT_TRUE(whiteAt(width / 2 + width / 8, height / 2));
    EXPECT_FALSE(whiteAt(width / 2 - width / 8, height / 4));
    EXPECT_TRUE(whiteAt(width / 2 + width / 8, height * 3 / 4));
}

// The window, counting what it presented, for a test to wait on.
class CountingWindowLoop final : public SessionHost {
public:
    CountingWindowLoop(PictureWindow& window, Machine& machine) : loop_(window, machine) {}
    void ReadInput(bool pictureWaiting) override { loop_.ReadInput(pictureWaiting); }
    bool MayPresent() override { return loop_.MayPresent(); }
    void Present(std::int64_t number, const Picture& picture) override {
        loop_.Present(number, picture);
        presented_.fetch_add(1);
    }
    void Wake() override { loop_.Wake(); }
    int Presented() const { return presented_.load(); }

private:
    WindowLoop loop_;
    std::atomic<int> presented_{0};
};

// When the program ends, its wake may find SDL's queue full; the loop must
// still see the end, after taking the events that filled it.
TEST_F(WindowLoopOnDummyVideo, EndsEvenWhenTheQueueWasTooFullForTheWake) {
    Session session(ClockKind::Real, FramePolicy::EveryPicture, "");
    CountingWindowLoop loop(window_, session.Pc());
    std::thread ender([&] {
        while (loop.Presented() == 0) {
            std::this_thread::yield();
        }
        // As many as SDL's queue holds, unless the loop takes them as fast.
        SDL_Event filler{};
        filler.type = frameEvent_;
        for (int i = 0; i < 65536 && SDL_PushEvent(&filler) > 0; ++i) {
        }
        session.Pc().PressKeyNow(PcKey::Esc);
    });
    {
        const ReturnGuard guard("the window's loop did not end with the program");
        EXPECT_EQ(session.Run(loop, PortraitMain), 0);
    }
    ender.join();
}

}  // namespace
