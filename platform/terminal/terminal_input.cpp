#include "platform/terminal/terminal_input.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

constexpr char Escape = '\x1B';
constexpr char Bell = '\x07';
// A longer control sequence is not one a keyboard sends: it is dropped up
// to its final byte, however long it goes on.
constexpr std::size_t LongestSequence = 64;
// Input is decoded this much at a time, so however much one call brings,
// what is held stays small.
constexpr std::size_t FeedPiece = 4096;

// Bracketed paste: the terminal marks where pasted text starts and ends.
constexpr std::string_view PasteStartParameters = "200";
constexpr std::string_view PasteEnd = "\x1B[201~";

// Pasted text from `from` on: past the end marker if it is there, else up
// to a tail that may be the marker's start, its rest still coming.
struct PastedText {
    std::size_t next;
    bool ended;
};

PastedText SkipPastedText(std::string_view in, std::size_t from) {
    const std::size_t marker = in.find(PasteEnd, from);
    if (marker != std::string_view::npos) {
        return {marker + PasteEnd.size(), true};
    }
    for (std::size_t tail = std::min(PasteEnd.size() - 1, in.size() - from); tail > 0; --tail) {
        if (PasteEnd.starts_with(in.substr(in.size() - tail))) {
            return {in.size() - tail, false};
        }
    }
    return {in.size(), false};
}

// ESC and one of these starts a control string: DCS (P), OSC (]), APC (_),
// PM (^) and SOS (X). Terminals answer queries with them.
bool StartsControlString(char c) { return c == 'P' || c == ']' || c == '_' || c == '^' || c == 'X'; }

// A control sequence's parameter and intermediate bytes, and its final one.
bool IsParameterByte(char c) { return c >= 0x20 && c <= 0x3F; }
bool IsFinalByte(char c) { return c >= 0x40 && c <= 0x7E; }

using Key = PcKey;

// The key a US layout types an ASCII character with (shifted or not).
std::optional<PcKey> KeyForCharacter(unsigned char c) {
    if (c >= 'a' && c <= 'z') {
        c = static_cast<unsigned char>(c - 'a' + 'A');
    }
    static constexpr PcKey Letters[26] = {Key::A, Key::B, Key::C, Key::D, Key::E, Key::F, Key::G, Key::H, Key::I,
                                          Key::J, Key::K, Key::L, Key::M, Key::N, Key::O, Key::P, Key::Q, Key::R,
                                          Key::S, Key::T, Key::U, Key::V, Key::W, Key::X, Key::Y, Key::Z};
    if (c >= 'A' && c <= 'Z') {
        return Letters[c - 'A'];
    }
    static constexpr PcKey Digits[10] = {Key::Digit0, Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4,
                                         Key::Digit5, Key::Digit6, Key::Digit7, Key::Digit8, Key::Digit9};
    if (c >= '0' && c <= '9') {
        return Digits[c - '0'];
    }
    switch (c) {
        case ' ': return Key::Space;
        case '\r': case '\n': return Key::Enter;
        case '\t': return Key::Tab;
        case 0x7F: case 0x08: return Key::Backspace;
        case 0x1B: return Key::Esc;
        case '`': case '~': return Key::Backquote;
        case '-': case '_': return Key::Minus;
        case '=': case '+': return Key::Equals;
        case '[': case '{': return Key::LeftBracket;
        case ']': case '}': return Key::RightBracket;
        case '\\': case '|': return Key::Backslash;
        case ';': case ':': return Key::Semicolon;
        case '\'': case '"': return Key::Apostrophe;
        case ',': case '<': return Key::Comma;
        case '.': case '>': return Key::Period;
        case '/': case '?': return Key::Slash;
        case '!': return Key::Digit1;
        case '@': return Key::Digit2;
        case '#': return Key::Digit3;
        case '$': return Key::Digit4;
        case '%': return Key::Digit5;
        case '^': return Key::Digit6;
        case '&': return Key::Digit7;
        case '*': return Key::Digit8;
        case '(': return Key::Digit9;
        case ')': return Key::Digit0;
        default: break;
    }
    // Ctrl+letter arrives as 01h-1Ah.
    if (c >= 0x01 && c <= 0x1A) {
        return Letters[c - 1];
    }
    return std::nullopt;
}

