/*
 * Checks how command lines turn into an Options value or a refusal. Each test hands its arguments
 * to one helper, which calls parseOptions as main would and returns an optional: filled when the
 * line is accepted, empty when it is refused. Accepted lines are judged by the fields they set,
 * refused ones by a piece of the message. The later tests are tables, so a new combination of
 * options is usually one more row.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/Options.h"

namespace seneschal {
namespace {

std::optional<Options> parse(std::vector<const char*> args, std::string* error = nullptr) {
    // The program's name takes slot 0, as in main: {"my.state"} reaches the parser with a count of
    // 2. Unlike main's argv, the array has no null after its last entry, so only the count bounds
    // it.
    args.insert(args.begin(), "seneschal");
    std::string e;
    auto o = parseOptions(static_cast<int>(args.size()), args.data(), e);
    // Copied whether or not the parse succeeded, so a caller's earlier text is overwritten.
    if (error != nullptr) *error = e;
    return o;
}

TEST(Options, PlayDemoAndHeadless) {
    EXPECT_EQ(parse({})->statePath, "game.state");
    EXPECT_EQ(parse({})->mode, Mode::play);
    EXPECT_EQ(parse({"my.state"})->statePath, "my.state");
    EXPECT_EQ(parse({"--demo"})->mode, Mode::demo);
    EXPECT_FALSE(parse({"--demo"})->window);
    EXPECT_TRUE(parse({"--demo", "--window"})->window);
    // 0 stands for no --level given; it cannot be typed, as the option takes 1..4.
    EXPECT_EQ(parse({"--demo"})->level, 0) << "the usual level";
    EXPECT_EQ(parse({"--demo", "--level", "4"})->level, 4);
    EXPECT_TRUE(parse({"--window", "my.state"})->window);
    const auto h = parse({"--headless", "--keys", "k", "--screens", "log", "--seed", "59", "s"});
    ASSERT_TRUE(h);
    EXPECT_EQ(h->mode, Mode::headless);
    EXPECT_EQ(h->keysPath, "k");
    EXPECT_EQ(h->screensPath, "log");
    // 59 is the highest seed accepted; the table of refusals below tries 60.
    EXPECT_EQ(h->seed, 59);
    EXPECT_EQ(h->statePath, "s");
    EXPECT_EQ(h->outPath, "s");  // the state itself unless --out says otherwise
    EXPECT_EQ(parse({"--headless", "--keys", "k", "--out", "o", "s"})->outPath, "o");
    EXPECT_EQ(parse({"--headless", "--keys", "-", "--journal", "--resume"})->resume,
              Options::Resume::yes);
}

TEST(Options, ResumeAndFreshAnswerTheQuestionOfAnUnfinishedJournal) {
    struct Case {
        std::vector<const char*> args;
        Options::Resume resume;
    };
    // The rows differ in their number of arguments (0, 1, 2, 4, 5), so the size printed on a
    // failure tells which one broke.
    for (const Case& c :
         {Case{{}, Options::Resume::ask}, Case{{"--resume"}, Options::Resume::yes},
          Case{{"--fresh", "my.state"}, Options::Resume::no},
          Case{{"--headless", "--keys", "k", "--journal"}, Options::Resume::ask},
          Case{{"--headless", "--keys", "k", "--journal", "--fresh"}, Options::Resume::no}}) {
        const auto o = parse(c.args);
        ASSERT_TRUE(o) << c.args.size();
        EXPECT_EQ(o->resume, c.resume) << c.args.size();
    }
}

TEST(Options, WideAndNarrowChooseTheCellsOfThePage) {
    struct Case {
        std::vector<const char*> args;
        CellWidth cells;
    };
    // Repeating --wide is accepted; only --wide together with --narrow is refused, in the next
    // test.
    for (const Case& c : {Case{{}, CellWidth::automatic}, Case{{"--wide"}, CellWidth::wide},
                          Case{{"--narrow", "my.state"}, CellWidth::narrow},
                          Case{{"--demo", "--wide", "--wide"}, CellWidth::wide}}) {
        const auto o = parse(c.args);
        ASSERT_TRUE(o) << c.args.size();
        EXPECT_EQ(o->cells, c.cells) << c.args.size();
    }
}

TEST(Options, BadCommandLinesAreRefusedWithAReason) {
    struct Case {
        std::vector<const char*> args;
        const char* says;
    };
    // Several rows sit just beside an accepted line: --resume in headless play fails here only for
    // want of --journal, and level 5 is one past the top.
    for (const Case& c :
         {Case{{"--headless"}, "--headless needs --keys"}, Case{{"--keys"}, "--keys needs a value"},
          Case{{"--keys", "k"}, "belong to --headless"},
          Case{{"--frobnicate"}, "unknown option --frobnicate"},
          Case{{"a", "b"}, "only one state file"},
          Case{{"--headless", "--keys", "k", "--seed", "60"}, "0..59"},
          Case{{"--headless", "--keys", "k", "--seed", "x"}, "0..59"},
          Case{{"--resume", "--fresh"}, "give one of them"},
          Case{{"--wide", "--narrow"}, "give one of them"},
          Case{{"--window", "--narrow"}, "for play in the terminal"},
          Case{{"--headless", "--keys", "k", "--wide"}, "for play in the terminal"},
          Case{{"--demo", "--resume"}, "no journal to act on in a new demo game"},
          Case{{"--demo", "--fresh"}, "no journal to act on in a new demo game"},
          Case{{"--headless", "--keys", "k", "--resume"}, "go with --journal in headless play"},
          Case{{"--headless", "--keys", "k", "--fresh"}, "go with --journal in headless play"},
          Case{{"--headless", "--keys", "k", "--window"}, "--window is for live play"},
          Case{{"--demo", "--level", "5"}, "--level takes 1..4"},
          Case{{"--demo", "--level"}, "--level needs a value"},
          Case{{"--level", "2", "my.state"}, "--level belongs to --demo"}}) {
        std::string error;
        EXPECT_FALSE(parse(c.args, &error));
        // A substring is enough, so the rest of a message may be reworded without touching the
        // table.
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace seneschal
