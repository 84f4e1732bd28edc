// Every access the program makes, when a test asks for them.
#pragma once

#include <cstdint>
#include <vector>

struct Access {
    enum class Kind : std::uint8_t { SetMode, PortWrite8, PortWrite16, PortRead, MemoryWrite, MemoryRead };
    Kind kind;
    std::uint16_t where;  // port, or offset in display memory
    std::uint16_t value;
};

class AccessLog {
public:
    // Appends to `log` from now on; nullptr stops.
    void RecordInto(std::vector<Access>* log) { log_ = log; }
    bool Recording() const { return log_ != nullptr; }
    // Inline: every operation asks.
    void Add(Access::Kind kind, std::uint16_t where, std::uint16_t value) {
        if (log_ != nullptr) [[unlikely]] {
            Append({kind, where, value});
        }
    }

private:
    void Append(const Access& access);

    std::vector<Access>* log_ = nullptr;
};
