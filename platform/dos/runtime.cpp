// The two library routines the compiler calls on its own, even in a
// freestanding build, for block copies and clears. Built with
// -fno-tree-loop-distribute-patterns, or the compiler would turn these very
// loops back into calls to themselves.
#include <cstddef>

extern "C" void* memcpy(void* destination, const void* source, std::size_t count) {
    auto* to = static_cast<unsigned char*>(destination);
    const auto* from = static_cast<const unsigned char*>(source);
    while (count-- != 0) {
        *to++ = *from++;
    }
    return destination;
}

extern "C" void* memset(void* destination, int value, std::size_t count) {
    auto* to = static_cast<unsigned char*>(destination);
    while (count-- != 0) {
        *to++ = static_cast<unsigned char>(value);
    }
    return destination;
}