// The protocol's key codes: Unicode for text keys, private-use numbers for
// the rest.
std::optional<PcKey> KeyForProtocolCode(unsigned code) {
    if (code < 0x80) {
        if (code == 27 || code == 13 || code == 9 || code == 127 || (code >= 0x20 && code < 0x7F)) {
            return KeyForCharacter(static_cast<unsigned char>(code));
        }
        return std::nullopt;
    }
    static constexpr PcKey Keypad[] = {
        Key::Keypad0, Key::Keypad1, Key::Keypad2, Key::Keypad3, Key::Keypad4, Key::Keypad5,
        Key::Keypad6, Key::Keypad7, Key::Keypad8, Key::Keypad9, Key::KeypadPeriod, Key::KeypadDivide,
        Key::KeypadMultiply, Key::KeypadMinus, Key::KeypadPlus, Key::KeypadEnter};
    if (code >= 57399 && code <= 57414) {
        return Keypad[code - 57399];
    }
    switch (code) {
        case 57358: return Key::CapsLock;
        case 57359: return Key::ScrollLock;
        case 57360: return Key::NumLock;
        case 57361: return Key::PrintScreen;
        case 57362: return Key::Pause;
        case 57363: return Key::Menu;
        // The keypad's navigation meanings (Num Lock off) are its digit keys.
        case 57417: return Key::Keypad4;
        case 57418: return Key::Keypad6;
        case 57419: return Key::Keypad8;
        case 57420: return Key::Keypad2;
        case 57421: return Key::Keypad9;
        case 57422: return Key::Keypad3;
        case 57423: return Key::Keypad7;
        case 57424: return Key::Keypad1;
        case 57425: return Key::Keypad0;
        case 57426: return Key::KeypadPeriod;
        case 57427: return Key::Keypad5;
        case 57441: return Key::LeftShift;
        case 57442: return Key::LeftCtrl;
        case 57443: return Key::LeftAlt;
        case 57444: return Key::LeftWindows;
        case 57447: return Key::RightShift;
        case 57448: return Key::RightCtrl;
        case 57449: return Key::RightAlt;
        case 57450: return Key::RightWindows;
        default: return std::nullopt;
    }
}

// CSI number ~ keys (VT220, xterm and rxvt numbering).
std::optional<PcKey> KeyForTildeNumber(unsigned number) {
    switch (number) {
        case 1: case 7: return Key::Home;
        case 2: return Key::Insert;
        case 3: return Key::Delete;
        case 4: case 8: return Key::End;
        case 5: return Key::PageUp;
        case 6: return Key::PageDown;
        case 11: return Key::F1;
        case 12: return Key::F2;
        case 13: return Key::F3;
        case 14: return Key::F4;
        case 15: return Key::F5;
        case 17: return Key::F6;
        case 18: return Key::F7;
        case 19: return Key::F8;
        case 20: return Key::F9;
        case 21: return Key::F10;
        case 23: return Key::F11;
        case 24: return Key::F12;
        case 29: return Key::Menu;
        default: return std::nullopt;
    }
}

// CSI or SS3 followed by a letter.
std::optional<PcKey> KeyForFinalLetter(char final) {
    switch (final) {
        case 'A': return Key::Up;
        case 'B': return Key::Down;
        case 'C': return Key::Right;
        case 'D': return Key::Left;
        case 'E': return Key::Keypad5;
        case 'H': return Key::Home;
        case 'F': return Key::End;
        case 'P': return Key::F1;
        case 'Q': return Key::F2;
        case 'R': return Key::F3;
        case 'S': return Key::F4;
        case 'Z': return Key::Tab;  // Shift+Tab
        case 'M': return Key::KeypadEnter;  // SS3 M, application keypad
        default: return std::nullopt;
    }
}

// A control sequence's parameters: fields split by ';', each with
// sub-fields split by ':'. Empty means absent.
struct Parameters {
    std::vector<std::vector<std::optional<unsigned>>> fields;
    bool valid = true;

    unsigned Get(std::size_t field, std::size_t sub, unsigned absent) const {
        if (field >= fields.size() || sub >= fields[field].size() || !fields[field][sub]) {
            return absent;
        }
        return *fields[field][sub];
    }
};

Parameters ParseParameters(std::string_view text) {
    Parameters result;
    result.fields.emplace_back();
    result.fields.back().emplace_back();
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == ';') {
            result.fields.emplace_back();
            result.fields.back().emplace_back();
            ++i;
        } else if (c == ':') {
            result.fields.back().emplace_back();
            ++i;
        } else if (c >= '0' && c <= '9') {
            unsigned value = 0;
            auto [next, error] = std::from_chars(text.data() + i, text.data() + text.size(), value);
            if (error != std::errc()) {
                result.valid = false;  // out of range
                return result;
            }
            result.fields.back().back() = value;
            i = static_cast<std::size_t>(next - text.data());
        } else {
            result.valid = false;
            return result;
        }
    }
    return result;
}

