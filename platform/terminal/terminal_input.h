// What the terminal sends us, decoded into PC keys. Two forms arrive: the
// legacy one (characters, control bytes and the xterm/VT escape sequences
// for special keys; a press only, repeats look like presses, releases are
// never sent) and the progressive keyboard protocol (CSI code ; modifiers :
// event u and the legacy forms with the same suffix; presses, repeats and
// releases, every key including modifiers). Also the terminal's answers to
// the protocol query and to the device attributes request. Text pasted with
// bracketed paste on (between CSI 200 ~ and CSI 201 ~) was never typed on a
// keyboard, so it is dropped; so are control strings (DCS, OSC, APC, PM,
// SOS), which are the terminal's answers to queries, however late they come.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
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
    // A terminal sends an escape sequence in one piece: an ESC with nothing
    // after it this long is the Esc key.
    static constexpr std::chrono::milliseconds LoneEscapeWait{30};
    // A paste or a control string whose end has not come after this long
    // without a byte is over: the terminal lost it, and keys come again.
    static constexpr std::chrono::milliseconds UnendedTextWait{200};
    // Past this much, a paste with no end in sight is dropped only up to the
    // next ESC, so a flood without pauses cannot keep every key away.
    static constexpr std::size_t LongestPaste = 64 * 1024;

    // Decodes every complete sequence in what has arrived so far. An
    // incomplete one at the end waits for the next bytes, or for Flush().
    std::vector<TerminalInput> Feed(std::string_view bytes);
    // How long a silence from now on may last before Flush(); none when
    // nothing is waiting.
    std::optional<std::chrono::milliseconds> Patience() const;
    // Nothing more came within Patience(): a lone ESC was the Esc key; any
    // other unfinished sequence is dropped, and a paste or control string
    // without its end is over.
    std::vector<TerminalInput> Flush();

private:
    // Text being dropped up to its end.
    enum class Dropping : std::uint8_t {
        Nothing,
        Paste,           // up to CSI 201 ~
        ControlString,   // up to ST (ESC \), BEL or any other ESC
        Parameters,      // a control sequence too long for a key, up to its final byte
    };

    void Decode(std::vector<TerminalInput>& out);

    std::string pending_;
    Dropping dropping_ = Dropping::Nothing;
    std::size_t pasted_ = 0;  // bytes of the paste so far
};
