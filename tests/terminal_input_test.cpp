// The terminal key decoder: what it accepts, and what it must survive.
#include <gtest/gtest.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>

#include "platform/terminal/terminal_input.h"

namespace {

// Heap bytes in use, so a test can see how much the decoder holds at most.
std::atomic<long long> heapInUse{0};
// Highest value heapInUse has reached since the last store; a test sets it to the current use
// before it measures, so that earlier peaks do not count.
std::atomic<long long> heapPeak{0};

// Counts what malloc_usable_size reports rather than the size asked for, because Free can ask for
// the same number again and so needs no size stored beside the block. A request for zero bytes
// becomes one byte: operator new must return a non-null pointer, while malloc(0) may return null,
// which would be taken here for a lack of memory.
void* Allocate(std::size_t size) {
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    // The addition returns the total it produced itself, so a peak is seen even if another thread
    // frees memory right after.
    const long long now = heapInUse += static_cast<long long>(malloc_usable_size(memory));
    long long peak = heapPeak.load();
    // A failed exchange reloads peak with the stored value, so the loop stops as soon as another
    // thread has recorded at least as much, and a spurious failure only tries again.
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
    }
    return memory;
}

// Deleting a null pointer is allowed and must leave the count alone.
void Free(void* memory) {
    if (memory != nullptr) {
        // The size has to be read before the block is freed; afterwards the pointer may not be
        // asked about.
        heapInUse -= static_cast<long long>(malloc_usable_size(memory));
        std::free(memory);
    }
}

}  // namespace

// Replacements for the global operators must stand outside the unnamed namespace. They serve the
// whole test program, so the count includes allocations by the test and by GoogleTest, and tests
// can compare only differences. The standard array form of new calls this one and is counted too.
void* operator new(std::size_t size) { return Allocate(size); }
void operator delete(void* memory) noexcept { Free(memory); }
// The size passed in is ignored: it is the size requested, which can be smaller than the usable
// size that was added.
void operator delete(void* memory, std::size_t) noexcept { Free(memory); }

namespace {

using Kind = TerminalInput::Kind;
using Event = KeyEventKind;

TerminalInput Press(PcKey key) { return {Kind::Key, key, Event::Press}; }
TerminalInput Repeat(PcKey key) { return {Kind::Key, key, Event::Repeat}; }
TerminalInput Release(PcKey key) { return {Kind::Key, key, Event::Release}; }
const TerminalInput Break{Kind::Break};
const TerminalInput Suspend{Kind::Suspend};

// Flush stands for the silence after the last byte. Without it a lone ESC would stay undecided
// between the Esc key and the start of a sequence.
std::vector<TerminalInput> DecodeAll(TerminalInputDecoder& decoder, std::string_view bytes) {
    std::vector<TerminalInput> all = decoder.Feed(bytes);
    for (const TerminalInput& input : decoder.Flush()) {
        all.push_back(input);
    }
    return all;
}

// One input and the events it must give however it is cut into reads; three tests run every case.
// The bytes are built from C literals, so a zero byte in a literal would end the string early.
struct DecodeCase {
    const char* name;
    std::string bytes;
    std::vector<TerminalInput> expected;
};

// Each case decoded three ways, and every way must give the same keys; a
// failure names the case.
void ExpectEachDecodes(const std::vector<DecodeCase>& cases) {
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        {
            TerminalInputDecoder decoder;
            EXPECT_EQ(DecodeAll(decoder, c.bytes), c.expected) << "all at once";
            EXPECT_EQ(decoder.Patience(), std::nullopt);
        }
        // Over a slow link a sequence may come in pieces; a piece must never
        // be taken for keys of its own.
        {
            TerminalInputDecoder decoder;
            std::vector<TerminalInput> all;
            for (char byte : c.bytes) {
                for (const TerminalInput& input : decoder.Feed(std::string_view(&byte, 1))) {
                    all.push_back(input);
                }
            }
            for (const TerminalInput& input : decoder.Flush()) {
                all.push_back(input);
            }
            EXPECT_EQ(all, c.expected) << "one byte at a time";
        }
        // In two reads, split at every byte; the reads come close together,
        // so nothing is flushed between them.
        for (std::size_t split = 0; split <= c.bytes.size(); ++split) {
            TerminalInputDecoder decoder;
            std::vector<TerminalInput> all = decoder.Feed(std::string_view(c.bytes).substr(0, split));
            for (const TerminalInput& input : DecodeAll(decoder, std::string_view(c.bytes).substr(split))) {
                all.push_back(input);
            }
            EXPECT_EQ(all, c.expected) << "two reads, split after " << split << " bytes";
        }
    }
}