std::optional<KeyEventKind> EventKind(unsigned event) {
    switch (event) {
        case 1: return KeyEventKind::Press;
        case 2: return KeyEventKind::Repeat;
        case 3: return KeyEventKind::Release;
        default: return std::nullopt;
    }
}

constexpr unsigned ModifierCtrl = 4;

// One complete control sequence: ESC [, then `body` (parameter bytes and
// intermediates), then `final`.
void DecodeControlSequence(std::string_view body, char final, std::vector<TerminalInput>& out) {
    char marker = 0;
    if (!body.empty() && (body[0] == '?' || body[0] == '>' || body[0] == '<' || body[0] == '=')) {
        marker = body[0];
        body.remove_prefix(1);
    }
    if (marker == '?' && final == 'u') {
        if (const Parameters p = ParseParameters(body); p.valid) {
            out.push_back({TerminalInput::Kind::KeyboardFlags, PcKey::Esc, KeyEventKind::Press, p.Get(0, 0, 0)});
        }
        return;
    }
    if (marker == '?' && final == 'c') {
        out.push_back({TerminalInput::Kind::DeviceAttributes});
        return;
    }
    if (marker != 0) {
        return;
    }
    const Parameters p = ParseParameters(body);
    if (!p.valid) {
        return;
    }
    const unsigned modifiers = p.Get(1, 0, 1);
    const std::optional<KeyEventKind> event = EventKind(p.Get(1, 1, 1));
    if (!event || modifiers == 0) {
        return;
    }
    std::optional<PcKey> key;
    if (final == 'u') {
        const unsigned code = p.Get(0, 0, 0);
        const bool ctrl = ((modifiers - 1) & ModifierCtrl) != 0;
        if (ctrl && (code == 'c' || code == 'C' || code == 'z' || code == 'Z')) {
            // Ctrl+C is the user's interrupt and Ctrl+Z the stop, as the
            // terminal driver would have made them without the protocol.
            if (*event == KeyEventKind::Press) {
                out.push_back({code == 'c' || code == 'C' ? TerminalInput::Kind::Break : TerminalInput::Kind::Suspend});
            }
            return;
        }
        key = KeyForProtocolCode(code);
    } else if (final == '~') {
        key = KeyForTildeNumber(p.Get(0, 0, 0));
    } else if (p.Get(0, 0, 1) == 1) {
        key = KeyForFinalLetter(final);
    }
    if (key) {
        out.push_back({TerminalInput::Kind::Key, *key, *event});
    }
}

void DecodeCharacter(unsigned char c, std::vector<TerminalInput>& out) {
    if (c == 0x03 || c == 0x1A) {
        out.push_back({c == 0x03 ? TerminalInput::Kind::Break : TerminalInput::Kind::Suspend});
        return;
    }
    if (const std::optional<PcKey> key = KeyForCharacter(c)) {
        out.push_back({TerminalInput::Kind::Key, *key, KeyEventKind::Press});
    }
}

}  // namespace

std::vector<TerminalInput> TerminalInputDecoder::Feed(std::string_view bytes) {
    std::vector<TerminalInput> out;
    while (!bytes.empty()) {
        const std::size_t piece = std::min(bytes.size(), FeedPiece);
        pending_.append(bytes.substr(0, piece));
        bytes.remove_prefix(piece);
        Decode(out);
    }
    return out;
}

