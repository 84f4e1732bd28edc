/*
 * Formats trace lines into the caller's buffer: a frame line in one call, a key line piece by
 * piece, with the running length as the position for the next byte.
 */
#include "platform/kit/trace_line.h"

#include <cinttypes>
#include <cstdio>

namespace {

const char* ActionName(KeyAction action) {
    switch (action) {
        case KeyAction::Down: return "down";
        case KeyAction::Up: return "up";
        case KeyAction::Repeat: return "repeat";
    }
    return "?";
}

double Seconds(Nanoseconds time) { return static_cast<double>(time) / 1e9; }

}  // namespace

std::size_t FormatFrameLine(char* line, std::int64_t number, Nanoseconds time, std::uint64_t hash) {
    // A time of 1500000000 ns, number 90 and hash ABh give "1.500000 frame 90 00000000000000ab".
    const int length = std::snprintf(line, TraceLineCapacity, "%.6f frame %" PRId64 " %016" PRIx64 "\n",
                                     Seconds(time), number, hash);
    return static_cast<std::size_t>(length);
}

std::size_t FormatKeyLine(char* line, const KeyEventRecord& record) {
    // The precision limits the name to its size, so it need not end in a NUL.
    int length = std::snprintf(line, TraceLineCapacity, "%.6f key %.*s %s", Seconds(record.time),
                               static_cast<int>(KeyInfo(record.key).name.size()), KeyInfo(record.key).name.data(),
                               ActionName(record.action));
    for (std::uint8_t i = 0; i < record.bytes.length; ++i) {
        length += std::snprintf(line + length, TraceLineCapacity - static_cast<std::size_t>(length), " %02X",
                                record.bytes.bytes[i]);
    }
    // The newline overwrites snprintf's NUL, so a new one follows, not counted in the length.
    line[length++] = '\n';
    line[length] = '\0';
    return static_cast<std::size_t>(length);
}
