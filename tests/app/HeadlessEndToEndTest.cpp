// The built seneschal in headless mode, on states made with seneschal-state.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Programs.h"

namespace seneschal::test {
namespace {

// Runs the real programs as child processes: build() makes a state file, play() runs the game on
// it, and the tests compare exit status, error text, screen log and files. The game directory is
// kept free of the test's own files, so that dir.entries() shows exactly what the game left there.
class Headless : public ::testing::Test {
  protected:
    // Builds STATE from the text form with seneschal-state.
    std::string build(const std::string& text, const std::string& name = "game.state",
                      bool unchecked = false) {
        // The text form lies in the game directory only while the tool reads it; it is removed
        // below so that it does not turn up in dir.entries().
        const std::string source = dir.file(name + ".txt");
        // EXPECT and not ASSERT, because ASSERT needs a function returning void. After a failure
        // the path is still returned and the test goes on.
        EXPECT_TRUE(writeText(source, text));
        std::vector<std::string> args{"build", source, "-o", dir.file(name)};
        if (unchecked) args.emplace_back("--unchecked");
        const ProgramRun r = runProgram(kStateTool, args);
        EXPECT_EQ(r.status, 0) << r.err;
        ::unlink(source.c_str());
        return dir.file(name);
    }

    // Runs the phase on state with the keys; the log goes to screens.log.
    ProgramRun play(const std::string& state, const std::string& keys, const std::string& out) {
        EXPECT_TRUE(writeText(keysPath, keys));
        std::vector<std::string> args{"--headless", "--keys", keysPath, "--screens", logPath};
        // With out empty no --out is passed, and the hand-over then replaces the state itself.
        if (!out.empty()) args.insert(args.end(), {"--out", out});
        args.push_back(state);
        return runProgram(kGame, args);
    }

