// The terminal front end: the program on the real clock, its picture drawn
// on the controlling terminal (kitty graphics, sixels or character cells,
// as the terminal can show), keys from the terminal.
// The program runs on its own thread; this one owns the terminal.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/front_ends.h"
#include "platform/kit/exit_status.h"
#include "platform/kit/frame_sink.h"
#include "platform/kit/held_keys.h"
#include "platform/kit/program_runner.h"
#include "platform/kit/signal_watch.h"
#include "platform/kit/trace.h"
#include "platform/pc/machine.h"
#include "platform/terminal/capability_probe.h"
#include "platform/terminal/graphics_screen.h"
#include "platform/terminal/kitty_image.h"
#include "platform/terminal/symbol_screen.h"
#include "platform/terminal/synthesized_release.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/tty_session.h"
#include "platform/terminal/wake_pipe.h"
#include "presentation/lifecycle.h"

namespace {

using Clock = std::chrono::steady_clock;

// Progressive keyboard flags: disambiguate escape codes (1), report event
// types (2), report all keys as escape codes (8), so Space has a release.
constexpr unsigned ReportEventTypes = 2;
constexpr unsigned KeyboardFlags = 1 | ReportEventTypes | 8;
constexpr char KeyboardFlagsQuery[] = "\x1B[?u";
// Ask whether the terminal has the protocol; the device attributes request
// after it is answered by every terminal, so no answer waits forever.
constexpr char KeyboardQuery[] = "\x1B[?u\x1B[c";
// A terminal sends an escape sequence in one piece; an ESC with nothing
// after it this long is the Esc key.
constexpr std::chrono::milliseconds LoneEscapeWait{30};
// How long the terminal may take to say what it can show.
constexpr std::chrono::milliseconds ProbeLimit{300};

// What the signal watch asks of the loop, which owns the terminal: each is
// a flag, and a wake of the loop's poll.
struct SignalRequests {
    const WakePipe& wake;
    std::atomic<bool> interrupt{false};
    std::atomic<bool> end{false};
    std::atomic<bool> suspend{false};
    std::atomic<bool> resume{false};
    std::atomic<bool> resize{false};

    auto Setter(std::atomic<bool>& flag) {
        return [this, &flag] {
            flag.store(true);
            wake.Notify();
        };
    }
    SignalHandlers Handlers() {
        return {.interrupt = Setter(interrupt),
                .end = [set = Setter(end)](int) { set(); },
                .suspend = Setter(suspend),
                .resume = Setter(resume),
                .resize = Setter(resize)};
    }
};

// Everything the program writes to standard output, held until the terminal
// is back on its normal screen.
class HeldOutput {
public:
    HeldOutput() {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) == 0) {
            readEnd_ = ends[0];
            writeEnd_ = ends[1];
            ::fcntl(readEnd_, F_SETFL, O_NONBLOCK);
        }
    }
    ~HeldOutput() {
        if (readEnd_ >= 0) {
            ::close(readEnd_);
            ::close(writeEnd_);
        }
    }
    HeldOutput(const HeldOutput&) = delete;
    HeldOutput& operator=(const HeldOutput&) = delete;

    bool Ok() const { return readEnd_ >= 0; }
    int ReadFd() const { return readEnd_; }
    int WriteFd() const { return writeEnd_; }

    void Collect() {
        char buffer[512];
        ssize_t got;
        while ((got = ::read(readEnd_, buffer, sizeof buffer)) > 0) {
            held_.append(buffer, static_cast<std::size_t>(got));
        }
    }

    // To our own standard output, failing quietly as the program's write
    // would have.
    void Forward() {
        Collect();
        DosProcess standardOutput;
        std::size_t done = 0;
        while (done < held_.size()) {
            const auto part = static_cast<std::uint16_t>(std::min<std::size_t>(held_.size() - done, 0xFFFF));
            WriteHandle1(standardOutput, held_.data() + done, part);
            done += part;
        }
        held_.clear();
    }

