// The terminal decoder must give the same keys however the bytes are split
// into reads. The first byte picks how many cuts, the next ones where.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/terminal/terminal_input.h"

namespace {

std::vector<TerminalInput> DecodeAtOnce(std::string_view bytes) {
    TerminalInputDecoder decoder;
    std::vector<TerminalInput> keys = decoder.Feed(bytes);
    for (const TerminalInput& key : decoder.Flush()) keys.push_back(key);
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t cuts = std::min<std::size_t>(data[0] % 8, size - 1);
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1 + cuts), size - 1 - cuts);

    TerminalInputDecoder decoder;
    std::vector<TerminalInput> keys;
    std::size_t from = 0;
    for (std::size_t cut = 0; cut <= cuts; ++cut) {
        const std::size_t to = cut == cuts ? bytes.size() : std::min(bytes.size(), from + data[1 + cut]);
        for (const TerminalInput& key : decoder.Feed(bytes.substr(from, to - from))) keys.push_back(key);
        from = to;
    }
    for (const TerminalInput& key : decoder.Flush()) keys.push_back(key);
    if (keys != DecodeAtOnce(bytes)) std::abort();
    return 0;
}
