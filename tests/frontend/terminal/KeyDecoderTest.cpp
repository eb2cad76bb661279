/*
 * Runs terminal bytes through a KeyDecoder and compares what comes out with the keys the game
 * should get. Tables of cases go through decode(), which turns every result into one string, so a
 * single comparison checks kind, order and silence together. An ESC byte may be a key or the start
 * of a sequence and time alone settles it, so the cases mark where timeOut() is called. One test
 * drives feed() and pending() by hand, and the last two check the code page lookup and the ESC
 * delay setting on their own.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/terminal/KeyDecoder.h"
#include "frontend/terminal/TerminalFrontEnd.h"
#include "platform/Cp437.h"

namespace seneschal::test {
namespace {

// What the decoder gives for a run of terminal bytes, fed one at a time. In
// the input, '|' stands for the ESC delay passing with nothing more; in the
// result, '#' stands for a screenshot request, '%' for the view of the last
// year (F5), '&' the chronicle (F6), '!' a pact taken (F9) and "@row,col;" for a click.
std::string decode(std::string_view input, bool utf8 = true) {
    // A new decoder for each call, so a sequence left unfinished by one case cannot leak into the
    // next.
    KeyDecoder decoder(utf8);
    std::string keys;
    auto take = [&](const std::optional<DecodedKey>& k) {
        if (!k) return;
        switch (k->kind) {
            case DecodedKey::Kind::key:
                keys += static_cast<char>(k->byte);
                break;
            case DecodedKey::Kind::screenshot:
                keys += '#';
                break;
            case DecodedKey::Kind::view:
                // Any view byte other than 5 or 6 shows as '!'.
                keys += k->byte == 5 ? '%' : k->byte == 6 ? '&' : '!';
                break;
            case DecodedKey::Kind::click: {
                char cell[32];
                // The buffer holds even the longest pair: two 32-bit numbers of 11 characters,
                // three signs and the end mark make 26.
                std::snprintf(cell, sizeof cell, "@%d,%d;", k->row, k->col);
                keys += cell;
                break;
            }
        }
    };
    for (char c : input) {
        if (c == '|') {
            take(decoder.timeOut());
        } else {
            // Where char is signed, 0xC3 would be negative; the cast hands it over as 195.
            take(decoder.feed(static_cast<uint8_t>(c)));
        }
    }
    // There is no timeOut() at the end: a start still pending stays out of the result, which is
    // why a lone ESC without '|' is expected to give an empty string.
    return keys;
}

struct Case {
    const char* what;
    // A view made from a plain literal stops at the first zero byte, so a case that feeds one must
    // give its length, as Ctrl-Space does.
    std::string_view bytes;
    std::string_view keys;
};

TEST(KeyDecoder, PlainKeysAreTheirOwnByte) {
    const Case cases[] = {
        {"letters and digits", "Qq0W9", "Qq0W9"},
        {"Enter stays carriage return", "\r", "\r"},
        {"Backspace sends delete, the game knows 8", "\x7f", "\x08"},
        {"control keys", "\x01\x1a", "\x01\x1a"},
        {"Ctrl-Space gives nothing", std::string_view("\0A", 2), "A"},
    };
    for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.what;
}

TEST(KeyDecoder, EscapeAloneIsToldApartFromSequences) {
    // Where a sequence gives nothing, a plain key after it shows that the decoder has recovered
    // and swallows no more than the sequence. The expected ESC and 8 are separate literals because
    // a hex escape takes every hex digit that follows: "\x1b8" would be read as one number.
    const Case cases[] = {
        {"ESC then the delay", "\x1b|", "\x1b"},
        {"nothing before the delay passes", "\x1b", ""},
        {"ESC ESC, the way out of the game", "\x1b\x1b|", "\x1b\x1b"},
        {"ESC ESC each after its delay", "\x1b|\x1b|", "\x1b\x1b"},
        {"ESC pressed just before an arrow", "\x1b\x1b[A",
         "\x1b"
         "8"},
        {"Alt with a key gives nothing", "\x1bq|x", "x"},
        {"a sequence that never ends is dropped", "\x1b[1;|Q", "Q"},
        {"the start of ESC O alone is dropped", "\x1bO|5", "5"},
        {"a sequence broken by a new one", "\x1b[1\x1b[B", "2"},
        {"a control byte breaks a sequence and counts", "\x1b[\r", "\r"},
        {"an overlong sequence is dropped whole", "\x1b[11111111111111111111111A5", "5"},
    };
    for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.what;
}

TEST(KeyDecoder, CursorKeysAndKeypadGiveTheKeypadDigits) {
    // In application mode the key is the final letter less 0x40: 'p' (0x70) gives '0' (0x30), 'M'
    // (0x4D) gives carriage return (0x0D) and 'k' (0x6B) gives '+' (0x2B).
    const Case cases[] = {
        {"arrows", "\x1b[A\x1b[B\x1b[D\x1b[C", "8246"},
        {"arrows in application cursor mode", "\x1bOA\x1bOB\x1bOD\x1bOC", "8246"},
        {"Home and End", "\x1b[H\x1b[F\x1bOH\x1bOF", "7171"},
        {"Home and End as editing keys", "\x1b[1~\x1b[4~\x1b[7~\x1b[8~", "7171"},
        {"Page Up and Page Down", "\x1b[5~\x1b[6~", "93"},
        {"keypad centre", "\x1b[E\x1bOE\x1b[G", "555"},
        {"modified arrows still move", "\x1b[1;5A\x1b[1;2D", "84"},
        {"keypad in application mode",
         "\x1bOp\x1bOq\x1bOr\x1bOs\x1bOt\x1bOu\x1bOv\x1bOw\x1bOx\x1bOy", "0123456789"},
        {"application keypad Enter and signs", "\x1bOM\x1bOk\x1bOm\x1bOj\x1bOo\x1bOn", "\r+-*/."},
    };
    for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.what;
}

