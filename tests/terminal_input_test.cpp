// The terminal key decoder: what it accepts, and what it must survive.
#include <gtest/gtest.h>

#include <random>

#include "platform/terminal/terminal_input.h"

namespace {

using Kind = TerminalInput::Kind;
using Event = KeyEventKind;

TerminalInput Press(PcKey key) { return {Kind::Key, key, Event::Press}; }
TerminalInput Repeat(PcKey key) { return {Kind::Key, key, Event::Repeat}; }
TerminalInput Release(PcKey key) { return {Kind::Key, key, Event::Release}; }
const TerminalInput Break{Kind::Break};

std::vector<TerminalInput> DecodeAll(TerminalInputDecoder& decoder, std::string_view bytes) {
    std::vector<TerminalInput> all = decoder.Feed(bytes);
    for (const TerminalInput& input : decoder.Flush()) {
        all.push_back(input);
    }
    return all;
}

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::vector<TerminalInput> expected;
};

void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }

class Decodes : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decodes, AllAtOnce) {
    TerminalInputDecoder decoder;
    EXPECT_EQ(DecodeAll(decoder, GetParam().bytes), GetParam().expected);
    EXPECT_FALSE(decoder.Waiting());
}

// Over a slow link a sequence may come in pieces; a piece must never be
// taken for keys of its own.
TEST_P(Decodes, OneByteAtATime) {
    TerminalInputDecoder decoder;
    std::vector<TerminalInput> all;
    for (char c : GetParam().bytes) {
        for (const TerminalInput& input : decoder.Feed(std::string_view(&c, 1))) {
            all.push_back(input);
        }
    }
    for (const TerminalInput& input : decoder.Flush()) {
        all.push_back(input);
    }
    EXPECT_EQ(all, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Legacy, Decodes,
    ::testing::Values(
        DecodeCase{"Letters", "aZ", {Press(PcKey::A), Press(PcKey::Z)}},
        DecodeCase{"SpaceEnterTabBackspace", " \r\t\x7f", {Press(PcKey::Space), Press(PcKey::Enter),
                                                           Press(PcKey::Tab), Press(PcKey::Backspace)}},
        DecodeCase{"ShiftedSymbolsGiveTheirKey", "!?_", {Press(PcKey::Digit1), Press(PcKey::Slash),
                                                         Press(PcKey::Minus)}},
        DecodeCase{"LoneEscIsEsc", "\x1b", {Press(PcKey::Esc)}},
        DecodeCase{"EscEsc", "\x1b\x1b", {Press(PcKey::Esc), Press(PcKey::Esc)}},
        DecodeCase{"CtrlCIsABreak", "\x03", {Break}},
        DecodeCase{"CtrlLetter", "\x01", {Press(PcKey::A)}},
        DecodeCase{"AltLetter", "\x1bx", {Press(PcKey::X)}},
        DecodeCase{"Arrows", "\x1b[A\x1b[B\x1bOC\x1bOD", {Press(PcKey::Up), Press(PcKey::Down),
                                                          Press(PcKey::Right), Press(PcKey::Left)}},
        DecodeCase{"ModifiedArrow", "\x1b[1;5C", {Press(PcKey::Right)}},
        DecodeCase{"FunctionKeys", "\x1bOP\x1b[15~\x1b[24~\x1b[[B", {Press(PcKey::F1), Press(PcKey::F5),
                                                                      Press(PcKey::F12), Press(PcKey::F2)}},
        DecodeCase{"EditingKeys", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~\x1b[H\x1b[4~",
                   {Press(PcKey::Insert), Press(PcKey::Delete), Press(PcKey::PageUp), Press(PcKey::PageDown),
                    Press(PcKey::Home), Press(PcKey::End)}},
        DecodeCase{"ShiftTab", "\x1b[Z", {Press(PcKey::Tab)}},
        DecodeCase{"TextBeyondAsciiIsNoKey", "\xc3\xa9q", {Press(PcKey::Q)}}),
    [](const auto& param) { return std::string(param.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Progressive, Decodes,
    ::testing::Values(
        DecodeCase{"SpacePressRepeatRelease", "\x1b[32u\x1b[32;1:2u\x1b[32;1:3u",
                   {Press(PcKey::Space), Repeat(PcKey::Space), Release(PcKey::Space)}},
        DecodeCase{"EscIsNotAmbiguous", "\x1b[27u\x1b[27;1:3u", {Press(PcKey::Esc), Release(PcKey::Esc)}},
        DecodeCase{"EnterAndKeypadEnter", "\x1b[13u\x1b[57414;1:3u",
                   {Press(PcKey::Enter), Release(PcKey::KeypadEnter)}},
        DecodeCase{"ScrollLockRelease", "\x1b[57359u\x1b[57359;1:3u",
                   {Press(PcKey::ScrollLock), Release(PcKey::ScrollLock)}},
        DecodeCase{"Modifiers", "\x1b[57441;2u\x1b[57448;5:3u\x1b[57443;3u",
                   {Press(PcKey::LeftShift), Release(PcKey::RightCtrl), Press(PcKey::LeftAlt)}},
        DecodeCase{"ShiftedLetterWithAlternateKey", "\x1b[97:65;2u", {Press(PcKey::A)}},
        DecodeCase{"LegacyFormsWithEvents", "\x1b[1;1:3A\x1b[3;1:3~\x1b[1;1:2P",
                   {Release(PcKey::Up), Release(PcKey::Delete), Repeat(PcKey::F1)}},
        DecodeCase{"KeypadAndLocks", "\x1b[57399u\x1b[57362u\x1b[57358;1:3u",
                   {Press(PcKey::Keypad0), Press(PcKey::Pause), Release(PcKey::CapsLock)}},
        // Ctrl+C breaks on its press only; the Ctrl key itself is a key.
        DecodeCase{"CtrlC", "\x1b[57442;5u\x1b[99;5u\x1b[99;5:3u", {Press(PcKey::LeftCtrl), Break}},
        DecodeCase{"Answers", "\x1b[?0u\x1b[?11u\x1b[?62;22c",
                   {TerminalInput{Kind::KeyboardFlags}, TerminalInput{Kind::KeyboardFlags, PcKey::Esc, Event::Press, 11},
                    TerminalInput{Kind::DeviceAttributes}}},
        DecodeCase{"AnswerWithoutProtocol", "\x1b[?1;2c", {TerminalInput{Kind::DeviceAttributes}}}),
    [](const auto& param) { return std::string(param.param.name); });

// Malformed, unknown or truncated input is dropped, and what follows it is
// still read.
INSTANTIATE_TEST_SUITE_P(
    Malformed, Decodes,
    ::testing::Values(
        DecodeCase{"UnknownEvent", "\x1b[32;1:9ua", {Press(PcKey::A)}},
        DecodeCase{"ZeroModifiers", "\x1b[32;0ua", {Press(PcKey::A)}},
        DecodeCase{"NumberTooLarge", "\x1b[99999999999999999999ua", {Press(PcKey::A)}},
        DecodeCase{"UnknownCode", "\x1b[57999u\x1b[99~\x1b[5Aa", {Press(PcKey::A)}},
        DecodeCase{"UnknownFinal", "\x1b[1;5ya", {Press(PcKey::A)}},
        DecodeCase{"IntermediateBytes", "\x1b[1$~a", {Press(PcKey::A)}},
        DecodeCase{"ControlByteInsideASequence", "\x1b[1;\ra", {Press(PcKey::Enter), Press(PcKey::A)}},
        DecodeCase{"OverlongSequence", "\x1b[" + std::string(100, '1') + "ua", {Press(PcKey::A)}},
        DecodeCase{"UnknownSs3", "\x1bOza", {Press(PcKey::A)}},
        DecodeCase{"OtherPrivateAnswers", "\x1b[>1;2;3c\x1b[=5ua", {Press(PcKey::A)}},
        DecodeCase{"TruncatedCsi", "\x1b[1;5", {}},
        DecodeCase{"TruncatedSs3", "\x1bO", {}},
        DecodeCase{"TruncatedConsoleKey", "\x1b[[", {}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(TerminalInputDecoder, WaitsForTheRestOfASequenceAcrossReads) {
    TerminalInputDecoder decoder;
    EXPECT_TRUE(decoder.Feed("\x1b[32;1:").empty());
    EXPECT_TRUE(decoder.Waiting());
    EXPECT_EQ(decoder.Feed("3u"), std::vector<TerminalInput>{Release(PcKey::Space)});
    EXPECT_FALSE(decoder.Waiting());
}

TEST(TerminalInputDecoder, InputThatNeverEndsASequenceIsDropped) {
    TerminalInputDecoder decoder;
    EXPECT_TRUE(decoder.Feed("\x1b[" + std::string(5000, '1')).empty());
    EXPECT_FALSE(decoder.Waiting());
}

// Random bytes, rich in the characters sequences are made of, in random
// pieces: nothing crashes and every key is a real PC key.
TEST(TerminalInputDecoder, SurvivesRandomInput) {
    std::mt19937 random(12345);
    const std::string alphabet = "\x1b\x1b\x1b[[[O;;::0123456789?<>~uABCPZ \r\x03\x7f\x80\xff";
    TerminalInputDecoder decoder;
    for (int round = 0; round < 20000; ++round) {
        std::string piece(random() % 12, ' ');
        for (char& c : piece) {
            c = alphabet[random() % alphabet.size()];
        }
        for (const TerminalInput& input : decoder.Feed(piece)) {
            ASSERT_LT(static_cast<int>(input.key), PcKeyCount);
        }
        if (round % 7 == 0) {
            decoder.Flush();
        }
    }
}

}  // namespace
