/*
 * Gathers evidence of what the terminal can show and settles how to draw.
 * CapabilitiesFromEnvironment makes the first guess, and ReadAnswers adds to it from the
 * terminal's replies. Both only switch abilities on or raise the depth, so reading the same
 * answers twice does no harm. The choosing functions then weigh the user's options against the
 * result.
 */
#include "platform/terminal/terminal_capabilities.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/terminal/chafa_library.h"

namespace {

// The '=' must follow the name directly, so TERM does not match TERMINAL=x. A variable that is not
// there and one set to nothing both give an empty view. The view points into the environment's own
// string.
std::string_view Variable(char** environment, std::string_view name) {
    for (char** entry = environment; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text = *entry;
        if (text.size() > name.size() && text.substr(0, name.size()) == name && text[name.size()] == '=') {
            return text.substr(name.size() + 1);
        }
    }
    return {};
}

// Taking the better of the two means weaker evidence that comes later cannot lower the depth.
void AtLeast(TerminalCapabilities& capabilities, ColourDepth depth) {
    // The enum runs from most colours to fewest.
    capabilities.depth = std::min(capabilities.depth, depth);
}

// Reads two digits a character: "524742" gives "RGB". An odd digit at the end is dropped.
std::string FromHex(std::string_view hex) {
    std::string text;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        text += static_cast<char>(std::strtol(std::string(hex.substr(i, 2)).c_str(), nullptr, 16));
    }
    return text;
}

// An XTGETTCAP answer's body, after "1+r": NAME=VALUE in hex, or NAME alone
// for a flag.
void ReadCapability(std::string_view body, TerminalCapabilities& capabilities) {
    // Without a '=' this is npos, and the substr below takes the whole body as the name.
    const std::size_t equals = body.find('=');
    const std::string name = FromHex(body.substr(0, equals));
    if (name == "RGB" || name == "Tc") {
        AtLeast(capabilities, ColourDepth::TrueColour);
    } else if (name == "colors" && equals != std::string_view::npos) {
        // Text that is no number gives 0 and changes nothing. 256 gives the table, 16777216 (1 <<
        // 24) 24-bit colour.
        const long colours = std::atol(FromHex(body.substr(equals + 1)).c_str());
        if (colours >= 256) {
            AtLeast(capabilities, colours >= 1L << 24 ? ColourDepth::TrueColour : ColourDepth::Table256);
        }
    }
}

// Primary device attributes: "?" then the class and the attributes; 4 is
// sixel graphics.
void ReadDeviceAttributes(std::string_view parameters, TerminalCapabilities& capabilities) {
    // Starting at the first ';' skips the class. In "62;4;22" the fields compared are "4" and
    // "22"; comparing whole fields keeps 14 or 24 from passing for 4.
    std::size_t start = parameters.find(';');
    while (start != std::string_view::npos) {
        const std::size_t end = parameters.find(';', start + 1);
        if (parameters.substr(start + 1, end == std::string_view::npos ? end : end - start - 1) == "4") {
            capabilities.sixels = true;
        }
        start = end;
    }
}

}  // namespace

TerminalCapabilities CapabilitiesFromEnvironment(char** environment) {
    TerminalCapabilities capabilities;
    const ChafaLibrary& chafa = RequireChafa();
    ChafaTermInfo* info = chafa.term_db_detect(chafa.term_db_get_default(), environment);
    capabilities.insideTmux = !Variable(environment, "TMUX").empty();
    // Inside tmux the database's word on graphics is not taken, so both flags stay false.
    if (!capabilities.insideTmux) {
        capabilities.kittyGraphics = chafa.term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1) != 0;
        capabilities.sixels = chafa.term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS) != 0;
    }
    chafa.term_info_unref(info);
    const std::string_view colorterm = Variable(environment, "COLORTERM");
    const std::string_view term = Variable(environment, "TERM");
    // Kitty graphics count as proof of 24-bit colour, and below, sixels or tmux as proof of the
    // 256 table. With no such sign the depth stays at 16 colours.
    if (colorterm == "truecolor" || colorterm == "24bit" || capabilities.kittyGraphics) {
        AtLeast(capabilities, ColourDepth::TrueColour);
    } else if (term.find("256color") != std::string_view::npos || capabilities.insideTmux || capabilities.sixels) {
        AtLeast(capabilities, ColourDepth::Table256);
    }
    return capabilities;
}

