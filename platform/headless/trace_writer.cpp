/*
 * Writes a run's frames and key events to a text file as they are reported. With an empty path, or
 * a file that can't be opened, file_ stays null and both writing methods do nothing; Ok tells the
 * two cases apart.
 */
#include "platform/headless/trace_writer.h"

#include <cinttypes>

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

TraceWriter::TraceWriter(const std::string& path) : path_(path) {
    if (!path.empty()) {
        file_ = std::fopen(path.c_str(), "w");
    }
}

TraceWriter::~TraceWriter() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

void TraceWriter::Frame(const PresentedFrame& frame) {
    if (file_ != nullptr) {
        // The hash is padded to 16 digits, so it has the same width on each line.
        std::fprintf(file_, "%.6f frame %" PRId64 " %016" PRIx64 "\n", Seconds(frame.time),
                     frame.number, frame.hash);
    }
}

void TraceWriter::Key(const KeyEventRecord& record) {
    if (file_ == nullptr) {
        return;
    }
    std::fprintf(file_, "%.6f key %s %s", Seconds(record.time), std::string(KeyInfo(record.key).name).c_str(),
                 ActionName(record.action));
    for (std::uint8_t i = 0; i < record.bytes.length; ++i) {
        std::fprintf(file_, " %02X", record.bytes.bytes[i]);
    }
    std::fputc('\n', file_);
}
