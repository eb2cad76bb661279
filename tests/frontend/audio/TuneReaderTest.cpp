/*
 * Checks the reader that turns the text of a tune into notes, each with a frequency, a length and
 * the share of that length that sounds. Every text gets a new reader, which starts at octave 4
 * with quarter notes at 120 a minute, and its notes are drawn one by one until there are no more.
 * Correct commands, malformed ones and generated texts are covered in turn. Bad input is passed
 * over and leaves the settings as they were, so the note after it shows whether anything changed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frontend/audio/TuneReader.h"

namespace seneschal::test {
namespace {

// The limit turns an endless reader into a failed count instead of a hung test.
std::vector<Note> readAll(std::string_view text) {
    std::vector<Note> notes;
    TuneReader reader(text);
    Note n;
    while (reader.next(n)) {
        notes.push_back(n);
        if (notes.size() > 1000) break;  // a reader that never ends fails below
    }
    return notes;
}

struct Expected {
    double hz;
    double seconds;
    // The share for a note played normally. Rests give 0, and "ml" and "ms" give 1 and 0.75, so
    // those cases name it.
    double sounding = 7.0 / 8.0;
};

void expectNotes(std::string_view text, const std::vector<Expected>& expected) {
    const std::vector<Note> got = readAll(text);
    // A wrong count leaves this helper before the loop could index past the shorter list, but the
    // caller still goes on to its next text.
    ASSERT_EQ(got.size(), expected.size()) << '"' << text << '"';
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].hz, expected[i].hz, 0.01) << '"' << text << "\" note " << i + 1;
        EXPECT_NEAR(got[i].seconds, expected[i].seconds, 1e-9)
            << '"' << text << "\" note " << i + 1;
        EXPECT_NEAR(got[i].sounding, expected[i].sounding, 1e-9)
            << '"' << text << "\" note " << i + 1;
    }
}

TEST(TuneReader, TheFanfareOfAnElevation) {
    expectNotes("o3 l16 f8gfag ba o4c", {{349.23, 0.25},
                                         {392.00, 0.125},
                                         {349.23, 0.125},
                                         {440.00, 0.125},
                                         {392.00, 0.125},
                                         {493.88, 0.125},
                                         {440.00, 0.125},
                                         {523.25, 0.125}});
    double total = 0;
    for (const Note& n : readAll("o3 l16 f8gfag ba o4c")) total += n.seconds;
    EXPECT_NEAR(total, 1.125, 1e-9);
}

TEST(TuneReader, Commands) {
    struct Case {
        const char* text;
        std::vector<Expected> notes;
    };
    // A length on a note holds for that note alone: after "l8", "a4" lasts 0.5 s and leaves the
    // default at 0.25 s. Each dot multiplies by 1.5, so "a8.." is 0.25 x 2.25 = 0.5625 s. Note
    // numbers count semitones from 1 at the C of octave 0: 34 is 33 steps up, two octaves and nine
    // semitones, the A of 220 Hz. Number 0 is a rest.
    const std::vector<Case> cases = {
        {"c", {{523.25, 0.5}}},  // octave 4, quarter notes, 120 a minute at first
        {"o3 a l8 a a4 a2 a1", {{440, 0.5}, {440, 0.25}, {440, 0.5}, {440, 1}, {440, 2}}},
        {"o3 c# d- e+ f b- b",
         {{277.18, 0.5},
          {277.18, 0.5},
          {349.23, 0.5},
          {349.23, 0.5},
          {466.16, 0.5},
          {493.88, 0.5}}},
        {"o3 c- b#", {{246.94, 0.5}, {523.25, 0.5}}},  // across the octave's ends
        {"o2 > a < < a", {{440, 0.5}, {110, 0.5}}},
        {"o0 c o6 b", {{32.70, 0.5}, {3951.07, 0.5}}},
        {"t60 o3 p4 a l2 p8 a", {{0, 1, 0}, {440, 1}, {0, 0.5, 0}, {440, 2}}},
        {"o3 a4. a8.. p4.", {{440, 0.75}, {440, 0.5625}, {0, 0.75, 0}}},
        {"o3 ml a ms a mn a mf a mb a",
         {{440, 0.5, 1}, {440, 0.5, 0.75}, {440, 0.5}, {440, 0.5}, {440, 0.5}}},
        {"n34 n0 n1 n84 l8 n46.",
         {{220, 0.5}, {0, 0.5, 0}, {32.70, 0.5}, {3951.07, 0.5}, {440, 0.375}}},
        {"O3 L16 F8 G", {{349.23, 0.25}, {392, 0.125}}},
    };
    for (const Case& c : cases) expectNotes(c.text, c.notes);
}

TEST(TuneReader, MalformedTextIsSkippedNeverACrash) {
    struct Case {
        const char* text;
        std::vector<Expected> notes;
    };
    // A setting out of range is dropped, while steps past the last octave stop there: many "<" end
    // at octave 0, where A is 55 Hz, and many ">" at octave 6, where it is 3520 Hz. Only the first
    // four dots count, and only the first sharp or flat. The text with raw bytes is split in two
    // because an "a" right after \x01 would be read as part of the hex escape.
    const std::vector<Case> cases = {
        {"", {}},
        {"   ", {}},
        {"x o3 a", {{440, 0.5}}},                  // unknown letter
        {"o3 l a", {{440, 0.5}}},                  // length without its number
        {"o a", {{880, 0.5}}},                     // octave without its number
        {"o9 a o-1 a", {{880, 0.5}, {880, 0.5}}},  // out of range; "-1" is stray
        {"p a n", {{880, 0.5}}},                   // rest and note number without numbers
        {"l0 l65 t31 t256 n85 a", {{880, 0.5}}},
        {"a0 a65 a99999999999999999999", {{880, 0.5}, {880, 0.5}, {880, 0.5}}},
        {"12 ; , a", {{880, 0.5}}},  // stray digits and marks
        {"m mx a", {{880, 0.5}}},
        {"a#- a+#", {{932.33, 0.5}, {932.33, 0.5}}},
        {"<<<<<<<<a >>>>>>>>>>>a", {{55, 0.5}, {3520, 0.5}}},
        {"a4.........", {{880, 0.5 * 1.5 * 1.5 * 1.5 * 1.5}}},
        {"\xff\x80\x01"
         "a",
         {{880, 0.5}}},
    };
    for (const Case& c : cases) expectNotes(c.text, c.notes);
}

TEST(TuneReader, AnyTextGivesFiniteNotesAndEnds) {
    // Every text of a small alphabet, pseudo-random but the same each run.
    const std::string alphabet = "abcdefgnplotm<>#+-.0123456789 xz";
    uint32_t state = 12345;
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const int length = static_cast<int>(state % 24);
        for (int i = 0; i < length; ++i) {
            state = state * 1664525U + 1013904223U;
            // The high bits choose the letter: in a generator that wraps at 2^32 the low five
            // bits, which would decide among 32 letters, repeat after 32 steps.
            text += alphabet[(state >> 16) % alphabet.size()];
        }
        // Needed for the empty text: with a length of 0 the loop above never advances the state,
        // and all later rounds would be empty as well.
        state = state * 1664525U + 1013904223U;
        const std::vector<Note> notes = readAll(text);
        // A note uses up at least one character, so there can be no more notes than characters.
        EXPECT_LE(notes.size(), text.size()) << text;
        for (const Note& n : notes) {
            EXPECT_TRUE(std::isfinite(n.hz) && n.hz >= 0) << text;
            // A whole note at 32 quarter notes a minute lasts 7.5 s, and four dots bring it to
            // about 38 s, so 60 leaves room.
            EXPECT_TRUE(n.seconds > 0 && n.seconds <= 60) << text;
            EXPECT_TRUE(n.sounding >= 0 && n.sounding <= 1) << text;
        }
    }
}

}  // namespace
}  // namespace seneschal::test
