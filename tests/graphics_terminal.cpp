/*
 * Turns a byte stream into pixels so that tests can ask for the colour at a point. Apply splits
 * the stream into escape sequences: cursor moves set row_ and column_, and image sequences go to
 * Kitty or Sixel, which place their picture at that cursor. Sixels are painted into the flat
 * pixels_ plane for good, while kitty images stay separate in images_ so that they can be replaced
 * or deleted. At combines the two when asked. A kitty transfer may span several commands and is
 * held in the pending members until its last chunk. Unrecognised input is recorded in unknown_.
 */
#include "graphics_terminal.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Splits "a=T,f=24" into {a: T, f: 24}. A key without '=' gets an empty value, a repeated key
// keeps its last value, and empty text gives an empty map.
std::map<std::string, std::string> Keys(std::string_view keys) {
    std::map<std::string, std::string> parsed;
    std::size_t start = 0;
    while (start < keys.size()) {
        const std::size_t end = std::min(keys.find(',', start), keys.size());
        const std::string_view pair = keys.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        parsed[std::string(pair.substr(0, equals))] =
            equals == std::string_view::npos ? "" : std::string(pair.substr(equals + 1));
        start = end + 1;
    }
    return parsed;
}

// Collects six bits per character and emits a byte whenever eight are there. For "TQ==", 19 and 16
// make 1232 in 12 bits; shifted right by the 4 left over, that is 77, 'M'. Those last 4 bits are
// dropped.
std::vector<std::uint8_t> FromBase64(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    std::uint32_t group = 0;
    int bits = 0;
    for (char c : text) {
        int value = c >= 'A' && c <= 'Z' ? c - 'A'
                    : c >= 'a' && c <= 'z' ? c - 'a' + 26
                    : c >= '0' && c <= '9' ? c - '0' + 52
                    : c == '+' ? 62
                    : c == '/' ? 63
                               : -1;
        // Characters outside the alphabet, the '=' padding among them, add no bits.
        if (value < 0) {
            continue;
        }
        group = group << 6 | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>(group >> bits));
        }
    }
    return bytes;
}

// An absent key reads as 0, so optional keys such as m, X, Y and z need no check by the caller.
int Number(const std::map<std::string, std::string>& keys, const std::string& key) {
    const auto found = keys.find(key);
    return found == keys.end() ? 0 : std::atoi(found->second.c_str());
}

}  // namespace

GraphicsTerminal::GraphicsTerminal(TerminalSize size, CellPixels cell)
    : width_(size.columns * cell.width), height_(size.rows * cell.height), cell_(cell),
      pixels_(static_cast<std::size_t>(width_ * height_), 0xFFFFFF) {}

// Images cover the flat plane whatever their layer. Among overlapping images the highest layer
// wins; on a tie the strict comparison keeps the lowest id, since the map is walked in id order.
std::uint32_t GraphicsTerminal::At(int x, int y) const {
    const Image* top = nullptr;
    for (const auto& [id, image] : images_) {
        if (x >= image.x && x < image.x + image.width && y >= image.y && y < image.y + image.height &&
            (top == nullptr || image.layer > top->layer)) {
            top = &image;
        }
    }
    if (top != nullptr) {
        return top->pixels[static_cast<std::size_t>((y - top->y) * top->width + x - top->x)];
    }
    return pixels_[static_cast<std::size_t>(y * width_ + x)];
}

// No half-read sequence is kept between calls, so each must arrive whole. Chunks of one kitty
// image may still come in separate calls.
void GraphicsTerminal::Apply(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (bytes.substr(i, 2) == "\x1B[") {
            const std::size_t end = bytes.find_first_not_of("0123456789;", i + 2);
            const std::string parameters(bytes.substr(i + 2, end - i - 2));
            if (bytes[end] == 'H') {
                // Positions on the wire count from 1 and here from 0: "3;5" gives row_ 2 and
                // column_ 4. Missing parameters mean the top left cell.
                row_ = std::max(1, std::atoi(parameters.c_str())) - 1;
                const std::size_t semicolon = parameters.find(';');
                column_ = semicolon == std::string::npos ? 0 : std::atoi(parameters.c_str() + semicolon + 1) - 1;
            } else if (bytes[end] == 'J' && parameters == "2") {
                // Our screens erase with black selected.
                std::fill(pixels_.begin(), pixels_.end(), 0);
            } else if (bytes[end] != 'm') {
                unknown_.push_back("CSI " + parameters + bytes[end]);
            }
            i = end + 1;
        } else if (bytes.substr(i, 3) == "\x1B_G") {
            const std::size_t end = bytes.find("\x1B\\", i);
            Kitty(bytes.substr(i + 3, end - i - 3));
            i = end + 2;
        } else if (bytes.substr(i, 2) == "\x1BP") {
            const std::size_t end = bytes.find("\x1B\\", i);
            Sixel(bytes.substr(i + 2, end - i - 2));
            i = end + 2;
        } else {
            unknown_.push_back("byte " + std::to_string(static_cast<unsigned char>(bytes[i])));
            ++i;
        }
    }
}