TEST(Decodes, Legacy) {
    ExpectEachDecodes({
            DecodeCase{"Letters", "aZ", {Press(PcKey::A), Press(PcKey::Z)}},
            DecodeCase{"SpaceEnterTabBackspace", " \r\t\x7f", {Press(PcKey::Space), Press(PcKey::Enter),
                                                               Press(PcKey::Tab), Press(PcKey::Backspace)}},
            DecodeCase{"ShiftedSymbolsGiveTheirKey", "!?_", {Press(PcKey::Digit1), Press(PcKey::Slash),
                                                             Press(PcKey::Minus)}},
            DecodeCase{"LoneEscIsEsc", "\x1b", {Press(PcKey::Esc)}},
            DecodeCase{"EscEsc", "\x1b\x1b", {Press(PcKey::Esc), Press(PcKey::Esc)}},
            DecodeCase{"CtrlCIsABreak", "\x03", {Break}},
            DecodeCase{"CtrlZIsTheStop", "\x1a", {Suspend}},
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
            DecodeCase{"TextBeyondAsciiIsNoKey", "\xc3\xa9q", {Press(PcKey::Q)}}});
}

TEST(Decodes, Progressive) {
    ExpectEachDecodes({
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
            DecodeCase{"CtrlZ", "\x1b[57442;5u\x1b[122;5u\x1b[122;5:3u", {Press(PcKey::LeftCtrl), Suspend}},
            DecodeCase{"Answers", "\x1b[?0u\x1b[?11u\x1b[?62;22c",
                       {TerminalInput{Kind::KeyboardFlags}, TerminalInput{Kind::KeyboardFlags, PcKey::Esc, Event::Press, 11},
                        TerminalInput{Kind::DeviceAttributes}}},
            DecodeCase{"AnswerWithoutProtocol", "\x1b[?1;2c", {TerminalInput{Kind::DeviceAttributes}}}});
}

// Pasted text is no key, whatever it holds; what comes after the paste is.
TEST(Decodes, BracketedPaste) {
    ExpectEachDecodes({
            DecodeCase{"TextIsDropped", "a\x1b[200~hello world\x1b[201~b", {Press(PcKey::A), Press(PcKey::B)}},
            DecodeCase{"KeysAndControlBytesInsideAreText", "\x1b[200~\x1b[A\x1bx\x03\r\x1b\x1b[27u\x1b[201~q",
                       {Press(PcKey::Q)}},
            DecodeCase{"NearMissesOfTheEndMarkerAreText", "\x1b[200~\x1b[201\x1b[20~\x1b[2011~\x1b\x1b[201~z",
                       {Press(PcKey::Z)}},
            DecodeCase{"AStartInsideAPasteIsText", "\x1b[200~x\x1b[200~y\x1b[201~z", {Press(PcKey::Z)}},
            DecodeCase{"Empty", "\x1b[200~\x1b[201~a", {Press(PcKey::A)}},
            DecodeCase{"AnEndWithoutAStartIsNoKey", "\x1b[201~a", {Press(PcKey::A)}},
            DecodeCase{"EscRightAfterThePaste", "\x1b[200~abc\x1b[201~\x1b", {Press(PcKey::Esc)}},
            DecodeCase{"ProtocolKeysAfterThePaste", "\x1b[200~abc\x1b[201~\x1b[27u\x1b[27;1:3u",
                       {Press(PcKey::Esc), Release(PcKey::Esc)}},
            DecodeCase{"UnfinishedPasteTakesEverythingAfterIt", "\x1b[200~abc\x1b", {}}});
}

// The terminal's answers to queries, as they come when they come late:
// control strings are no keys, whatever they hold; an ESC other than ST ends
// one, and the key it starts is read.
TEST(Decodes, LateAnswers) {
    ExpectEachDecodes({
            DecodeCase{"KittyGraphics", "\x1b_Gi=31;OK\x1b\\a", {Press(PcKey::A)}},
            DecodeCase{"TermcapInDcs", "\x1bP1+r524742=3136373737323136\x1b\\\x1bP0+r\x1b\\a", {Press(PcKey::A)}},
            DecodeCase{"ColourEndedByBell", "\x1b]4;255;rgb:eeee/eeee/eeee\x07" "a", {Press(PcKey::A)}},
            DecodeCase{"ColourEndedBySt", "\x1b]4;255;rgb:eeee/eeee/eeee\x1b\\a", {Press(PcKey::A)}},
            DecodeCase{"PrivacyMessageAndStartOfString", "\x1b^secret\x1b\\\x1bXtext\x07" "a", {Press(PcKey::A)}},
            DecodeCase{"ControlBytesAndKeysInsideAreText", "\x1bP\r \x03q\x7f\x1b\\", {}},
            DecodeCase{"AKeyEndsAStringWithoutItsEnd", "\x1bP1+r5247\x1b[27u", {Press(PcKey::Esc)}},
            DecodeCase{"ALoneEscEndsAStringAndIsEsc", "\x1b]4;255;rgb:ee\x1b", {Press(PcKey::Esc)}},
            DecodeCase{"DeviceAttributes", "\x1b[?62;4;22c", {TerminalInput{Kind::DeviceAttributes}}}});
}

