// The host's keys that are down in the PC keyboard, so that all of them can
// be let go at once: when the host stops hearing the keyboard (focus lost,
// the process stopped), a key released meanwhile would stay down for ever.
#pragma once

#include <bitset>

#include "platform/pc/machine.h"

class HeldKeys {
public:
    explicit HeldKeys(Machine& machine) : machine_(machine) {}

    void Press(PcKey key);
    // Only a key this host pressed is released.
    void Release(PcKey key);
    void ReleaseAll();
    bool Held(PcKey key) const { return held_.test(static_cast<std::size_t>(key)); }

private:
    Machine& machine_;
    std::bitset<PcKeyCount> held_;
};
