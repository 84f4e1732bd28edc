/*
 * Turns a stream of terminal bytes into a grid of cells. Apply splits the bytes into strings,
 * control sequences and characters: Osc changes the colour table entries, Sgr the current colours,
 * and Put stores a character with the colours current at that moment. Cursor, colours and entries
 * carry over from one Apply to the next, but a sequence must lie whole within one call. Control
 * sequences and control bytes it does not handle go to the unknown list instead of stopping the
 * run.
 */
#include "ansi_screen.h"

#include <algorithm>
#include <cstdlib>

AnsiScreen::AnsiScreen(int columns, int rows)
    : columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(columns * rows)) {}

const ScreenCell& AnsiScreen::At(int column, int row) const {
    return cells_.at(static_cast<std::size_t>(row * columns_ + column));
}

// Cursor positions from CSI H are not clamped, so the bounds are checked here: a character off the
// screen is noted with its column and row, and no cell changes.
void AnsiScreen::Put(std::string character) {
    if (row_ < 0 || row_ >= rows_ || column_ < 0 || column_ >= columns_) {
        unknown_.push_back("write at " + std::to_string(column_) + "," + std::to_string(row_));
        return;
    }
    ScreenCell& cell = cells_[static_cast<std::size_t>(row_ * columns_ + column_)];
    cell = {std::move(character), foreground_, background_};
    // Autowrap off: the last column keeps the cursor.
    column_ = std::min(column_ + 1, columns_ - 1);
}

void AnsiScreen::Sgr(std::string_view parameters) {
    std::vector<int> p;
    std::size_t start = 0;
    // With <= an empty parameter string still gives one piece, which atoi reads as 0, so a bare
    // CSI m resets both colours.
    while (start <= parameters.size()) {
        const std::size_t end = std::min(parameters.find(';', start), parameters.size());
        p.push_back(std::atoi(std::string(parameters.substr(start, end - start)).c_str()));
        start = end + 1;
    }
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (p[i] == 0) {
            foreground_ = background_ = {};
        } else if (p[i] == 39) {
            foreground_ = {};
        } else if (p[i] == 49) {
            background_ = {};
        } else if ((p[i] >= 30 && p[i] <= 37) || (p[i] >= 90 && p[i] <= 97)) {
            // The 16 basic colours, as table entries 0-15.
            foreground_ = {true, true, static_cast<std::uint8_t>(p[i] % 10 + (p[i] >= 90 ? 8 : 0)), 0, 0};
        } else if ((p[i] >= 40 && p[i] <= 47) || (p[i] >= 100 && p[i] <= 107)) {
            // 103 gives 3 + 8 = entry 11. With g and b left 0, the result equals the one from
            // 48;5;11.
            background_ = {true, true, static_cast<std::uint8_t>(p[i] % 10 + (p[i] >= 100 ? 8 : 0)), 0, 0};
        } else if ((p[i] == 38 || p[i] == 48) && i + 1 < p.size()) {
            ScreenColour& target = p[i] == 38 ? foreground_ : background_;
            if (p[i + 1] == 2 && i + 4 < p.size()) {
                target = {true, false, static_cast<std::uint8_t>(p[i + 2]), static_cast<std::uint8_t>(p[i + 3]),
                          static_cast<std::uint8_t>(p[i + 4])};
                // Passes over the 2 and the three channels; the loop's own ++i then steps off the
                // last one.
                i += 4;
            } else if (p[i + 1] == 5 && i + 2 < p.size()) {
                target = {true, true, static_cast<std::uint8_t>(p[i + 2]), 0, 0};
                i += 2;
            } else {
                // How many of the remaining numbers belong to this colour is unclear, so the rest
                // is dropped rather than read as codes of their own.
                unknown_.push_back("SGR " + std::string(parameters));
                return;
            }
        } else {
            unknown_.push_back("SGR " + std::string(parameters));
        }
    }
}

