// A pane of a tmux server of our own (a private socket in a folder of its
// own, removed after; no configuration), for running the portrait command
// in a terminal as a user would.
#pragma once

#include <string>
#include <vector>

class TmuxPane {
public:
    // A shell in a pane of `columns` x `rows`, with extra environment
    // variables (NAME=value).
    TmuxPane(int columns, int rows, const std::vector<std::string>& environment);
    ~TmuxPane();
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;

    bool Started() const { return started_; }
    // tmux send-keys: key names as tmux spells them (Space, Escape, C-c),
    // or literal text with `literal`.
    void SendKeys(const std::string& keys, bool literal = false) const;
    // capture-pane, with colours as SGR sequences when `colours`.
    std::string Capture(bool colours) const;
    // display-message -p FORMAT, e.g. #{alternate_on}.
    std::string Query(const std::string& format) const;
    void Resize(int columns, int rows) const;

private:
    std::string Tmux(const std::string& arguments) const;

    std::string folder_;  // holds the server's socket
    bool started_ = false;
};

// Whether the tmux program can be run.
bool TmuxInstalled();
