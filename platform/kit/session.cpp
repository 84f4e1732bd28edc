/*
 * Runs the program on a thread of its own while the host's thread shows pictures and reads input,
 * and turns whatever ends the run first into the exit status. Program exits, signals and failures
 * all meet in Settle, which keeps the first ending and wakes the host. Run attaches the host,
 * starts the program and loops until its thread has ended; Finish then closes the trace, prints
 * messages and picks the status. endingMutex_ guards the ending, hostMutex_ the attached host and
 * a stop owed to it.
 */
#include "platform/kit/session.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/kit/exit_status.h"

// On the virtual clock pictures are presented at once and `policy` is not used. The exit listener
// settles the run as soon as the program exits, so a later signal no longer changes the result;
// the status it is given is ignored, as Finish takes it from the runner's outcome.
Session::Session(ClockKind clock, FramePolicy policy, std::string traceFile)
    : traceFile_(std::move(traceFile)),
      sink_(clock == ClockKind::Virtual
                ? FrameSink([this](const PresentedFrame& frame) { PresentAtOnce(frame); },
                            [this](const KeyEventRecord& record) { TraceKey(record); },
                            [this](std::uint8_t) { Settle({Ending::Kind::Program, 0, {}}); })
                : FrameSink(
                      policy, [this](const KeyEventRecord& record) { TraceKey(record); },
                      [this] { WakeHost(); },
                      [this](std::uint8_t) { Settle({Ending::Kind::Program, 0, {}}); })),
      machine_(clock, sink_),
      signals_({.interrupt =
                    [this] {
                        // Before the program runs there is nothing to break:
                        // the interrupt ends the run, as its default would.
                        if (started_.load()) {
                            machine_.SendBreakNow();
                        } else {
                            EndAs(SIGINT);
                        }
                    },
                .end = [this](int signal) { EndAs(signal); },
                .suspend =
                    [this] {
                        WithHost([](SessionHost& attached) { attached.Suspend(); },
                                 [this] {
                                     if (deferStops_) {
                                         // With no host to suspend yet, the stop is only noted;
                                         // Attach delivers it.
                                         stopOwed_ = true;
                                     } else {
                                         StopProcess();
                                     }
                                 });
                    },
                // A stop still owed is one a continue has made up for.
                .resume = [this] { WithHost([](SessionHost& attached) { attached.Resume(); }, [this] { stopOwed_ = false; }); },
                .resize = [this] { WithHost([](SessionHost& attached) { attached.Resized(); }, [] {}); }}) {
    if (!endedPipe_.Ok()) {
        Fail(PlatformErrorStatus, std::string("cannot create a pipe: ") + std::strerror(errno));
    }
}

Session::~Session() = default;

void Session::LimitTime(double seconds) {
    // Kept in seconds for the message in Finish; the machine gets nanoseconds, 2.5 becoming
    // 2500000000.
    timeLimit_ = seconds;
    machine_.SetTimeLimit(static_cast<Nanoseconds>(seconds * 1e9));
}

void Session::EndAs(int signal) {
    // Only the ending that counts stops the machine: a signal after the program's own exit changes
    // nothing.
    if (Settle({Ending::Kind::Signal, signal, {}})) {
        machine_.Stop();
    }
}

// Leaves stopping the machine to Run's loop, which watches stopWanted_: a host may call this from
// Present, inside the machine's lock.
void Session::Fail(int status, std::string message) { Settle({Ending::Kind::Failure, status, std::move(message)}); }

int Session::FailToStart(int status, std::string message) {
    Fail(status, std::move(message));
    return Finish();
}

bool Session::Settle(Ending ending) {
    {
        const std::lock_guard<std::mutex> guard(endingMutex_);
        if (ending_) {
            return false;
        }
        // After its own exit the program is left to finish by itself; each other ending asks Run
        // to stop it.
        stopWanted_.store(ending.kind != Ending::Kind::Program);
        ending_ = std::move(ending);
    }
    // The flag is set before the pipe and the host are notified, so whoever wakes sees it.
    // endingMutex_ is already released here, so it is not held while WakeHost takes hostMutex_.
    ended_.store(true);
    endedPipe_.Notify();
    WakeHost();
    return true;
}

template <typename Act, typename Otherwise>
void Session::WithHost(Act act, Otherwise otherwise) {
    // Held while the action runs, so the host cannot be detached halfway through. The action must
    // not come back to Settle, Fail or Attach, which would lock the same mutex again.
    const std::lock_guard<std::mutex> guard(hostMutex_);
    if (host_ != nullptr) {
        act(*host_);
    } else {
        otherwise();
    }
}

void Session::WakeHost() {
    WithHost([](SessionHost& attached) { attached.Wake(); }, [] {});
}

