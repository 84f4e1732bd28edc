/*
 * Picks the colours that a run of the terminal's table entries should hold for a picture, writes
 * the sequence that sets them, and maps any colour to the closest entry. Choose counts the
 * picture's pixels by colour and either keeps all the colours or has Tones reduce them. Position i
 * in the chosen colours is terminal entry first_ + i, and Load and Nearest both number entries
 * that way. After Choose returns true, the terminal needs a fresh Load, and entry numbers from
 * earlier Nearest calls refer to the old colours.
 */
#include "platform/terminal/terminal_palette.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// One distinct colour and how many pixels have it, with its CIELAB form kept so that the rounds of
// Tones need not convert it again.
struct Weighted {
    std::uint32_t rgb;
    std::uint32_t pixels;
    LabColour lab;
};

std::uint32_t Packed(const std::uint8_t* rgb) {
    return static_cast<std::uint32_t>(rgb[0]) << 16 | static_cast<std::uint32_t>(rgb[1]) << 8 | rgb[2];
}

// `count` tones for the colours: weighted k-means in CIELAB, started from
// quantiles of lightness (a sepia picture's colours lie along it), black
// held fixed as the first.
std::vector<std::uint32_t> Tones(std::vector<Weighted> colours, int count) {
    // The quantile walk below needs the colours from dark to light.
    std::sort(colours.begin(), colours.end(), [](const Weighted& x, const Weighted& y) { return x.lab.l < y.lab.l; });
    std::uint64_t total = 0;
    for (const Weighted& colour : colours) {
        total += colour.pixels;
    }
    std::vector<std::uint32_t> tones{0};
    std::uint64_t seen = 0;
    std::size_t next = 0;
    for (int tone = 1; tone < count; ++tone) {
        // The middle of each of count - 1 equal shares of the pixels: with 3000 pixels and 16
        // tones, tone 1 starts at pixel 100, tone 2 at 300 and tone 15 at 2900.
        const std::uint64_t quantile = total * static_cast<std::uint64_t>(2 * tone - 1) / static_cast<std::uint64_t>(2 * (count - 1));
        // Stops at the colour whose pixels span the quantile, or at the last one. A colour with
        // many pixels can start several tones.
        while (next + 1 < colours.size() && seen + colours[next].pixels <= quantile) {
            seen += colours[next++].pixels;
        }
        tones.push_back(colours[next].rgb);
    }
    constexpr int Rounds = 12;
    for (int round = 0; round < Rounds; ++round) {
        std::vector<LabColour> centres;
        for (const std::uint32_t tone : tones) {
            centres.push_back(LabFromPacked(tone));
        }
        // Pixel-weighted sums of red, green and blue, then the pixel count. Colours are assigned
        // by CIELAB distance but averaged in RGB.
        std::vector<std::array<double, 4>> sums(tones.size(), {0, 0, 0, 0});
        for (const Weighted& colour : colours) {
            std::size_t best = 0;
            for (std::size_t i = 1; i < centres.size(); ++i) {
                if (SquaredDistance(colour.lab, centres[i]) < SquaredDistance(colour.lab, centres[best])) {
                    best = i;
                }
            }
            std::array<double, 4>& sum = sums[best];
            sum[0] += static_cast<double>(colour.pixels) * (colour.rgb >> 16);
            sum[1] += static_cast<double>(colour.pixels) * (colour.rgb >> 8 & 0xFF);
            sum[2] += static_cast<double>(colour.pixels) * (colour.rgb & 0xFF);
            sum[3] += colour.pixels;
        }
        // Starts at 1 so that black stays fixed, though it still draws the darkest colours away
        // from the other tones.
        for (std::size_t i = 1; i < tones.size(); ++i) {
            // A tone that won no pixels, such as a duplicate that loses each tie to the lower
            // index, keeps its colour; this also avoids dividing by zero.
            if (sums[i][3] > 0) {
                auto mean = [&](int c) { return static_cast<std::uint32_t>(sums[i][static_cast<std::size_t>(c)] / sums[i][3] + 0.5); };
                tones[i] = mean(0) << 16 | mean(1) << 8 | mean(2);
            }
        }
    }
    return tones;
}

}  // namespace

TerminalPalette::TerminalPalette(int first, int count) : first_(first), count_(count) {}

bool TerminalPalette::Choose(const Picture& picture) {
    std::unordered_map<std::uint32_t, std::uint32_t> pixels;
    const std::size_t size = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    for (std::size_t i = 0; i < size; ++i) {
        ++pixels[Packed(&picture.rgb[3 * i])];
    }
    pixels.erase(0);  // black is there anyway
    std::vector<std::uint32_t> colours;
    // Strictly fewer, because black takes an entry too: 16 entries hold at most 15 other colours.
    if (pixels.size() < static_cast<std::size_t>(count_)) {
        colours.push_back(0);
        for (const auto& [rgb, count] : pixels) {
            colours.push_back(rgb);
        }
        // The map's order is unspecified; sorting makes the same set of colours compare equal
        // below. Black stays first.
        std::sort(colours.begin() + 1, colours.end());
    } else {
        std::vector<Weighted> weighted;
        for (const auto& [rgb, count] : pixels) {
            weighted.push_back({rgb, count, LabFromPacked(rgb)});
        }
        colours = Tones(std::move(weighted), count_);
    }
    if (colours == colours_) {
        return false;
    }
    colours_ = std::move(colours);
    lab_.clear();
    for (const std::uint32_t rgb : colours_) {
        lab_.push_back(LabFromPacked(rgb));
    }
    // The remembered answers were for the old colours.
    nearest_.clear();
    return true;
}

// One sequence carries all the entries as number and colour pairs: with first_ 16 it begins with
// ;16;rgb:00/00/00 for black.
std::string TerminalPalette::Load() const {
    std::string out = "\x1B]4";
    char entry[32];
    for (std::size_t i = 0; i < colours_.size(); ++i) {
        const std::uint32_t rgb = colours_[i];
        std::snprintf(entry, sizeof entry, ";%d;rgb:%02x/%02x/%02x", first_ + static_cast<int>(i), rgb >> 16,
                      rgb >> 8 & 0xFF, rgb & 0xFF);
        out += entry;
    }
    return out + "\x1B\\";
}

// Searches all the colours once per distinct rgb, then answers from nearest_ until Choose changes
// the colours. On a tie the lower entry wins.
ColourKey TerminalPalette::Nearest(std::uint32_t rgb) {
    if (const auto found = nearest_.find(rgb); found != nearest_.end()) {
        return found->second;
    }
    const LabColour lab = LabFromPacked(rgb);
    std::size_t best = 0;
    for (std::size_t i = 1; i < lab_.size(); ++i) {
        if (SquaredDistance(lab, lab_[i]) < SquaredDistance(lab, lab_[best])) {
            best = i;
        }
    }
    const ColourKey key = static_cast<ColourKey>(first_) + static_cast<ColourKey>(best);
    nearest_.emplace(rgb, key);
    return key;
}
