/*
 * Drives a private tmux server by building shell command lines. A public call becomes tmux
 * arguments, Tmux adds the socket and the empty configuration, and Run hands the line to sh and
 * collects what it prints. The calls meet at one session named test, whose socket lies in folder_,
 * so the constructor makes that folder before its first command.
 */
#include "tmux_pane.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

// Single quotes for sh: every character stays literal.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        // A quote cannot be escaped inside single quotes, so the string is closed, an escaped
        // quote added and the string reopened: a'b becomes 'a'\''b'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

std::string Run(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    std::array<char, 4096> buffer;
    std::size_t got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        output.append(buffer.data(), got);
    }
    ::pclose(pipe);
    return output;
}

}  // namespace

bool TmuxInstalled() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

TmuxPane::TmuxPane(int columns, int rows, const std::vector<std::string>& environment)
    : folder_((std::filesystem::temp_directory_path() / ("portrait-tmux-" + std::to_string(::getpid()))).string()) {
    std::filesystem::create_directories(folder_);
    std::string arguments = "new-session -d -s test -x " + std::to_string(columns) + " -y " + std::to_string(rows);
    for (const std::string& variable : environment) {
        arguments += " -e " + Quote(variable);
    }
    // A plain shell with a fixed prompt, whatever the user's setup.
    arguments += " " + Quote("env PS1='$ ' ENV= sh");
    Tmux(arguments);
    // Error text arrives in the same output, so only the exact name and its newline count as a
    // running session.
    started_ = Query("#{session_name}") == "test\n";
}

TmuxPane::~TmuxPane() {
    // The command reaches the server through the socket, so it must come before the folder goes.
    Tmux("kill-server");
    std::filesystem::remove_all(folder_);
}

std::string TmuxPane::Tmux(const std::string& arguments) const {
    return Run("tmux -S " + Quote(folder_ + "/socket") + " -f /dev/null " + arguments + " 2>&1");
}

void TmuxPane::SendKeys(const std::string& keys, bool literal) const {
    Tmux(std::string("send-keys -t test ") + (literal ? "-l " : "") + Quote(keys));
}

std::string TmuxPane::Capture(bool colours) const {
    return Tmux(std::string("capture-pane -p -t test") + (colours ? " -e" : ""));
}

std::string TmuxPane::Query(const std::string& format) const {
    return Tmux("display-message -p -t test " + Quote(format));
}

void TmuxPane::Resize(int columns, int rows) const {
    Tmux("resize-window -t test -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}
