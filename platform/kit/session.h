// One run of the program on a host, from start to end: the signal watch, the
// machine and the way its pictures reach the host, the trace, the program's
// thread, the exit status and the last messages. Each front end sets up its
// host, hands it to Run and returns what Run returns.
//
//   Session session(ClockKind::Real, FramePolicy::EveryPicture, options.traceFile);
//   session.Start(PortraitMain);  // optional: the model starts beside the host's set-up
//   ... the host's own start-up; on a failure: return session.FailToStart(1, why);
//   MyHost host(session.Pc());
//   return session.Run(host, PortraitMain);
//
// The exit status follows one rule: the first ending counts. The program's
// exit (its last words written), an ending signal, the time limit, a
// failure: whichever comes first decides it, and what comes later changes
// nothing. Only a record of the run that could not be written (the trace)
// turns the program's own status into a platform error.
//
// Signals are watched from construction on, so a signal during the start-up
// (while a key script is read, while the terminal is asked what it can show)
// ends the run at once: every wait of the start-up watches EndedFd().
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "platform/kit/frame_sink.h"
#include "platform/kit/program_runner.h"
#include "platform/kit/session_host.h"
#include "platform/kit/signal_watch.h"
#include "platform/kit/trace.h"
#include "platform/kit/wake_pipe.h"
#include "platform/pc/machine.h"

class Session {
public:
    // On the real clock pictures are queued under `policy` for the host's
    // thread; on the virtual clock each is presented at once (FrameSink). An
    // empty `traceFile` traces nothing.
    Session(ClockKind clock, FramePolicy policy, std::string traceFile);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The PC the program runs on, for the host's keys and its start-up
    // settings (key scripts, standard output).
    Machine& Pc() { return machine_; }
    // The virtual clock's --until: the run stops there, with status 3.
    void LimitTime(double seconds);
    // A stop (SIGTSTP) before Run stops the process as it is, unless the
    // start-up has taken something that a stopped process must give back
    // first (a terminal's modes): then it waits until Run hands it to the
    // host. Call before taking it.
    void DeferStopsUntilRun();

    // Ends the run as `signal` would: 128 + signal, no message (a terminal
    // that hung up ends it as SIGHUP).
    void EndAs(int signal);
    // Ends the run with `status` and one line on standard error, "portrait: "
    // and `message`. From any thread, a MachineHost callback too: the program
    // is stopped from the session's own thread.
    void Fail(int status, std::string message);
    // The same for a start-up that gives up before Run: the status to exit
    // with (the first ending's, which may be a signal's).
    int FailToStart(int status, std::string message);
    bool Ended() const { return ended_.load(); }
    // Readable from the first ending on.
    int EndedFd() const { return endedPipe_.ReadFd(); }

    // Starts `entry` before the host is set up, so that a slow set-up (a
    // window's) goes on beside the model's own start; the pictures wait in
    // the queue for Run. The real clock only: on the virtual clock each
    // picture goes to the host at once, so there must be one.
    void Start(void (*entry)());
    // Runs `entry` (unless Start did) with `host` until the program's thread
    // has ended, gives the host back and finishes: the trace written out,
    // the last messages, the exit status. A session that has ended already
    // starts nothing.
    int Run(SessionHost& host, void (*entry)());

private:
    struct Ending {
        enum class Kind : std::uint8_t { Program, Signal, Failure };
        Kind kind;
        int code;  // the signal, or the failure's status
        std::string message;
    };

    // The first ending counts: false for every later one.
    bool Settle(Ending ending);
    void PresentWaiting(SessionHost& host);
    void PresentAtOnce(const PresentedFrame& frame);
    void TraceKey(const KeyEventRecord& record);
    void Attach(SessionHost* host);
    void WakeHost();
    // `act` on the attached host, or `otherwise` in the start-up.
    template <typename Act, typename Otherwise>
    void WithHost(Act act, Otherwise otherwise);
    int Finish();

    const std::string traceFile_;
    std::optional<Trace> trace_;
    FrameSink sink_;
    Machine machine_;
    double timeLimit_ = 0;
    RunOutcome outcome_{};

    WakePipe endedPipe_;
    std::atomic<bool> ended_{false};
    std::atomic<bool> started_{false};
    std::atomic<bool> stopWanted_{false};  // an ending other than the program's own
    std::mutex endingMutex_;
    std::optional<Ending> ending_;  // guarded by endingMutex_

    std::mutex hostMutex_;
    SessionHost* host_ = nullptr;  // guarded by hostMutex_
    bool deferStops_ = false;      // guarded by hostMutex_
    bool stopOwed_ = false;        // guarded by hostMutex_

    // After all it ends, stopped and joined before any of it goes.
    std::optional<ProgramRunner> program_;

    // Last: it calls into everything above, from its construction on.
    SignalWatch signals_;
};