TEST(KeyDecoder, OtherSpecialKeysGiveNothingF12AsksForAScreenshotAndF5F6F9ForTheViews) {
    // F12 is number 24. 4294967320 is 2^32 + 24, so a 32-bit count that wrapped would take it for
    // F12; leading zeros, by contrast, must not make a number too long.
    const Case cases[] = {
        {"F1..F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", ""},
        {"F7, F8, F10, F11", "\x1b[18~\x1b[19~\x1b[21~\x1b[23~", ""},
        {"Linux console F1..F5", "\x1b[[A\x1b[[E", ""},
        {"Insert, Delete, back tab", "\x1b[2~\x1b[3~\x1b[Z", ""},
        {"rxvt shifted F-key", "\x1b[23$", ""},
        {"F12", "\x1b[24~", "#"},
        {"F5", "A\x1b[15~B", "A%B"},
        {"F6 and F9", "\x1b[17~\x1b[20~", "&!"},
        {"F12 among keys", "A\x1b[24~B", "A#B"},
        {"F12 with leading zeros", "\x1b[0000000024~", "#"},
        {"a number far past every key", "\x1b[99999999999999~5", "5"},
        {"a number that would wrap round to F12", "\x1b[4294967320~5", "5"},
        {"an overlong number", "\x1b[99999999999999999999~5", "5"},
    };
    for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.what;
}

// Clicks come as mouse reports, in either encoding: the left button's press
// on a cell (from 1 in the report, from 0 in the click); nothing for the rest.
TEST(KeyDecoder, ALeftButtonPressIsAClickOnACell) {
    // SGR reports give the column before the row: 12;5 is row 4, column 11. X10 sends three bytes,
    // each 32 more than its value: '+' (43) is column 11 and '&' (38) row 6, hence @5,10. In the
    // button number 4, 8 and 16 are modifiers and still click, while 32 (motion) and 64 (wheel) do
    // not.
    const Case cases[] = {
        {"SGR press", "\x1b[<0;12;5M", "@4,11;"},
        {"SGR press and release", "\x1b[<0;12;5M\x1b[<0;12;5m", "@4,11;"},
        {"with Shift, Alt or Ctrl", "\x1b[<4;1;1M\x1b[<8;2;1M\x1b[<16;3;1M", "@0,0;@0,1;@0,2;"},
        {"other buttons", "\x1b[<1;5;5M\x1b[<2;5;5M", ""},
        {"a drag", "\x1b[<32;6;5M", ""},
        {"the wheel", "\x1b[<64;5;5M\x1b[<65;5;5M", ""},
        {"far cells", "\x1b[<0;300;120M", "@119,299;"},
        {"a report without a cell", "\x1b[<0;0;5M\x1b[<0;5M\x1b[<0;1;2;3M", ""},
        {"a key after it", "\x1b[<0;2;3M6", "@2,1;6"},
        {"X10 press", "\x1b[M +&", "@5,10;"},
        {"X10 release and other buttons", "\x1b[M#+&\x1b[M!+&", ""},
        {"X10 bytes are never keys", "\x1b[M 66Q", "@21,21;Q"},
        {"X10 beyond ASCII", "\x1b[M \xff\xa1", "@128,222;"},
        {"a report cut off by the delay", "\x1b[M 6|6", "6"},
    };
    for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.what;
}

