/*
 * Waits until a running program has shown a known picture, recognised by its hash. The hash to
 * look for comes from a headless run, made on the first request and kept for the rest of the
 * process. The wait rereads the live program's whole trace file at each turn and compares its
 * frame hashes with that one. Between looks it lets the terminal idle, which keeps the program's
 * output flowing.
 */
#include "opening_picture.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <vector>

#include "pty_terminal.h"
#include "run_portrait.h"

namespace {

// The hashes on the trace's frame lines, in order.
std::vector<std::string> FrameHashes(const std::string& trace) {
    std::vector<std::string> hashes;
    std::istringstream lines(trace);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string time, kind, number, hash;
        // A last line caught half written gives too few words or a shortened hash, which matches
        // nothing; the next reading sees it whole.
        if (words >> time >> kind >> number >> hash && kind == "frame") {
            hashes.push_back(hash);
        }
    }
    return hashes;
}

}  // namespace

const std::string& OpeningPictureHash() {
    // The initialiser runs once, so a failed run's empty string is kept too, and later waits
    // return false at once.
    static const std::string hash = [] {
        const std::string folder = TestFolder("opening-picture");
        const PortraitRun run = RunHeadless("", {"--trace", folder + "/trace", "--until", "1"});
        const std::vector<std::string> hashes = FrameHashes(ReadFile(folder + "/trace"));
        std::filesystem::remove_all(folder);
        return run.timedOut || hashes.empty() ? std::string() : hashes.back();
    }();
    return hash;
}

bool WaitForTheOpeningPicture(PtyTerminal& terminal, const std::string& trace, std::chrono::milliseconds limit) {
    const std::string& hash = OpeningPictureHash();
    if (hash.empty()) {
        return false;
    }
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const std::vector<std::string> shown = FrameHashes(ReadFile(trace));
        if (std::find(shown.begin(), shown.end(), hash) != shown.end()) {
            return true;
        }
        // Tested after the look at the trace, so even a limit of zero looks once.
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        // The trace is written beside the drawing: read the drawing meanwhile.
        terminal.Idle(std::chrono::milliseconds(5));
    }
}