// Malformed, unknown or truncated input is dropped, and what follows it is
// still read.
TEST(Decodes, Malformed) {
    ExpectEachDecodes({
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
            DecodeCase{"TruncatedConsoleKey", "\x1b[[", {}}});
}

constexpr auto LoneEscapeWait = TerminalInputDecoder::LoneEscapeWait;
constexpr auto UnendedTextWait = TerminalInputDecoder::UnendedTextWait;

TEST(TerminalInputDecoder, WaitsForTheRestOfASequenceAcrossReads) {
    TerminalInputDecoder decoder;
    EXPECT_TRUE(decoder.Feed("\x1b[32;1:").empty());
    EXPECT_EQ(decoder.Patience(), LoneEscapeWait);
    EXPECT_EQ(decoder.Feed("3u"), std::vector<TerminalInput>{Release(PcKey::Space)});
    EXPECT_EQ(decoder.Patience(), std::nullopt);
}

// Parameters that never end are dropped as they come, and are never keys,
// up to the byte that is no parameter.
TEST(TerminalInputDecoder, InputThatNeverEndsASequenceIsDropped) {
    TerminalInputDecoder decoder;
    for (int piece = 0; piece < 100; ++piece) {
        EXPECT_TRUE(decoder.Feed(piece == 0 ? "\x1b[" + std::string(5000, '1') : std::string(5000, ';')).empty());
    }
    EXPECT_EQ(decoder.Patience(), UnendedTextWait);
    EXPECT_EQ(decoder.Feed("u\r"), std::vector<TerminalInput>{Press(PcKey::Enter)});
    EXPECT_TRUE(decoder.Feed("\x1b[" + std::string(100, '2')).empty());
    EXPECT_TRUE(decoder.Flush().empty());
    EXPECT_EQ(decoder.Feed("a"), std::vector<TerminalInput>{Press(PcKey::A)});
}

// A terminal may pause inside a long paste: the decoder waits the paste's
// patience, not a lone Esc's, and an end marker cut by the pause still ends it.
TEST(TerminalInputDecoder, APauseInsideAPasteWaitsThePastesPatience) {
    const std::string start = "\x1b[200~", rest = "a\x1b\x1b[B\x1b[201~c";
    for (std::size_t split = 0; split < rest.find('c'); ++split) {
        TerminalInputDecoder decoder;
        std::vector<TerminalInput> all = decoder.Feed(start + rest.substr(0, split));
        EXPECT_EQ(decoder.Patience(), UnendedTextWait) << "split after " << split << " bytes";
        for (const TerminalInput& input : DecodeAll(decoder, rest.substr(split))) {
            all.push_back(input);
        }
        EXPECT_EQ(all, std::vector<TerminalInput>{Press(PcKey::C)}) << "split after " << split << " bytes";
    }
}

// A paste or an answer whose end never comes is over after a silence of its
// patience (the front end's Flush), wherever it was cut; keys come again.
TEST(TerminalInputDecoder, TextWithoutItsEndIsOverAfterItsPatience) {
    for (const std::string unended : {"\x1b[200~abc", "\x1b[200~abc\x1b[20", "\x1bP1+r5247", "\x1b_Gi=31"}) {
        TerminalInputDecoder decoder;
        EXPECT_TRUE(decoder.Feed(unended).empty()) << unended.substr(1);
        EXPECT_EQ(decoder.Patience(), UnendedTextWait) << unended.substr(1);
        EXPECT_TRUE(decoder.Flush().empty()) << unended.substr(1);
        EXPECT_EQ(decoder.Patience(), std::nullopt) << unended.substr(1);
        EXPECT_EQ(decoder.Feed("q\x1b[27u"), (std::vector<TerminalInput>{Press(PcKey::Q), Press(PcKey::Esc)}))
            << unended.substr(1);
    }
}