    TempDir dir;
    TempDir scratch;  // keys and log, apart from the game directory
    // Both paths are made from scratch, so they must stay declared after it.
    std::string keysPath = scratch.file("keys");
    std::string logPath = scratch.file("screens.log");
};

// Houses without vassals: each turn is the greeting and one key.
constexpr std::string_view kFourHouses = R"(houseCount 4
mapRows 10
mapCols 20
houseName 1 "Alpha"
houseName 2 "Bravo"
houseName 3 "Charlie"
houseName 4 "Delta"
houseControl 1 0 1 1
standing 1 2 3 0
)";

// House 2 has control 0 and house 4 has standing 0, so both are passed over and houses 1 and 3 are
// left.
TEST_F(Headless, GreetsOnlyTheHousesThatPlayInNumberOrder) {
    const std::string state = build(std::string(kFourHouses));
    // Two keys are just enough for two greetings; a third greeting would run out of keys and end
    // with status 4.
    const ProgramRun r = play(state, "ab", dir.file("out.state"));
    ASSERT_EQ(r.status, 0) << r.err;
    const ScreenLogFile log = readScreenLog(logPath);
    ASSERT_EQ(log.screens.size(), 2U);
    // The border is the house's number, and the text attribute is that colour plus 8, the bright
    // bit: 1 gives 09, 3 gives 0B.
    const struct {
        const char* greeting;
        const char* attr;
        int border;
    } expected[] = {{"Alpha, thy seneschal awaits orders", "09", 1},
                    {"Charlie, thy seneschal awaits orders", "0B", 3}};
    for (int i = 0; i < 2; ++i) {
        const Screen& s = log.screens[i];
        const std::u32string greeting = u32(expected[i].greeting);
        // The greeting starts in column 2. Alpha's has 34 characters, so it ends in column 35 and
        // the 5 columns from 36 to 40 must be blank.
        const int last = 1 + static_cast<int>(greeting.size());
        EXPECT_TRUE(s.header.starts_with("=== wait " + std::to_string(i + 1) + " page 0 "))
            << s.header;
        EXPECT_EQ(s.border, expected[i].border);
        EXPECT_EQ(s.text(22, 1, 1), U" ");
        EXPECT_EQ(s.text(22, 2, last), greeting);
        EXPECT_EQ(s.text(22, last + 1, 40), std::u32string(40 - last, U' '));
        EXPECT_EQ(s.attrOfAll(22, 2, last), expected[i].attr);
        EXPECT_EQ(s.text(24, 1, 40), U" Press any key to begin....             ");
        // The prompt's 26 characters fill columns 2 to 27; the attribute of the blanks after them
        // is not checked.
        EXPECT_EQ(s.attrOfAll(24, 2, 27), expected[i].attr);
        // The other 23 rows must be blank, so a greeting leaves nothing behind from the house
        // before.
        for (int row = 1; row <= 25; ++row) {
            if (row != 22 && row != 24) {
                EXPECT_EQ(s.text(row, 1, 40), std::u32string(40, U' ')) << row;
            }
        }
    }
    EXPECT_EQ(lastLine(log), "=== handover yup");
}

TEST_F(Headless, HandsOverToTheProgramOfTheDifficulty) {
    // Difficulties 1 and 2 lead to one program, 3 and 4 to the other. The first pair gives the
    // list its type, which the bare braces after it take on.
    for (const auto& [difficulty, program] :
         {std::pair{1, "yup"}, {2, "yup"}, {3, "yeval"}, {4, "yeval"}}) {
        const std::string state = build("houseCount 1\nmapRows 2\nmapCols 3\ndifficulty " +
                                        std::to_string(difficulty) + "\n");
        const std::string out = dir.file("out.state");
        const ProgramRun r = play(state, "x", out);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(lastLine(readScreenLog(logPath)), std::string("=== handover ") + program);
        EXPECT_EQ(readBytes(out), readBytes(state)) << "nothing was changed";
    }
}

TEST_F(Headless, RunningOutOfKeysWritesNothingAndExits4) {
    // The single house gets its greeting, which is logged as one screen, and then there is no key
    // to read.
    const std::string state = build("houseCount 1\nmapRows 2\nmapCols 3\n");
    const std::vector<uint8_t> before = readBytes(state);
    const ProgramRun r = play(state, "", "");
    EXPECT_EQ(r.status, 4);
    const ScreenLogFile log = readScreenLog(logPath);
    EXPECT_EQ(log.screens.size(), 1U);
    EXPECT_EQ(lastLine(log), "=== keys exhausted");
    EXPECT_EQ(readBytes(state), before);
    // No --out was given, so a save would have replaced the state and left a .bak beside it.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"game.state"});
}

TEST_F(Headless, ABadStateIsRefusedBeforeAnythingIsShown) {
    const std::string good = "houseCount 2\nmapRows 3\nmapCols 5\nvassal 1 duke 1 1\n";
    // Each message is only the start of what is expected after the path: the checksum case, for
    // one, goes on with digits that are not spelled out here.
    const struct {
        const char* what;
        std::string text;                                // built unchecked, or
        // Empty for the cases that are already bad through their text. The others are spoilt after
        // the build, so that the damage is in the finished file and not in what the tool was
        // given.
        std::function<void(std::vector<uint8_t>&)> cut;  // bytes spoilt afterwards
        std::string message;
    } cases[] = {
        {"kind 9",
         good + "cell 1 2 occupant 109\n",
         {},
         "occupant: cell (1, 2) holds kind 9, beyond 0..8"},
        {"terrain 12",
         good + "cell 2 4 terrain 12\n",
         {},
         "terrain: cell (2, 4) holds 12, beyond 0..11"},
        {"head link", good + "record 2 next 301\n", {}, "next: record 2 holds 301, beyond 0..300"},
        {"truncated", good, [](auto& b) { b.resize(b.size() / 2); },
         "truncated: the file ends inside field"},
        {"damaged", good, [](auto& b) { b[1000] ^= 1; }, "checksum mismatch: the file says 0x"},
        {"not a state", good,
         [](auto& b) {
             b.assign({'h', 'i', '\n'});
         },
         "not a state file (bad magic)"},
    };
    // The cases share one directory, so each starts by removing what an earlier one may have left.
    // The log is not removed: if one case writes it, the later ones fail their check as well.
    for (const auto& c : cases) {
        ::unlink(dir.file("game.state").c_str());
        ::unlink(dir.file("game.state.bak").c_str());
        // Built unchecked because some of the texts hold values out of range, which the game and
        // not the tool is to refuse here.
        const std::string state = build(c.text, "game.state", true);
        if (c.cut) {
            std::vector<uint8_t> bytes = readBytes(state);
            c.cut(bytes);
            ASSERT_TRUE(writeBytes(state, bytes));
        }
        const std::vector<uint8_t> before = readBytes(state);
        const ProgramRun r = play(state, "xyz", dir.file("out.state"));
        EXPECT_EQ(r.status, 1) << c.what;
        const std::string prefix = "seneschal: " + state + ": " + c.message;
        EXPECT_EQ(r.err.substr(0, prefix.size()), prefix) << c.what;
        // Counting the newlines holds the whole error to a single line, which the prefix check
        // alone would not.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.what << ": one line";
        EXPECT_FALSE(exists(logPath)) << c.what << ": nothing shown";
        EXPECT_EQ(readBytes(state), before) << c.what;
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"game.state"})
            << c.what << ": nothing written";
    }
    // With no file at all the full error text is compared, the system's reason included.
    const ProgramRun missing = play(dir.file("none.state"), "x", "");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "seneschal: " + dir.file("none.state") +
                               ": cannot be opened (No such file or directory)\n");
}

