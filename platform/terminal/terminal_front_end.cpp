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
#include "platform/kit/held_keys.h"
#include "platform/kit/session.h"
#include "platform/pc/machine.h"
#include "platform/terminal/capability_probe.h"
#include "platform/terminal/chafa_library.h"
#include "platform/terminal/graphics_screen.h"
#include "platform/terminal/kitty_image.h"
#include "platform/terminal/symbol_screen.h"
#include "platform/terminal/synthesized_release.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/tty_session.h"
#include "platform/kit/wake_pipe.h"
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
// How long the terminal may take to say what it can show.
constexpr std::chrono::milliseconds ProbeLimit{300};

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

// The terminal as a session's host: it owns the terminal, draws the latest
// picture on it and reads its keys. Nothing in it waits for the terminal to
// read: a picture is drawn only once the last one has gone, and the poll
// watches for the room to send the rest.
class TerminalLoop final : public SessionHost {
public:
    TerminalLoop(const CommandLine& options, Session& session, std::unique_ptr<TtySession> tty,
                 const ProbedTerminal& probed, HeldOutput& output)
        : options_(options), session_(session), tty_(std::move(tty)), output_(output), machine_(session.Pc()),
          keys_(machine_), mode_(ChoosePixelMode(options.pixels, probed.capabilities)),
          colours_(ChooseCellColours(options.colours, probed.capabilities)),
          symbols_(colours_.depth, colours_.palette, options.dither), graphics_(mode_), size_(tty_->Size()),
          cellPixels_(tty_->CellSize()), refusal_(PixelModeRefusal(options.pixels, probed.capabilities)) {
        // Only for where it leaves the decoder: the rest of an answer the
        // probe stopped waiting for is still coming, and is no keys. What
        // was typed before the picture is not kept.
        decoder_.Feed(probed.read);
        WaitForTheDecoder();
        if (colours_.palette) {
            tty_->ResetPaletteOnRestore();
        }
        tty_->Write(KeyboardQuery);
        Draw();
    }

    bool Ok() const { return wake_.Ok(); }

    void ReadInput(bool pictureWaiting) override {
        pollfd watched[3] = {{wake_.ReadFd(), POLLIN, 0},
                             {output_.ReadFd(), POLLIN, 0},
                             // A terminal that hung up is read no more.
                             {hungUp_ ? -1 : tty_->Fd(),
                              static_cast<short>(POLLIN | (tty_->Pending() ? POLLOUT : 0)), 0}};
        const int ready = ::poll(watched, 3, pictureWaiting && MayPresent() ? 0 : Timeout());
        if (ready < 0 && errno != EINTR) {
            session_.Fail(PlatformErrorStatus, std::string("cannot wait for the terminal: ") + std::strerror(errno));
            return;
        }
        if ((watched[0].revents & POLLIN) != 0) {
            wake_.Drain();
        }
        if ((watched[1].revents & POLLIN) != 0) {
            output_.Collect();
        }
        if ((watched[2].revents & POLLOUT) != 0) {
            tty_->Flush();
        }
        if ((watched[2].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !ReadTerminal()) {
            hungUp_ = true;
            session_.EndAs(SIGHUP);
            return;
        }
        if (suspend_.exchange(false)) {
            StopHere();
        }
        if (resume_.exchange(false)) {
            CarryOn();
        }
        if (resize_.exchange(false)) {
            Remeasure();
        }
        Expire();
        if (drawOwed_) {
            Draw();
        }
    }

    bool MayPresent() override { return !tty_->Pending(); }

    void Present(std::int64_t, const Picture& picture) override {
        *picture_ = picture;
        havePicture_ = true;
        Draw();
    }

    void Wake() override { wake_.Notify(); }
    void Suspend() override { Request(suspend_); }
    void Resume() override { Request(resume_); }
    void Resized() override { Request(resize_); }

    // The terminal first, so the banner lands on the normal screen, and a
    // refused pixel mode is said there too, where it stays.
    void GiveBack() override {
        tty_.reset();
        if (!refusal_.empty()) {
            std::fprintf(stderr, "portrait: %s\n", refusal_.c_str());
        }
        output_.Forward();
    }

private:
    void Request(std::atomic<bool>& flag) {
        flag.store(true);
        wake_.Notify();
    }

    // Reads the terminal's bytes; false when it has hung up.
    bool ReadTerminal() {
        char buffer[256];
        const ssize_t got = ::read(tty_->Fd(), buffer, sizeof buffer);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
            return true;
        }
        if (got <= 0) {
            return false;
        }
        Handle(decoder_.Feed({buffer, static_cast<std::size_t>(got)}));
        WaitForTheDecoder();
        return true;
    }

    // Deadlines that have passed: a lone Esc, an unended paste, a synthesized release.
    void Expire() {
        const auto now = Clock::now();
        if (flushDeadline_ && now >= *flushDeadline_) {
            flushDeadline_.reset();
            Handle(decoder_.Flush());
        }
        if (const std::optional<PcKey> key = releases_.Expire(now)) {
            keys_.Release(*key);
        }
    }

