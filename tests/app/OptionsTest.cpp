#include <gtest/gtest.h>

#include <vector>

#include "app/Options.h"

namespace seneschal {
namespace {

std::optional<Options> parse(std::vector<const char*> args, std::string* error = nullptr) {
    args.insert(args.begin(), "seneschal");
    std::string e;
    auto o = parseOptions(static_cast<int>(args.size()), args.data(), e);
    if (error != nullptr) *error = e;
    return o;
}

TEST(Options, PlayDemoAndHeadless) {
    EXPECT_EQ(parse({})->statePath, "game.state");
    EXPECT_EQ(parse({})->mode, Mode::play);
    EXPECT_EQ(parse({"my.state"})->statePath, "my.state");
    EXPECT_EQ(parse({"--demo"})->mode, Mode::demo);
    const auto h = parse({"--headless", "--keys", "k", "--screens", "log", "--seed", "59", "s"});
    ASSERT_TRUE(h);
    EXPECT_EQ(h->mode, Mode::headless);
    EXPECT_EQ(h->keysPath, "k");
    EXPECT_EQ(h->screensPath, "log");
    EXPECT_EQ(h->seed, 59);
    EXPECT_EQ(h->statePath, "s");
    EXPECT_EQ(h->outPath, "s");  // the state itself unless --out says otherwise
    EXPECT_EQ(parse({"--headless", "--keys", "k", "--out", "o", "s"})->outPath, "o");
    EXPECT_EQ(parse({"--headless", "--keys", "-", "--journal", "--resume"})->resume,
              Options::Resume::yes);
}

TEST(Options, BadCommandLinesAreRefusedWithAReason) {
    struct Case {
        std::vector<const char*> args;
        const char* says;
    };
    for (const Case& c :
         {Case{{"--headless"}, "--headless needs --keys"}, Case{{"--keys"}, "--keys needs a value"},
          Case{{"--keys", "k"}, "belong to --headless"},
          Case{{"--frobnicate"}, "unknown option --frobnicate"},
          Case{{"a", "b"}, "only one state file"},
          Case{{"--headless", "--keys", "k", "--seed", "60"}, "0..59"},
          Case{{"--headless", "--keys", "k", "--seed", "x"}, "0..59"}}) {
        std::string error;
        EXPECT_FALSE(parse(c.args, &error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace seneschal
