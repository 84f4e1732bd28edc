/*
 * Packs RGB pixels into kitty graphics commands: zlib first, then base64, then one escape sequence
 * per chunk. The first command carries the size, id, offsets and layer; the ones after it carry
 * just data and the flag that tells whether more follows.
 */
#include "platform/terminal/kitty_image.h"

#include <zlib.h>

namespace {

constexpr char Base64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// The protocol's largest chunk of base64 in one command.
constexpr std::size_t ChunkSize = 4096;

std::string Base64(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    // Every three bytes, or part of three, become four digits.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        // Missing bytes count as zero and their digits become '='. The single byte 0x4D makes the
        // group 0x4D0000, digits 19 and 16, so "TQ==".
        const std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16 |
                                    (left > 1 ? static_cast<std::uint32_t>(bytes[i + 1]) << 8 : 0) |
                                    (left > 2 ? bytes[i + 2] : 0);
        out += Base64Digits[group >> 18 & 63];
        out += Base64Digits[group >> 12 & 63];
        out += left > 1 ? Base64Digits[group >> 6 & 63] : '=';
        out += left > 2 ? Base64Digits[group & 63] : '=';
    }
    return out;
}

std::vector<std::uint8_t> Compressed(const std::vector<std::uint8_t>& bytes) {
    // compressBound gives the worst case, so the buffer is large enough for any input; compress2
    // then sets size to the bytes really used.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<std::uint8_t> out(size);
    // The fastest level: a scaled-up picture is mostly runs, which it finds.
    compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), 1);
    out.resize(size);
    return out;
}

}  // namespace

std::string KittyImage(const std::vector<std::uint8_t>& rgb, int width, int height, const KittyPlacement& placement) {
    const std::string data = Base64(Compressed(rgb));
    std::string out;
    // The at == 0 test sends one command even for empty data. 4096 is a multiple of four, so no
    // chunk splits a group of base64 digits.
    for (std::size_t at = 0; at < data.size() || at == 0; at += ChunkSize) {
        const bool last = at + ChunkSize >= data.size();
        out += "\x1B_G";
        if (at == 0) {
            out += "a=T,f=24,o=z,q=2,C=1,s=" + std::to_string(width) + ",v=" + std::to_string(height) +
                   ",i=" + std::to_string(placement.id) + ",X=" + std::to_string(placement.offsetX) +
                   ",Y=" + std::to_string(placement.offsetY) + ",z=" + std::to_string(placement.layer) + ",";
        }
        out += last ? "m=0;" : "m=1;";
        // append stops at the end of data, so the last chunk may be shorter.
        out.append(data, at, ChunkSize);
        out += "\x1B\\";
    }
    return out;
}

std::string KittyDelete(unsigned id) { return "\x1B_Ga=d,d=I,q=2,i=" + std::to_string(id) + "\x1B\\"; }

std::string KittyDeleteAll() { return "\x1B_Ga=d,d=A,q=2\x1B\\"; }