private:
    int readEnd_ = -1;
    int writeEnd_ = -1;
    std::string held_;
};

class TerminalLoop {
public:
    TerminalLoop(const CommandLine& options, TtySession& tty, Machine& machine, FrameQueue& frames,
                 Trace& trace, const TerminalCapabilities& capabilities)
        : options_(options), tty_(tty), machine_(machine), frames_(frames), trace_(trace), keys_(machine),
          mode_(ChoosePixelMode(options.pixels, capabilities)),
          colours_(ChooseCellColours(options.colours, capabilities)),
          symbols_(colours_.depth, colours_.palette, options.dither),
          graphics_(mode_), size_(tty.Size()), cellPixels_(tty.CellSize()) {}

    void Start() {
        if (colours_.palette) {
            tty_.ResetPaletteOnRestore();
        }
        tty_.Write(KeyboardQuery);
        Draw();
    }

    // Reads the terminal's bytes; false when it has hung up.
    bool ReadInput() {
        char buffer[256];
        const ssize_t got = ::read(tty_.Fd(), buffer, sizeof buffer);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
            return true;
        }
        if (got <= 0) {
            return false;
        }
        Handle(decoder_.Feed({buffer, static_cast<std::size_t>(got)}));
        escapeDeadline_ = decoder_.Waiting() ? std::optional(Clock::now() + LoneEscapeWait) : std::nullopt;
        return true;
    }

    // Deadlines that have passed: a lone Esc, a synthesized release.
    void Expire() {
        const auto now = Clock::now();
        if (escapeDeadline_ && now >= *escapeDeadline_) {
            escapeDeadline_.reset();
            Handle(decoder_.Flush());
        }
        if (const std::optional<PcKey> key = releases_.Expire(now)) {
            keys_.Release(*key);
        }
    }

    // Milliseconds poll() may wait, -1 for no limit.
    int Timeout() const {
        std::optional<Clock::time_point> next = releases_.Deadline();
        if (escapeDeadline_ && (!next || *escapeDeadline_ < *next)) {
            next = escapeDeadline_;
        }
        if (!next) {
            return -1;
        }
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now()).count();
        return static_cast<int>(std::clamp<long long>(wait, 0, 60'000));
    }

    // Stopped (SIGTSTP): the terminal goes back to the shell as it was, and
    // no key stays down in the PC keyboard while nobody can let it go.
    void Suspend() {
        ReleaseAllKeys();
        TtySession::Restore();
        StopProcess();
    }

    // Carrying on (SIGCONT): whatever the shell drew meanwhile is replaced.
    void Resume() {
        tty_.Retake();
        DrawAgain();
    }

    void Resized() {
        const TerminalSize now = tty_.Size();
        const CellPixels cell = tty_.CellSize();
        if (!(now == size_) || !(cell == cellPixels_)) {
            size_ = now;
            cellPixels_ = cell;
            DrawAgain();
        }
    }

    void DrawNewFrame() {
        if (std::optional<QueuedFrame> frame = frames_.Take()) {
            *picture_ = *frame->picture;
            havePicture_ = true;
            Draw();
            trace_.Frame(frame->number, machine_.RealNow(), frame->hash);
        }
    }

private:
    void DrawAgain() {
        symbols_.Forget();
        graphics_.Forget();
        tooSmallShown_ = false;
        Draw();
    }

    void Draw() {
        // The graphics modes need the cell's size in pixels and room for the
        // picture at scale 1; without them, character cells.
        const PixelLayout pixels =
            mode_ == PixelMode::Symbols
                ? PixelLayout{}
                : FitPixels(size_, cellPixels_, options_.aspect, {picture_->width, picture_->height},
                            options_.integerScale);
        if (pixels.Fits() != drawingPixels_) {
            drawingPixels_ = pixels.Fits();
            symbols_.Forget();
            graphics_.Forget();
            if (!drawingPixels_ && mode_ == PixelMode::KittyGraphics) {
                tty_.Write(KittyDeleteAll());
            }
        }
        if (drawingPixels_) {
            tooSmallShown_ = false;
            if (havePicture_) {
                tty_.Write(graphics_.Update(*picture_, pixels));
            }
            return;
        }
        const CellLayout layout = FitPicture(size_, options_.aspect);
        if (!layout.Fits()) {
            if (!tooSmallShown_) {
                tty_.Write(symbols_.TooSmall(size_));
                tooSmallShown_ = true;
            }
            return;
        }
        tooSmallShown_ = false;
        if (havePicture_) {
            tty_.Write(symbols_.Update(*picture_, layout));
        }
    }

    void ReleaseAllKeys() {
        releases_.ReleaseAll();
        keys_.ReleaseAll();
    }

    void Handle(const std::vector<TerminalInput>& inputs) {
        for (const TerminalInput& input : inputs) {
            switch (input.kind) {
                case TerminalInput::Kind::Break:
                    machine_.SendBreakNow();
                    break;
                case TerminalInput::Kind::Suspend:
                    Suspend();
                    break;
                case TerminalInput::Kind::KeyboardFlags:
                    KeyboardProtocol(input.flags);
                    break;
                case TerminalInput::Kind::DeviceAttributes:
                    break;
                case TerminalInput::Kind::Key:
                    Key(input);
                    break;
            }
        }
    }

    // The first answer says the protocol is there: push our flags and ask
    // again. The second says which flags took; only with event types do
    // releases come.
    void KeyboardProtocol(unsigned flags) {
        if (!flagsPushed_) {
            tty_.PushKeyboardFlags(KeyboardFlags);
            tty_.Write(KeyboardFlagsQuery);
            flagsPushed_ = true;
            return;
        }
        const bool exact = (flags & ReportEventTypes) != 0;
        if (exact && !exactKeys_) {
            ReleaseAllKeys();
        }
        exactKeys_ = exact;
    }

    void Key(const TerminalInput& input) {
        if (exactKeys_) {
            // The PC keyboard makes its own repeats; a terminal repeat only
            // stands for a press that went missing.
            if (input.event == KeyEventKind::Release) {
                keys_.Release(input.key);
            } else {
                keys_.Press(input.key);
            }
            return;
        }
        // Without event types every report is a press or a repeat.
        if (input.event == KeyEventKind::Release) {
            return;
        }
        const SynthesizedRelease::Change change = releases_.Typed(input.key, Clock::now());
        if (change.release) {
            keys_.Release(*change.release);
        }
        if (change.press) {
            keys_.Press(*change.press);
        }
    }

    const CommandLine& options_;
    TtySession& tty_;
    Machine& machine_;
    FrameQueue& frames_;
    Trace& trace_;
    HeldKeys keys_;
    PixelMode mode_;
    CellColours colours_;
    SymbolScreen symbols_;
    GraphicsScreen graphics_;
    bool drawingPixels_ = false;
    TerminalSize size_;
    CellPixels cellPixels_;
    TerminalInputDecoder decoder_;
    SynthesizedRelease releases_;
    std::optional<Clock::time_point> escapeDeadline_;
    bool flagsPushed_ = false;
    bool exactKeys_ = false;
    bool tooSmallShown_ = false;
    bool havePicture_ = false;
    std::unique_ptr<Picture> picture_ = std::make_unique<Picture>();
};

}  // namespace