// "4;N;rgb:RR/GG/BB;..." sets entries (two hex digits or four a channel);
// "104" gives them all back.
void AnsiScreen::Osc(std::string_view body) {
    if (body == "104") {
        entries_.clear();
        return;
    }
    if (!body.starts_with("4;")) {
        return;
    }
    // Takes one entry and its spec per round. In "4;1;rgb:FF/80/00" the entry is 1, the spec runs
    // to the end of the body, and entry 1 becomes 0xFF8000.
    std::size_t at = 2;
    while (at < body.size()) {
        const std::size_t semicolon = body.find(';', at);
        if (semicolon == std::string_view::npos) {
            return;
        }
        const int entry = std::atoi(std::string(body.substr(at, semicolon - at)).c_str());
        const std::size_t end = std::min(body.find(';', semicolon + 1), body.size());
        const std::string spec(body.substr(semicolon + 1, end - semicolon - 1));
        at = end + 1;
        if (!spec.starts_with("rgb:")) {
            continue;  // a query
        }
        std::uint32_t colour = 0;
        std::size_t channelStart = 4;
        for (int channel = 0; channel < 3; ++channel) {
            const std::size_t channelEnd = std::min(spec.find('/', channelStart), spec.size());
            const std::string digits = spec.substr(channelStart, channelEnd - channelStart);
            // The first two digits are the high byte of a four-digit channel, so FFFF and FF both
            // give 255.
            colour = colour << 8 | static_cast<std::uint32_t>(std::strtoul(digits.substr(0, 2).c_str(), nullptr, 16));
            channelStart = channelEnd + 1;
        }
        entries_[entry] = colour;
    }
}

void AnsiScreen::Apply(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == 0x1B && i + 1 < bytes.size() && (bytes[i + 1] == ']' || bytes[i + 1] == 'P' || bytes[i + 1] == '_')) {
            // A string, to ST (or BEL for OSC).
            const std::size_t end = bytes.find("\x1B\\", i + 2);
            // BEL ends only an OSC; inside the other strings it is passed over as data. npos is
            // the largest value, so min picks whichever end comes first.
            const std::size_t bell = bytes[i + 1] == ']' ? bytes.find('\a', i + 2) : std::string_view::npos;
            const std::size_t stop = std::min(end, bell);
            if (stop == std::string_view::npos) {
                unknown_.push_back("open string");
                return;
            }
            if (bytes[i + 1] == ']') {
                Osc(bytes.substr(i + 2, stop - i - 2));
            }
            // BEL is one byte, ST two.
            i = stop + (stop == bell ? 1 : 2);
        } else if (c == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            std::size_t j = i + 2;
            while (j < bytes.size() && static_cast<unsigned char>(bytes[j]) >= 0x20 &&
                   static_cast<unsigned char>(bytes[j]) <= 0x3F) {
                ++j;
            }
            if (j >= bytes.size()) {
                unknown_.push_back("unfinished " + std::string(bytes.substr(i)));
                return;
            }
            const std::string_view parameters = bytes.substr(i + 2, j - i - 2);
            const char final = bytes[j];
            // A missing or zero number counts as 1, and atoi stops at the semicolon: "5;10" gives
            // 5 here, and H then sets row_ 4 and column_ 9.
            const int first = std::max(1, std::atoi(std::string(parameters).c_str()));
            if (final == 'm') {
                Sgr(parameters);
            } else if (final == 'H') {
                const std::size_t semicolon = parameters.find(';');
                row_ = first - 1;
                column_ = semicolon == std::string_view::npos
                              ? 0
                              : std::max(1, std::atoi(std::string(parameters.substr(semicolon + 1)).c_str())) - 1;
            } else if (final == 'C') {
                column_ = std::min(column_ + first, columns_ - 1);
            } else if (final == 'J' && parameters == "2") {
                // Erased cells take the current background, and the cursor stays where it is.
                std::fill(cells_.begin(), cells_.end(), ScreenCell{" ", {}, background_});
            } else {
                unknown_.push_back("CSI " + std::string(parameters) + final);
            }
            i = j + 1;
        } else if (c < 0x20) {
            // An ESC that opens none of the forms above also lands here, as control 27; the byte
            // after it is then parsed afresh.
            unknown_.push_back("control " + std::to_string(c));
            ++i;
        } else {
            // The lead byte gives the length of the UTF-8 character: 0xE2 means three bytes, which
            // together fill one cell.
            std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            length = std::min(length, bytes.size() - i);
            Put(std::string(bytes.substr(i, length)));
            i += length;
        }
    }
}

void AnsiScreen::ApplyCapture(std::string_view capture) {
    int row = 0;
    std::size_t start = 0;
    while (start < capture.size() && row < rows_) {
        std::size_t end = capture.find('\n', start);
        if (end == std::string_view::npos) {
            end = capture.size();
        }
        // The cursor is placed by hand because the newline is cut off before Apply, which would
        // note it as unknown. Colours are not reset between lines, and lines beyond the last row
        // are ignored.
        row_ = row++;
        column_ = 0;
        Apply(capture.substr(start, end - start));
        start = end + 1;
    }
}