// Fields of other phases before, between and after ours, through a whole
// hand-over: house 1 answers its greeting with Q in the command loop, house 2
// (no vassals) with any key.
constexpr std::string_view kWithOtherPhases = R"(houseCount 2
mapRows 4
mapCols 6
houseName 1 "Alpha"
houseName 2 "Bravo"
vassal 1 duke 1 1
vassal 1 archer 2 3 order 0 0 7
raw harvest 1 12 -7 300 0
raw chronicle 2 "The year of the comet" "" "\x01\xFF"
raw tolls 1
order harvest terrain occupant freeSlotCount freeSlots row col kind next prev orderRow orderCol
    house orderDir chronicle houseStrength ducats fief urbanHoldings houseTotal houseControl
    standing recruitCost nextUnusedSlot dispatchCount houseCount mapRows mapCols difficulty
    alliance houseName tolls
)";

// The order line puts fields this phase does not use between those it does, and the raw lines add
// ones with negative numbers, an empty string and the bytes 01 and FF. Comparing whole files
// therefore catches a changed order as well as a changed value.
TEST_F(Headless, FieldsOfOtherPhasesGoOutUnchangedByteForByte) {
    const std::string state = build(std::string(kWithOtherPhases));
    const std::vector<uint8_t> before = readBytes(state);
    const std::string out = dir.file("next.state");
    const ProgramRun r = play(state, "QQ", out);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lastLine(readScreenLog(logPath)), "=== handover yup");
    EXPECT_EQ(readBytes(out), before);
    EXPECT_EQ(readBytes(state), before);
    // With --out naming another file the state is not replaced, so no .bak appears.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"game.state", "next.state"}));
}

TEST_F(Headless, HandingOverOntoTheStateKeepsThePreviousAsBak) {
    const std::string state = build(std::string(kWithOtherPhases));
    const std::vector<uint8_t> before = readBytes(state);
    const ProgramRun r = play(state, "QQ", "");
    ASSERT_EQ(r.status, 0) << r.err;
    // The turns change nothing, so this would hold even if nothing had been saved; the .bak below
    // is what shows that the state was replaced.
    EXPECT_EQ(readBytes(state), before);
    EXPECT_EQ(readBytes(state + ".bak"), before);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"game.state", "game.state.bak"}));
}

}  // namespace
}  // namespace seneschal::test

namespace seneschal::test {
namespace {

// The program's own inputs besides the state: the key script, the screen log,
// the place the state goes, and the command line itself.
TEST(HeadlessInputs, BadKeysLogsOutputsAndCommandLinesAreNamed) {
    // Here the key script lies beside the state, which is why it is listed among the entries at
    // the end.
    TempDir dir;
    const std::string state = dir.file("game.state");
    ASSERT_EQ(runProgram(kStateTool, {"new", "--seed", "2", "--houses", "1", "-o", state}).status,
              0);
    ASSERT_TRUE(writeText(dir.file("keys"), "xQ"));
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    // Status 1 goes with a key script, state or output state that cannot be used, status 2 with a
    // screen log that cannot be written or a faulty command line.
    const std::vector<Case> cases{
        {{"--headless", "--keys", dir.file("no-such-keys"), state},
         1,
         "cannot read the key script"},
        {{"--headless", "--keys", dir.file("keys"), "--screens", dir.file("no/such/dir/log"),
          state},
         2,
         "cannot write the screen log"},
        {{"--headless", "--keys", dir.file("keys"), "--out", dir.file("no/such/dir/out"), state},
         1,
         "no/such/dir/out"},
        {{"--headless", "--keys", dir.file("keys"), dir.file("no-such-state")}, 1, "no-such-state"},
        {{"--headless", "--keys"}, 2, "--keys needs a value"},
        {{"--bogus"}, 2, "unknown option --bogus"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runProgram(kGame, c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        // The text may stand anywhere in the error output, since paths and prefixes around it
        // differ from case to case.
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    // None of them touched the state or left anything beside it.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"game.state", "keys"}));
}

}  // namespace
}  // namespace seneschal::test