void Session::DeferStopsUntilRun() {
    const std::lock_guard<std::mutex> guard(hostMutex_);
    deferStops_ = true;
}

void Session::Attach(SessionHost* host) {
    const std::lock_guard<std::mutex> guard(hostMutex_);
    host_ = host;
    if (host_ != nullptr && stopOwed_) {
        stopOwed_ = false;
        host_->Suspend();
    }
}

void Session::TraceKey(const KeyEventRecord& record) {
    if (trace_) {
        trace_->Key(record);
    }
}

void Session::PresentAtOnce(const PresentedFrame& frame) {
    // Inside the machine's lock: the attached host cannot change meanwhile,
    // as Run attaches it before the program starts and detaches it after.
    host_->Present(frame.number, frame.picture);
    // Start creates the trace before the program, so it exists by the first picture. The time is
    // the model's own.
    trace_->Frame(frame.number, frame.time, frame.hash);
}

void Session::PresentWaiting(SessionHost& host) {
    FrameQueue& frames = sink_.Frames();
    // A picture the host may not show yet stays in the queue for a later pass.
    if (frames.Empty() || !host.MayPresent()) {
        return;
    }
    if (const std::optional<QueuedFrame> frame = frames.Take()) {
        host.Present(frame->number, *frame->picture);
        // Stamped after Present returns, with the real time of showing and not the time the model
        // completed the picture.
        trace_->Frame(frame->number, machine_.RealNow(), frame->hash);
    }
}

void Session::Start(void (*entry)()) {
    if (Ended() || program_) {
        return;
    }
    trace_.emplace(traceFile_);
    if (!trace_->Error().empty()) {
        Settle({Ending::Kind::Failure, PlatformErrorStatus, trace_->Error()});
        return;
    }
    // Set before the program's thread exists; from here on an interrupt is a break for the
    // program, no longer the end of the run.
    started_.store(true);
    program_.emplace(machine_, entry, [this] {
        // The time limit; after an exit or a stop, settled already.
        Settle({Ending::Kind::Program, 0, {}});
        // Needed besides Settle, which wakes nobody when the run was settled earlier: the host may
        // be waiting in ReadInput and must see that Ended() has turned true.
        WakeHost();
    });
}

int Session::Run(SessionHost& host, void (*entry)()) {
    // Attached first: on the virtual clock the first picture goes to it.
    Attach(&host);
    Start(entry);
    if (program_) {
        // Until the program's thread has ended: after its exit it still
        // shows the screen it left, and every other ending stops it.
        while (!program_->Ended()) {
            if (stopWanted_.load()) {
                machine_.Stop();
            }
            PresentWaiting(host);
            // Asked again because the program may have ended while a picture was drawn, and then
            // there is no input to wait for.
            if (!program_->Ended()) {
                host.ReadInput(!sink_.Frames().Empty());
            }
        }
        outcome_ = program_->Wait();
    }
    // Detached before the host gives back what it holds, so a late signal cannot suspend or resume
    // it afterwards.
    Attach(nullptr);
    host.GiveBack();
    return Finish();
}

int Session::Finish() {
    if (program_) {
        // A start-up that failed after Start: the program is stopped.
        if (!program_->Ended()) {
            machine_.Stop();
        }
        // The program's thread has to be over before the trace is closed and the dropped pictures
        // are counted, since it feeds both.
        outcome_ = program_->Wait();
        program_.reset();
    }
    const std::string traceError = trace_ ? trace_->Finish() : std::string();
    const std::uint64_t dropped = sink_.Frames().Dropped();
    if (dropped > 0) {
        std::fprintf(stderr, "portrait: the display fell behind; %llu pictures were never shown\n",
                     static_cast<unsigned long long>(dropped));
    }
    const Ending ending = [this] {
        const std::lock_guard<std::mutex> guard(endingMutex_);
        return ending_.value_or(Ending{Ending::Kind::Failure, PlatformErrorStatus, "the run ended unannounced"});
    }();
    switch (ending.kind) {
        case Ending::Kind::Signal:
            // SIGTERM, signal 15, gives 143.
            return 128 + ending.code;
        case Ending::Kind::Failure:
            std::fprintf(stderr, "portrait: %s\n", ending.message.c_str());
            return ending.code;
        case Ending::Kind::Program:
            break;
    }
    // A failed trace replaces the status of a run the program or the time limit ended; signals and
    // failures have returned above with their own.
    if (!traceError.empty()) {
        std::fprintf(stderr, "portrait: %s\n", traceError.c_str());
        return PlatformErrorStatus;
    }
    if (outcome_.ending == RunOutcome::Ending::TimeLimit) {
        std::fprintf(stderr,
                     "portrait: the program was still running at the --until limit of %g s "
                     "(virtual time); stopped it\n",
                     timeLimit_);
    }
    return ExitStatusOf(outcome_);
}