void GraphicsTerminal::Kitty(std::string_view command) {
    const std::size_t semicolon = command.find(';');
    const std::string_view keyText = command.substr(0, semicolon);
    const auto keys = Keys(keyText);
    if (keys.count("a") != 0 && keys.at("a") == "d") {
        // 'A' drops every image; any other value of d deletes the one with id i, and an unknown id
        // does nothing.
        if (keys.at("d") == "A") {
            images_.clear();
        } else {
            images_.erase(static_cast<unsigned>(Number(keys, "i")));
        }
        return;
    }
    // The first chunk's keys describe the whole image, so they are saved; from later chunks just m
    // and the data are used.
    if (pendingKitty_.empty() && pendingKeys_.empty()) {
        pendingKeys_ = std::string(keyText);
    }
    pendingKitty_ += command.substr(semicolon + 1);
    // m=1 announces more chunks. A missing m counts as 0, so an unchunked command is complete at
    // once.
    if (Number(keys, "m") == 1) {
        return;
    }
    const auto first = Keys(pendingKeys_);
    // Cleared before the checks below, so a rejected image leaves nothing behind to mix with the
    // next one.
    pendingKeys_.clear();
    const std::vector<std::uint8_t> compressed = FromBase64(pendingKitty_);
    pendingKitty_.clear();
    // Accepts one form: transmit and display, 24-bit RGB, zlib-compressed, no replies, cursor left
    // in place. The last matters because the model doesn't move its cursor after an image.
    if (first.at("a") != "T" || first.at("f") != "24" || first.at("o") != "z" || first.at("q") != "2" ||
        first.at("C") != "1") {
        unknown_.push_back("kitty " + std::string(keyText));
        return;
    }
    // The cursor's cell gives the corner and X and Y shift it in pixels: row 2 of 16-pixel cells
    // with Y=3 starts at 35.
    Image image{column_ * cell_.width + Number(first, "X"), row_ * cell_.height + Number(first, "Y"),
                Number(first, "s"), Number(first, "v"), Number(first, "z"), {}};
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(image.width * image.height * 3));
    // Holds the capacity going in and the inflated length coming out. Too much data makes
    // uncompress fail; too little is caught by comparing the sizes.
    uLongf size = static_cast<uLongf>(rgb.size());
    if (uncompress(rgb.data(), &size, compressed.data(), static_cast<uLong>(compressed.size())) != Z_OK ||
        size != rgb.size()) {
        unknown_.push_back("kitty data that does not inflate to the image's size");
        return;
    }
    for (std::size_t p = 0; p < rgb.size(); p += 3) {
        image.pixels.push_back(static_cast<std::uint32_t>(rgb[p]) << 16 | rgb[p + 1] << 8 | rgb[p + 2]);
    }
    // An image sent again under the same id replaces the old one, position and layer included.
    images_[static_cast<unsigned>(Number(first, "i"))] = std::move(image);
}

void GraphicsTerminal::Sixel(std::string_view data) {
    // The second parameter, 1, means that unset sixel bits leave the screen as it was, which is
    // how paint treats them.
    if (data.substr(0, 6) != "0;1;0q") {
        unknown_.push_back("sixel introducer " + std::string(data.substr(0, 6)));
        return;
    }
    // Colours last for one image; a register used before it is defined paints black.
    std::map<int, std::uint32_t> registers;
    const int left = column_ * cell_.width;
    int x = left;
    int y = row_ * cell_.height;
    int colour = 0;
    std::size_t i = 6;
    auto number = [&] {
        const std::size_t end = data.find_first_not_of("0123456789", i);
        const int value = std::atoi(std::string(data.substr(i, end - i)).c_str());
        i = end;
        return value;
    };
    // The character less '?' is a column of six pixels, lowest bit on top: 'A' is 2, the second
    // pixel down. x advances even past the right edge, where nothing is drawn.
    auto paint = [&](char sixel, int count) {
        for (int n = 0; n < count; ++n, ++x) {
            for (int bit = 0; bit < 6; ++bit) {
                if (((sixel - '?') >> bit & 1) != 0 && x < width_ && y + bit < height_) {
                    pixels_[static_cast<std::size_t>((y + bit) * width_ + x)] = registers[colour];
                }
            }
        }
    };
    while (i < data.size()) {
        const char c = data[i++];
        if (c == '"') {
            number(), ++i, number(), ++i, number(), ++i, number();  // raster attributes
        } else if (c == '#') {
            colour = number();
            // With parameters the register is defined as well as selected: "#1;2;100;0;50" stores
            // 0xFF0080. Digits that end the data leave i at npos, hence the size check first.
            if (i < data.size() && data[i] == ';') {
                ++i;
                number();  // 2: RGB
                int rgb[3];
                for (int& channel : rgb) {
                    ++i;
                    // As a terminal reads a percentage back.
                    channel = (number() * 255 + 50) / 100;
                }
                registers[colour] = static_cast<std::uint32_t>(rgb[0] << 16 | rgb[1] << 8 | rgb[2]);
            }
        } else if (c == '!') {
            const int count = number();
            paint(data[i++], count);
        } else if (c == '$') {
            // Back to the left edge in the same band, so another colour can be laid over it.
            x = left;
        } else if (c == '-') {
            x = left;
            y += 6;
        } else if (c >= '?' && c <= '~') {
            paint(c, 1);
        } else {
            unknown_.push_back(std::string("sixel ") + c);
        }
    }
}
