// The terminal front end: the program on the real clock, its picture drawn
// in half-block cells on the controlling terminal, keys from the terminal.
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
#include "platform/headless/trace_writer.h"
#include "platform/pc/machine.h"
#include "platform/terminal/cell_screen.h"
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

// The latest picture, from the program's thread to this one.
class FrameMailbox final : public MachineHost {
public:
    FrameMailbox(const WakePipe& wake, TraceWriter& trace) : wake_(wake), trace_(trace) {}

    void OnFrame(const PresentedFrame& frame) override {
        trace_.Frame(frame);
        {
            std::lock_guard<std::mutex> guard(mutex_);
            *latest_ = frame.picture;
            fresh_ = true;
        }
        wake_.Notify();
    }

    void OnKeyEvent(const KeyEventRecord& record) override { trace_.Key(record); }

    // Copies the picture out if a new one came since the last call.
    bool TakeFresh(Picture& picture) {
        std::lock_guard<std::mutex> guard(mutex_);
        if (!fresh_) {
            return false;
        }
        picture = *latest_;
        fresh_ = false;
        return true;
    }

private:
    const WakePipe& wake_;
    TraceWriter& trace_;
    std::mutex mutex_;
    std::unique_ptr<Picture> latest_ = std::make_unique<Picture>();
    bool fresh_ = false;
};

// What the signal handlers reach; the loop acts on the flags.
const WakePipe* wakeTarget = nullptr;
std::atomic<int> endingSignal{0};
std::atomic<bool> resized{false};
std::atomic<bool> interrupted{false};

extern "C" void OnTerminalInterrupt(int) {
    interrupted.store(true);
    if (wakeTarget != nullptr) {
        wakeTarget->Notify();
    }
}

extern "C" void OnTerminalEndingSignal(int signal) {
    endingSignal.store(signal);
    if (wakeTarget != nullptr) {
        wakeTarget->Notify();
    }
}

extern "C" void OnTerminalResize(int) {
    resized.store(true);
    if (wakeTarget != nullptr) {
        wakeTarget->Notify();
    }
}

constexpr int HandledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGWINCH};