bool ReadAnswers(std::string_view answers, TerminalCapabilities& capabilities) {
    bool attributesSeen = false;
    // Looks at every escape character in turn. The one in a closing "\x1B\\" is visited too, but
    // matches none of the prefixes.
    for (std::size_t at = answers.find('\x1B'); at != std::string_view::npos; at = answers.find('\x1B', at + 1)) {
        const std::string_view rest = answers.substr(at);
        if (rest.substr(0, 3) == "\x1B_G") {
            const std::size_t end = rest.find("\x1B\\");
            const std::string_view body = rest.substr(3, end == std::string_view::npos ? end : end - 3);
            // 31 is the image id sent in CapabilityQueries, so an OK for another image does not
            // count.
            if (body.find("i=31") != std::string_view::npos && body.find(";OK") != std::string_view::npos &&
                !capabilities.insideTmux) {
                capabilities.kittyGraphics = true;
            }
        } else if (rest.substr(0, 5) == "\x1BP1+r") {
            const std::size_t end = rest.find("\x1B\\");
            // An answer without its end is left alone, since half a hex value could read as a
            // smaller number.
            if (end != std::string_view::npos) {
                ReadCapability(rest.substr(5, end - 5), capabilities);
            }
        } else if (rest.substr(0, 11) == "\x1B]4;255;rgb") {
            // That entry 255 was answered at all is enough; the colour itself is not read.
            AtLeast(capabilities, ColourDepth::Table256);
            capabilities.palette = true;
        } else if (rest.substr(0, 3) == "\x1B[?") {
            // The answer counts only if a 'c' follows the digits and semicolons. Other "\x1B[?"
            // replies end in another character, and one cut short gives npos.
            const std::size_t end = rest.find_first_not_of("0123456789;", 3);
            if (end != std::string_view::npos && rest[end] == 'c') {
                if (!capabilities.insideTmux) {
                    ReadDeviceAttributes(rest.substr(3, end - 3), capabilities);
                }
                // Set inside tmux too, where the attributes are ignored, because this answer still
                // ends the wait.
                attributesSeen = true;
            }
        }
    }
    return attributesSeen;
}

// A graphics mode the terminal lacks falls out of the switch to the automatic choice: kitty, then
// sixels, then symbols, which need no capability.
PixelMode ChoosePixelMode(PixelChoice choice, const TerminalCapabilities& capabilities) {
    switch (choice) {
        case PixelChoice::Kitty:
            if (capabilities.kittyGraphics) {
                return PixelMode::KittyGraphics;
            }
            break;
        case PixelChoice::Sixel:
            if (capabilities.sixels) {
                return PixelMode::Sixels;
            }
            break;
        case PixelChoice::Symbols:
            return PixelMode::Symbols;
        case PixelChoice::Automatic:
            break;
    }
    return capabilities.kittyGraphics ? PixelMode::KittyGraphics
           : capabilities.sixels      ? PixelMode::Sixels
                                      : PixelMode::Symbols;
}

std::string PixelModeRefusal(PixelChoice choice, const TerminalCapabilities& capabilities) {
    const bool kitty = choice == PixelChoice::Kitty && !capabilities.kittyGraphics;
    if (!kitty && !(choice == PixelChoice::Sixel && !capabilities.sixels)) {
        return "";
    }
    // The mode asked for is known to be missing, so the automatic choice is another one, and the
    // same that ChoosePixelMode falls back to.
    const PixelMode instead = ChoosePixelMode(PixelChoice::Automatic, capabilities);
    return std::string("--pixels ") + (kitty ? "kitty" : "sixel") + ": this terminal does not show " +
           (kitty ? "kitty graphics" : "sixels") + (capabilities.insideTmux ? " (tmux passes them through only when set to)" : "") +
           "; drawn in " +
           (instead == PixelMode::KittyGraphics ? "kitty graphics" : instead == PixelMode::Sixels ? "sixels" : "character cells") +
           " instead";
}

// An explicit choice replaces the detected depth, even with a higher one. The palette still needs
// the terminal's own answer: choosing 256 colours on a 24-bit terminal that gave it yields
// {Table256, true}, choosing full colour turns it off.
CellColours ChooseCellColours(ColourChoice choice, const TerminalCapabilities& capabilities) {
    ColourDepth depth = capabilities.depth;
    switch (choice) {
        case ColourChoice::Full:
            depth = ColourDepth::TrueColour;
            break;
        case ColourChoice::Table256:
            depth = ColourDepth::Table256;
            break;
        case ColourChoice::Table16:
            depth = ColourDepth::Table16;
            break;
        case ColourChoice::Automatic:
            break;
    }
    return {depth, capabilities.palette && depth != ColourDepth::TrueColour};
}
