// Any bytes as a key script: a valid script or one short, printable error.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "error_text_check.h"
#include "platform/headless/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const KeyScript script = ParseKeyScript({reinterpret_cast<const char*>(data), size});
    if (!script.error.empty()) {
        CheckErrorText(script.error);
        if (!script.events.empty()) std::abort();
        return 0;
    }
    for (const ScriptedKey& event : script.events) {
        // Times are 0 to a day, a tap's release a tenth of a second after.
        if (event.time < 0 || event.time > 86'400'000'000'000 + TapLength) std::abort();
        if (static_cast<int>(event.key) >= PcKeyCount) std::abort();
    }
    return 0;
}