    // Milliseconds poll() may wait, -1 for no limit.
    int Timeout() const {
        std::optional<Clock::time_point> next = releases_.Deadline();
        if (flushDeadline_ && (!next || *flushDeadline_ < *next)) {
            next = flushDeadline_;
        }
        if (!next) {
            return -1;
        }
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now()).count();
        return static_cast<int>(std::clamp<long long>(wait, 0, 60'000));
    }

    // Stopped (SIGTSTP): the terminal goes back to the shell as it was, and
    // no key stays down in the PC keyboard while nobody can let it go.
    void StopHere() {
        ReleaseAllKeys();
        TtySession::Restore();
        StopProcess();
    }

    // Carrying on (SIGCONT): whatever the shell drew meanwhile is replaced.
    void CarryOn() {
        tty_->Retake();
        DrawAgain();
    }

    void Remeasure() {
        const TerminalSize now = tty_->Size();
        const CellPixels cell = tty_->CellSize();
        if (!(now == size_) || !(cell == cellPixels_)) {
            size_ = now;
            cellPixels_ = cell;
            DrawAgain();
        }
    }

    // What the decoder holds is flushed after a silence of its patience.
    void WaitForTheDecoder() {
        const auto patience = decoder_.Patience();
        flushDeadline_ = patience ? std::optional(Clock::now() + *patience) : std::nullopt;
    }

    void DrawAgain() {
        symbols_.Forget();
        graphics_.Forget();
        tooSmallShown_ = false;
        Draw();
    }

    void Draw() {
        // A terminal still taking the last drawing gets the next once it has
        // taken it, so what waits for it is one drawing at most; one given
        // back (stopped, or carrying on but not yet taken again) is the
        // shell's, and gets it once it is ours again.
        if (tty_->Pending() || !TtySession::Taken()) {
            drawOwed_ = true;
            return;
        }
        drawOwed_ = false;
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
                tty_->Write(KittyDeleteAll());
            }
        }
        if (drawingPixels_) {
            tooSmallShown_ = false;
            if (havePicture_) {
                tty_->Write(graphics_.Update(*picture_, pixels));
            }
            return;
        }
        const CellLayout layout = FitPicture(size_, options_.aspect);
        if (!layout.Fits()) {
            if (!tooSmallShown_) {
                tty_->Write(symbols_.TooSmall(size_));
                tooSmallShown_ = true;
            }
            return;
        }
        tooSmallShown_ = false;
        if (havePicture_) {
            tty_->Write(symbols_.Update(*picture_, layout));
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
            tty_->PushKeyboardFlags(KeyboardFlags);
            tty_->Write(KeyboardFlagsQuery);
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
    Session& session_;
    std::unique_ptr<TtySession> tty_;
    HeldOutput& output_;
    Machine& machine_;
    WakePipe wake_;
    std::atomic<bool> suspend_{false};
    std::atomic<bool> resume_{false};
    std::atomic<bool> resize_{false};
    bool hungUp_ = false;
    bool drawOwed_ = false;
    HeldKeys keys_;
    PixelMode mode_;
    CellColours colours_;
    SymbolScreen symbols_;
    GraphicsScreen graphics_;
    bool drawingPixels_ = false;
    TerminalSize size_;
    CellPixels cellPixels_;
    std::string refusal_;  // of a --pixels mode the terminal cannot show
    TerminalInputDecoder decoder_;
    SynthesizedRelease releases_;
    std::optional<Clock::time_point> flushDeadline_;  // a lone Esc, an unended paste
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
    // Watching before the terminal is taken: a signal at any moment after
    // that finds someone to give it back.
    Session session(ClockKind::Real, FramePolicy::LatestPicture, options.traceFile);
    HeldOutput output;
    if (!output.Ok()) {
        return session.FailToStart(PlatformErrorStatus, std::string("cannot create a pipe: ") + std::strerror(errno));
    }
    // A stop while the terminal is taken but the loop not yet running waits
    // for the loop, which gives the terminal back before it stops.
    session.DeferStopsUntilRun();
    std::string error;
    // Before the terminal is taken, which there would be nothing to draw on.
    if (LoadChafa(error) == nullptr) {
        return session.FailToStart(PlatformErrorStatus, "cannot draw in the terminal: " + error);
    }
    std::unique_ptr<TtySession> tty = TtySession::Open(error);
    if (!tty) {
        return session.FailToStart(PlatformErrorStatus, error);
    }
    session.Pc().SetStandardOutput(output.WriteFd());
    const ProbedTerminal probed =
        ProbeTerminal(*tty, CapabilitiesFromEnvironment(environ), ProbeLimit, session.EndedFd());
    TerminalLoop loop(options, session, std::move(tty), probed, output);
    if (!loop.Ok()) {
        session.Fail(PlatformErrorStatus, std::string("cannot create a pipe: ") + std::strerror(errno));
    }
    return session.Run(loop, PortraitMain);
}