bool TerminalAvailable() {
    if (::isatty(STDOUT_FILENO) != 0) {
        return true;
    }
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

int RunTerminal(const CommandLine& options) {
    Trace trace(options.traceFile);
    if (!trace.Error().empty()) {
        std::fprintf(stderr, "portrait: %s\n", trace.Error().c_str());
        return PlatformErrorStatus;
    }
    WakePipe wake;
    HeldOutput output;
    if (!wake.Ok() || !output.Ok()) {
        std::fprintf(stderr, "portrait: cannot create a pipe: %s\n", std::strerror(errno));
        return PlatformErrorStatus;
    }
    SignalRequests requests{wake};
    // Watching before the terminal is taken: a signal at any moment after
    // that finds someone to give it back.
    std::optional<SignalWatch> signals(std::in_place, requests.Handlers());
    std::string error;
    std::unique_ptr<TtySession> tty = TtySession::Open(error);
    if (!tty) {
        std::fprintf(stderr, "portrait: %s\n", error.c_str());
        return PlatformErrorStatus;
    }
    FrameSink sink(FramePolicy::LatestPicture, [&trace](const KeyEventRecord& key) { trace.Key(key); }, [&wake] { wake.Notify(); });
    Machine machine(ClockKind::Real, sink);
    machine.SetStandardOutput(output.WriteFd());

    const TerminalCapabilities capabilities =
        ProbeTerminal(*tty, CapabilitiesFromEnvironment(environ), ProbeLimit);
    // Said once the terminal is back on its normal screen, where it stays.
    const std::string refusal = PixelModeRefusal(options.pixels, capabilities);
    TerminalLoop loop(options, *tty, machine, sink.Frames(), trace, capabilities);
    loop.Start();
    RunOutcome outcome{};
    int endingSignal = 0;
    int pollError = 0;
    {
        ProgramRunner program(machine, PortraitMain, [&wake] { wake.Notify(); });
        bool stopping = false;
        auto stop = [&](int signal) {
            // The terminal first: the program may take a while to notice.
            TtySession::Restore();
            endingSignal = signal;
            stopping = true;
            machine.Stop();
        };
        while (!program.Ended()) {
            pollfd watched[3] = {{wake.ReadFd(), POLLIN, 0}, {output.ReadFd(), POLLIN, 0}, {tty->Fd(), POLLIN, 0}};
            // Once stopping, the terminal is no longer read (it may have hung up).
            const int ready = ::poll(watched, stopping ? 2 : 3, loop.Timeout());
            if (ready < 0 && errno != EINTR && pollError == 0) {
                pollError = errno;
                stop(0);
            }
            if ((watched[0].revents & POLLIN) != 0) {
                wake.Drain();
            }
            if ((watched[1].revents & POLLIN) != 0) {
                output.Collect();
            }
            if (!stopping && requests.end.load()) {
                stop(signals->EndingSignal());
            }
            if (!stopping && (watched[2].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !loop.ReadInput()) {
                stop(SIGHUP);
            }
            if (stopping) {
                continue;
            }
            if (requests.interrupt.exchange(false)) {
                machine.SendBreakNow();
            }
            if (requests.suspend.exchange(false)) {
                loop.Suspend();
            }
            if (requests.resume.exchange(false)) {
                loop.Resume();
            }
            if (requests.resize.exchange(false)) {
                loop.Resized();
            }
            loop.Expire();
            loop.DrawNewFrame();
        }
        outcome = program.Wait();
    }
    // The terminal first, so the banner lands on the normal screen; signals
    // are still held, so none can come between.
    tty.reset();
    signals.reset();
    if (!refusal.empty()) {
        std::fprintf(stderr, "portrait: %s\n", refusal.c_str());
    }
    output.Forward();
    const std::string traceError = trace.Finish();
    if (endingSignal == 0 && pollError == 0 && !traceError.empty()) {
        std::fprintf(stderr, "portrait: %s\n", traceError.c_str());
        return PlatformErrorStatus;
    }
    if (pollError != 0) {
        std::fprintf(stderr, "portrait: cannot wait for the terminal: %s\n", std::strerror(pollError));
        return PlatformErrorStatus;
    }
    return ExitStatusOf(outcome, endingSignal);
}