TEST(KeyDecoder, SequencesSplitAcrossReadsStillDecode) {
    // Byte by byte is how the decoder is always fed; what matters is that
    // nothing is given out before the sequence ends, and that a pending start
    // says so.
    KeyDecoder d;
    // feed() returns an optional, so false here means no key yet.
    EXPECT_FALSE(d.feed(0x1b));
    EXPECT_TRUE(d.pending());
    EXPECT_FALSE(d.feed('['));
    EXPECT_FALSE(d.feed('6'));
    EXPECT_TRUE(d.pending());
    const auto k = d.feed('~');
    // Stops the test here when there is no key, since the next line reads through k.
    ASSERT_TRUE(k);
    EXPECT_EQ(k->byte, '3');
    EXPECT_FALSE(d.pending());
}

TEST(KeyDecoder, CharactersBeyondAsciiBecomeTheirCodePage437Byte) {
    // A broken or cut-off character costs only itself: the A after a lone 0xC3 still arrives. Some
    // literals are split so that the letter is not read as another hex digit.
    const Case cases[] = {
        {"e acute in UTF-8", "\xc3\xa9", "\x82"},
        {"yen sign in UTF-8", "\xc2\xa5", "\x9d"},
        {"a character the display lacks",
         "\xe2\x82\xac"
         "A",
         "A"},  // the euro sign
        {"a broken character is dropped",
         "\xc3"
         "A",
         "A"},
        {"a stray continuation byte",
         "\xa9"
         "B",
         "B"},
        {"a character cut off by the delay", "\xe2\x82|C", "C"},
        // The pictures of control bytes type nothing: no ESC from a left arrow,
        // no Backspace from a card suit.
        {"a left arrow, the picture of ESC",
         "\xe2\x86\x90"
         "D",
         "D"},
        {"a spade", "\xe2\x99\xa0", ""},
        {"a section sign, the picture of byte 21", "\xc2\xa7", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.what;
    // With utf8 off a single byte is a whole character: 0xE9 is U+00E9, the same e acute that
    // takes two bytes above.
    EXPECT_EQ(decode("\xe9", false), "\x82") << "e acute in Latin-1";
    EXPECT_EQ(decode("\xa7", false), "") << "a section sign in Latin-1";
}

TEST(Cp437ByteOf, FindsTheDisplaysOwnCharacters) {
    EXPECT_EQ(cp437ByteOf(U'A'), 'A');
    // The lookup does give a byte for the picture of a control code, though the decoder types
    // nothing for a spade; the two must not be assumed to agree.
    EXPECT_EQ(cp437ByteOf(U'\u2660'), 6);    // spade
    EXPECT_EQ(cp437ByteOf(U'\u2302'), 127);  // house
    EXPECT_EQ(cp437ByteOf(U'\u00a0'), 255);
    EXPECT_FALSE(cp437ByteOf(U'\u20ac'));
    // Zero has no byte, which an empty result tells apart from a found byte 0.
    EXPECT_FALSE(cp437ByteOf(0));
}

TEST(EscapeDelay, TheUsersEscDelayWhereSet) {
    struct Setting {
        const char* value;
        int ms;
    };
    // Unset, empty, negative or partly numeric text falls back to 50 ms, while 0 is a valid
    // choice. Large values are held to 10000, even one too long for a 64-bit integer, rather than
    // treated as unreadable.
    const Setting cases[] = {{nullptr, 50}, {"", 50},         {"25", 25},
                             {"0", 0},      {"abc", 50},      {"-5", 50},
                             {"12ms", 50},  {"60000", 10000}, {"99999999999999999999", 10000}};
    for (const Setting& c : cases) {
        EXPECT_EQ(escapeDelayFrom(c.value), c.ms) << (c.value != nullptr ? c.value : "unset");
    }
}

}  // namespace
}  // namespace seneschal::test
