#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/pc/pc_keys.h"

// Test names and failure messages give the key's name.
void PrintTo(PcKey key, std::ostream* out) { *out << KeyInfo(key).name; }

namespace {

std::vector<std::uint8_t> Bytes(const ScanSequence& sequence) {
    return {sequence.bytes, sequence.bytes + sequence.length};
}

// The casts are right only while the enumerators run from 0 to PcKeyCount - 1 without a gap.
std::vector<PcKey> EveryKey() {
    std::vector<PcKey> keys;
    for (int i = 0; i < PcKeyCount; ++i) {
        keys.push_back(static_cast<PcKey>(i));
    }
    return keys;
}

// Pause and Print Screen have sequences of their own, checked in the
// keyboard's tests.
std::vector<PcKey> KeysWithOneCode() {
    std::vector<PcKey> keys = EveryKey();
    std::erase_if(keys, [](PcKey key) { return key == PcKey::Pause || key == PcKey::PrintScreen; });
    return keys;
}

// One table test a property, over every key: a failure names the key.
TEST(EveryKey, ItsNameFindsItAgain) {
    for (const PcKey key : EveryKey()) {
        SCOPED_TRACE(KeyInfo(key).name);
        const std::string_view name = KeyInfo(key).name;
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(KeyByName(name), key);
        EXPECT_EQ(KeyInfo(*KeyByName(name)).name, name);
    }
}

// Make and break differ only in bit 7 of the key number, behind the same
// E0h prefix.
TEST(EveryKeyWithOneCode, MakeAndBreakAreTheKeyNumberWithAndWithoutBit7) {
    for (const PcKey key : KeysWithOneCode()) {
        SCOPED_TRACE(KeyInfo(key).name);
        const PcKeyInfo& info = KeyInfo(key);
        ASSERT_LT(info.number, 0x80);
        ASSERT_NE(info.number, 0);
        std::vector<std::uint8_t> make, release;
        if (info.extended) {
            make.push_back(0xE0);
            release.push_back(0xE0);
        }
        make.push_back(info.number);
        release.push_back(static_cast<std::uint8_t>(info.number | 0x80));
        EXPECT_EQ(Bytes(MakeSequence(key)), make);
        EXPECT_EQ(Bytes(BreakSequence(key)), release);
    }
}

TEST(PcKeys, ThereAre104WithDistinctNamesAndDistinctMakeSequences) {
    EXPECT_EQ(PcKeyCount, 104);
    std::set<std::string_view> names;
    std::set<std::vector<std::uint8_t>> makes;
    for (PcKey key : EveryKey()) {
        EXPECT_TRUE(names.insert(KeyInfo(key).name).second) << KeyInfo(key).name;
        EXPECT_TRUE(makes.insert(Bytes(MakeSequence(key))).second) << KeyInfo(key).name;
    }
}

TEST(PcKeys, NamesAreExact) {
    for (const char* name : {"", "esc", "ESC", "Esc ", "F13", "Digit1", "Keypad10", "Shift"}) {
        EXPECT_FALSE(KeyByName(name).has_value()) << '"' << name << '"';
    }
}

}  // namespace
