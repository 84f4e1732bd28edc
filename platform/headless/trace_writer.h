// The trace of a run: one line per presented frame and per key event, in
// time order, so latencies can be read off it:
//   <seconds> frame <refresh number> <picture hash>
//   <seconds> key <name> <down|up|repeat> <bytes sent, hex>
#pragma once

#include <cstdio>
#include <string>

#include "platform/pc/machine.h"

class TraceWriter {
public:
    // An empty path writes nothing.
    explicit TraceWriter(const std::string& path);
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    bool Ok() const { return path_.empty() || file_ != nullptr; }
    void Frame(const PresentedFrame& frame);
    void Key(const KeyEventRecord& record);

private:
    std::string path_;
    std::FILE* file_ = nullptr;
};