void InstallSignalHandlers() {
    for (int signal : HandledSignals) {
        struct sigaction action{};
        action.sa_handler = signal == SIGINT     ? OnTerminalInterrupt
                            : signal == SIGWINCH ? OnTerminalResize
                                                 : OnTerminalEndingSignal;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

void RemoveSignalHandlers() {
    for (int signal : HandledSignals) {
        std::signal(signal, SIG_DFL);
    }
}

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
    TerminalLoop(const CommandLine& options, TtySession& tty, Machine& machine, FrameMailbox& frames)
        : options_(options), tty_(tty), machine_(machine), frames_(frames),
          screen_(ColourDepthFromEnvironment(std::getenv("COLORTERM"))), size_(tty.Size()) {}

    void Start() {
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
            machine_.ReleaseKeyNow(*key);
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

    void Interrupt() {
        if (interrupted.exchange(false)) {
            machine_.SendBreakNow();
        }
    }

    void Redraw() {
        if (resized.exchange(false)) {
            const TerminalSize now = tty_.Size();
            if (!(now == size_)) {
                size_ = now;
                screen_.Forget();
                tooSmallShown_ = false;
                Draw();
            }
        }
        if (frames_.TakeFresh(*picture_)) {
            havePicture_ = true;
            Draw();
        }
    }

private:
    void Draw() {
        const CellLayout layout = FitPicture(size_, options_.aspect);
        if (!layout.Fits()) {
            if (!tooSmallShown_) {
                tty_.Write(screen_.TooSmall(size_));
                tooSmallShown_ = true;
            }
            return;
        }
        tooSmallShown_ = false;
        if (!havePicture_) {
            return;
        }
        const std::string bytes = screen_.Update(RenderHalfBlocks(*picture_, layout.columns, layout.rows), layout);
        if (!bytes.empty()) {
            tty_.Write(bytes);
        }
    }

    void Handle(const std::vector<TerminalInput>& inputs) {
        for (const TerminalInput& input : inputs) {
            switch (input.kind) {
                case TerminalInput::Kind::Break:
                    machine_.SendBreakNow();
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
            if (const std::optional<PcKey> key = releases_.ReleaseAll()) {
                machine_.ReleaseKeyNow(*key);
            }
        }
        exactKeys_ = exact;
    }

    void Key(const TerminalInput& input) {
        if (exactKeys_) {
            // The PC keyboard makes its own repeats; a terminal repeat only
            // stands for a press that went missing.
            if (input.event == KeyEventKind::Release) {
                machine_.ReleaseKeyNow(input.key);
            } else {
                machine_.PressKeyNow(input.key);
            }
            return;
        }
        // Without event types every report is a press or a repeat.
        if (input.event == KeyEventKind::Release) {
            return;
        }
        const SynthesizedRelease::Change change = releases_.Typed(input.key, Clock::now());
        if (change.release) {
            machine_.ReleaseKeyNow(*change.release);
        }
        if (change.press) {
            machine_.PressKeyNow(*change.press);
        }
    }

    const CommandLine& options_;
    TtySession& tty_;
    Machine& machine_;
    FrameMailbox& frames_;
    CellScreen screen_;
    TerminalSize size_;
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
    TraceWriter trace(options.traceFile);
    if (!trace.Ok()) {
        std::fprintf(stderr, "portrait: cannot create %s: %s\n", options.traceFile.c_str(), std::strerror(errno));
        return 1;
    }
    WakePipe wake;
    HeldOutput output;
    if (!wake.Ok() || !output.Ok()) {
        std::fprintf(stderr, "portrait: cannot create a pipe: %s\n", std::strerror(errno));
        return 1;
    }
    std::string error;
    std::unique_ptr<TtySession> tty = TtySession::Open(error);
    if (!tty) {
        std::fprintf(stderr, "portrait: %s\n", error.c_str());
        return 1;
    }
    FrameMailbox frames(wake, trace);
    Machine machine(ClockKind::Real, frames);
    machine.SetStandardOutput(output.WriteFd());
    wakeTarget = &wake;
    endingSignal.store(0);
    interrupted.store(false);
    InstallSignalHandlers();

    TerminalLoop loop(options, *tty, machine, frames);
    loop.Start();
    RunOutcome outcome{};
    std::atomic<bool> ended{false};
    std::thread program([&] {
        outcome = machine.Run(PortraitMain);
        ended.store(true);
        wake.Notify();
    });

    bool stopping = false;
    int pollError = 0;
    while (!ended.load()) {
        pollfd watched[3] = {{tty->Fd(), POLLIN, 0}, {wake.ReadFd(), POLLIN, 0}, {output.ReadFd(), POLLIN, 0}};
        // Once stopping, the terminal is no longer read (it may have hung up).
        const nfds_t count = stopping ? 0 : 1;
        const int ready = ::poll(watched + 1 - count, 2 + count, loop.Timeout());
        if (ready < 0 && errno != EINTR && pollError == 0) {
            pollError = errno;
            stopping = true;
            machine.Stop();
        }
        if (!stopping && (watched[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !loop.ReadInput()) {
            endingSignal.store(SIGHUP);
        }
        if ((watched[1].revents & POLLIN) != 0) {
            wake.Drain();
        }
        if ((watched[2].revents & POLLIN) != 0) {
            output.Collect();
        }
        if (!stopping && endingSignal.load() != 0) {
            stopping = true;
            machine.Stop();
        }
        if (!stopping) {
            loop.Interrupt();
            loop.Expire();
            loop.Redraw();
        }
    }
    program.join();
    RemoveSignalHandlers();
    wakeTarget = nullptr;
    // The terminal first, so the banner lands on the normal screen.
    tty.reset();
    output.Forward();
    if (pollError != 0) {
        std::fprintf(stderr, "portrait: cannot wait for the terminal: %s\n", std::strerror(pollError));
        return 1;
    }
    if (outcome.ending == RunOutcome::Ending::Stopped) {
        return 128 + endingSignal.load();
    }
    return outcome.status;
}
