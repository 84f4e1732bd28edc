// What the terminal sends us, decoded into PC keys. Two forms arrive: the
// legacy one (characters, control bytes and the xterm/VT escape sequences
// for special keys; a press only, repeats look like presses, releases are
// never sent) and the progressive keyboard protocol (CSI code ; modifiers :
// event u and the legacy forms with the same suffix; presses, repeats and
// releases, every key including modifiers). Also the terminal's answers to
// the protocol query and to the device attributes request. Text pasted with
// bracketed paste on (between CSI 200 ~ and CSI 201 ~) was never typed on a
// keyboard, so it is dropped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/pc_keys.h"

enum class KeyEventKind : std::uint8_t { Press, Repeat, Release };

struct TerminalInput {
    enum class Kind : std::uint8_t {
        Key,
        Break,                // Ctrl+C
        Suspend,              // Ctrl+Z: the terminal's stop, never the PC's key
        KeyboardFlags,        // answer to CSI ? u: the protocol is there
        DeviceAttributes,     // answer to CSI c: every terminal sends one
    };
    Kind kind = Kind::Key;
    PcKey key = PcKey::Esc;
    KeyEventKind event = KeyEventKind::Press;
    unsigned flags = 0;  // KeyboardFlags: the flags in effect
    friend bool operator==(const TerminalInput&, const TerminalInput&) = default;
};

class TerminalInputDecoder {
public:
    // Decodes every complete sequence in what has arrived so far. An
    // incomplete one at the end waits for the next bytes, or for Flush().
    std::vector<TerminalInput> Feed(std::string_view bytes);
    // Nothing more came soon enough: a lone ESC was the Esc key; any other
    // unfinished sequence is dropped. A paste goes on until its end marker,
    // however long the silence inside it.
    std::vector<TerminalInput> Flush();
    // Whether Flush() would make something of what is held.
    bool Waiting() const { return !pasting_ && !pending_.empty(); }

private:
    void Decode(std::vector<TerminalInput>& out);

    std::string pending_;
    bool pasting_ = false;
};