void TerminalInputDecoder::Decode(std::vector<TerminalInput>& out) {
    std::size_t i = 0;
    const std::string& in = pending_;
    while (i < in.size()) {
        if (dropping_ == Dropping::Paste) {
            const PastedText pasted = SkipPastedText(in, i);
            // The text before the marker, or all that is surely text so far.
            const std::size_t text = (pasted.ended ? pasted.next - PasteEnd.size() : pasted.next) - i;
            if (pasted_ + text > LongestPaste) {
                // Cut at the limit's very byte, however the input was split.
                i += LongestPaste - pasted_;
                pasted_ = LongestPaste;
                dropping_ = Dropping::ControlString;
                continue;
            }
            pasted_ += text;
            i = pasted.next;
            if (!pasted.ended) {
                break;
            }
            dropping_ = Dropping::Nothing;
            continue;
        }
        if (dropping_ == Dropping::ControlString) {
            while (i < in.size() && in[i] != Escape && in[i] != Bell) {
                ++i;
            }
            if (i == in.size()) {
                break;
            }
            if (in[i] == Bell) {
                ++i;
            } else if (i + 1 >= in.size()) {
                break;  // ST's ESC, or the Esc key: the next byte tells
            } else if (in[i + 1] == '\\') {
                i += 2;
            }
            // Any other ESC starts a sequence of its own, read afresh.
            dropping_ = Dropping::Nothing;
            continue;
        }
        if (dropping_ == Dropping::Parameters) {
            while (i < in.size() && IsParameterByte(in[i])) {
                ++i;
            }
            if (i == in.size()) {
                break;
            }
            if (IsFinalByte(in[i])) {
                ++i;
            }
            dropping_ = Dropping::Nothing;
            continue;
        }
        const auto c = static_cast<unsigned char>(in[i]);
        if (c != Escape) {
            // Bytes from 80h are UTF-8 text from keys outside the PC layout.
            if (c < 0x80) {
                DecodeCharacter(c, out);
            }
            ++i;
            continue;
        }
        if (i + 1 >= in.size()) {
            break;  // a lone ESC, or the start of a sequence still coming
        }
        const char kind = in[i + 1];
        if (kind == '[') {
            // Linux console F1-F5: ESC [ [ A to E.
            if (i + 2 < in.size() && in[i + 2] == '[') {
                if (i + 3 >= in.size()) {
                    break;
                }
                if (in[i + 3] >= 'A' && in[i + 3] <= 'E') {
                    out.push_back({TerminalInput::Kind::Key,
                                   static_cast<PcKey>(static_cast<int>(PcKey::F1) + (in[i + 3] - 'A')),
                                   KeyEventKind::Press});
                }
                i += 4;
                continue;
            }
            std::size_t j = i + 2;
            while (j < in.size() && j - i <= LongestSequence && IsParameterByte(in[j])) {
                ++j;
            }
            if (j - i > LongestSequence) {
                i = j;
                dropping_ = Dropping::Parameters;
                continue;
            }
            if (j >= in.size()) {
                break;  // unfinished: wait for the rest
            }
            if (!IsFinalByte(in[j])) {
                // Not a control sequence a terminal sends: drop what came so
                // far and read the offending byte afresh.
                i = j;
                continue;
            }
            const std::string_view body = std::string_view(in).substr(i + 2, j - i - 2);
            if (in[j] == '~' && body == PasteStartParameters) {
                dropping_ = Dropping::Paste;
                pasted_ = 0;
            } else {
                DecodeControlSequence(body, in[j], out);
            }
            i = j + 1;
        } else if (StartsControlString(kind)) {
            dropping_ = Dropping::ControlString;
            i += 2;
        } else if (kind == 'O') {
            if (i + 2 >= in.size()) {
                break;
            }
            if (const std::optional<PcKey> key = KeyForFinalLetter(in[i + 2])) {
                out.push_back({TerminalInput::Kind::Key, *key, KeyEventKind::Press});
            }
            i += 3;
        } else if (kind == Escape) {
            out.push_back({TerminalInput::Kind::Key, PcKey::Esc, KeyEventKind::Press});
            ++i;
        } else {
            // ESC before a character: the character typed with Alt (or Meta).
            DecodeCharacter(static_cast<unsigned char>(kind), out);
            i += 2;
        }
    }
    pending_.erase(0, i);
}

std::optional<std::chrono::milliseconds> TerminalInputDecoder::Patience() const {
    const bool escapeHeld = pending_ == std::string_view(&Escape, 1);
    switch (dropping_) {
        case Dropping::Nothing:
            break;
        case Dropping::ControlString:
            // An ESC ends the string: the question is only whether it is ST's.
            return escapeHeld ? LoneEscapeWait : UnendedTextWait;
        case Dropping::Paste:
        case Dropping::Parameters:
            return UnendedTextWait;
    }
    if (pending_.empty()) {
        return std::nullopt;
    }
    return LoneEscapeWait;
}

std::vector<TerminalInput> TerminalInputDecoder::Flush() {
    std::vector<TerminalInput> out;
    // In a paste an ESC is the paste's; anywhere else a lone one is Esc.
    if (dropping_ != Dropping::Paste && pending_ == std::string_view(&Escape, 1)) {
        out.push_back({TerminalInput::Kind::Key, PcKey::Esc, KeyEventKind::Press});
    }
    pending_.clear();
    dropping_ = Dropping::Nothing;
    return out;
}