// Input that never pauses cannot keep a paste open for ever: past its
// limit the paste is dropped only up to the next ESC, which a protocol key
// starts with.
TEST(TerminalInputDecoder, APasteFloodWithoutAnEndStopsAtItsLimit) {
    TerminalInputDecoder decoder;
    EXPECT_TRUE(decoder.Feed("\x1b[200~").empty());
    const std::string flood(1000, ' '), key = "\x1b[32u";
    std::size_t sent = 0;
    for (; sent + flood.size() + key.size() <= TerminalInputDecoder::LongestPaste; sent += flood.size() + key.size()) {
        ASSERT_TRUE(decoder.Feed(flood + key).empty()) << "a key inside the paste, at " << sent;
    }
    EXPECT_TRUE(decoder.Feed(std::string(TerminalInputDecoder::LongestPaste - sent + 1, ' ')).empty());
    EXPECT_EQ(decoder.Feed(key), std::vector<TerminalInput>{Press(PcKey::Space)});
}

// The limit falls on the same byte however the reads split the paste: here
// inside a key's sequence, so that key is dropped with the paste and the
// next one comes.
TEST(TerminalInputDecoder, APastesLimitIsTheSameHoweverItIsRead) {
    const std::string key = "\x1b[32u";
    const std::string bytes =
        "\x1b[200~" + std::string(TerminalInputDecoder::LongestPaste - 3, 'x') + key + "y" + key;
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, bytes.size()}) {
        TerminalInputDecoder decoder;
        std::vector<TerminalInput> all;
        for (std::size_t from = 0; from < bytes.size(); from += piece) {
            for (const TerminalInput& input : decoder.Feed(std::string_view(bytes).substr(from, piece))) {
                all.push_back(input);
            }
        }
        EXPECT_EQ(all, std::vector<TerminalInput>{Press(PcKey::Space)}) << "read " << piece << " bytes at a time";
    }
}

// A huge paste read a piece at a time, its end marker cut between two
// pieces: nothing of it is held, and the key after it still comes.
TEST(TerminalInputDecoder, AHundredMegabytePasteIsNotHeld) {
    // 65,536 bytes a piece and 1,600 pieces.
    constexpr std::size_t Piece = 64 * 1024, Pieces = 100 * 1024 * 1024 / Piece;
    std::string text(Piece, 'x');
    const std::string start = "\x1b[200~", end = "\x1b[201~";
    TerminalInputDecoder decoder;
    std::vector<TerminalInput> keys;
    // Read after the test's own buffers are allocated, so the 64 KB of text is not charged to the
    // decoder.
    const long long before = heapInUse.load();
    heapPeak.store(before);
    // Overwrites as many bytes as it inserts, so the piece keeps its length.
    text.replace(0, start.size(), start);
    keys = decoder.Feed(text);
    // Puts plain text back over the start marker for the pieces that follow.
    text.replace(0, start.size(), start.size(), 'x');
    // Feeds pieces 1 to 1,598; the first has gone before and the last, with the cut marker, comes
    // after.
    for (std::size_t piece = 1; piece + 1 < Pieces; ++piece) {
        EXPECT_TRUE(decoder.Feed(text).empty());
    }
    // The piece now ends in ESC [ 2, and the next read begins with 01~.
    text.replace(Piece - 3, 3, end.substr(0, 3));
    EXPECT_TRUE(decoder.Feed(text).empty());
    EXPECT_EQ(decoder.Feed(end.substr(3) + "a"), std::vector<TerminalInput>{Press(PcKey::A)});
    EXPECT_TRUE(keys.empty());
    // The decoder's own pieces and a few key events; a paste held would be
    // a hundred megabytes.
    EXPECT_LT(heapPeak.load() - before, 32 * 1024);
}

// Random bytes, rich in the characters sequences are made of, in random
// pieces: nothing crashes and every key is a real PC key.
TEST(TerminalInputDecoder, SurvivesRandomInput) {
    // The seed is fixed and the engine's output is set by the standard, so a failure can be
    // repeated.
    std::mt19937 random(12345);
    // Repeating a character raises its odds: ESC and [ appear three times each, so that sequences
    // begin often.
    const std::string alphabet = "\x1b\x1b\x1b[[[O;;::0123456789?<>~uABCPZ \r\x03\x7f\x80\xff";
    // One decoder serves all rounds, so what one piece leaves unfinished meets the random start of
    // the next.
    TerminalInputDecoder decoder;
    for (int round = 0; round < 20000; ++round) {
        // From 0 to 11 bytes, so empty reads occur too.
        std::string piece(random() % 12, ' ');
        for (char& c : piece) {
            c = alphabet[random() % alphabet.size()];
        }
        for (const TerminalInput& input : decoder.Feed(piece)) {
            // Checked for every kind of event, so the key field of a break or an answer must be in
            // range as well.
            ASSERT_LT(static_cast<int>(input.key), PcKeyCount);
        }
        // Puts a silence after rounds 0, 7, 14 and so on, wherever in a sequence the bytes happen
        // to stop.
        if (round % 7 == 0) {
            decoder.Flush();
        }
    }
}

}  // namespace
