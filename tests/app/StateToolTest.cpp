// The built seneschal-state: build, dump, check and new, and worlds it makes
// played through the built seneschal.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "Programs.h"
#include "app/StateLock.h"
#include "state/StateFile.h"
#include "state/YearFields.h"

namespace seneschal::test {
namespace {

// Input for the round trip from text to state and back. The map is drawn as 3 rows of 5
// characters, where the refusal cases give mapRows and mapCols instead. The last two lines, record
// and raw, are looked up word for word in the dump, so a change to either must be made in that
// test too.
constexpr std::string_view kText = R"(houseCount 2
difficulty 3
houseName 1 "Godfrey"
houseName 2 "Tancred"

terrain
.f~..
.f~^.
..~.C

owners
11.22
11.22
1..22

vassal 1 duke 0 0
vassal 1 knight 1 1 order 1 3 6
vassal 2 baron 1 4
record 5 prev 0
raw omens 2 "comet"
)";

// gtest builds a new fixture for each test, so a.state or g.state in one test is not the file of
// that name in another. Passes of a loop inside one test do share the directory.
class StateTool : public ::testing::Test {
  protected:
    TempDir dir;
};

// The dump need not repeat kText, so the texts are not compared. What must hold is that the state
// built from the dump equals, byte for byte, the state the dump was taken from.
TEST_F(StateTool, BuildingADumpGivesTheIdenticalFile) {
    ASSERT_TRUE(writeText(dir.file("a.txt"), std::string(kText)));
    ProgramRun r = runProgram(kStateTool, {"build", dir.file("a.txt"), "-o", dir.file("a.state")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    r = runProgram(kStateTool, {"dump", dir.file("a.state")});
    ASSERT_EQ(r.status, 0) << r.err;
    // The line breaks on both sides make this match a whole line, not part of a longer one.
    EXPECT_NE(r.out.find("\nrecord 5 prev 0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nraw omens 2 \"comet\"\n"), std::string::npos) << r.out;
    ASSERT_TRUE(writeText(dir.file("b.txt"), r.out));
    r = runProgram(kStateTool, {"build", dir.file("b.txt"), "-o", dir.file("b.state")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readBytes(dir.file("b.state")), readBytes(dir.file("a.state")));
    // The dump can go to a file too.
    r = runProgram(kStateTool, {"dump", dir.file("b.state"), "-o", dir.file("c.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    // b.txt holds what the first dump printed and c.txt what the second wrote through -o. As the
    // two states are equal, a difference here would lie in the way the dump is delivered.
    EXPECT_EQ(readBytes(dir.file("c.txt")), readBytes(dir.file("b.txt")));
}

// The first text fails while it is read, so its message gives a line number. The second can be
// read but fails the check of the finished state, and the third is the same text with that check
// turned off. The successful case has to stay last, because the check after the loop reads the
// file it leaves in out.
TEST_F(StateTool, RefusesBadInputAndWritesNothing) {
    const std::string out = dir.file("x.state");
    const struct {
        std::string text;
        std::vector<std::string> extra;
        int status;
        std::string message;  // after "seneschal-state: <text file>: "
    } cases[] = {
        {"houseCount 2\nmapRows 3\nmapCols 5\nvassal 3 duke 0 0\n",
         {},
         1,
         "line 4: vassal: 3 is beyond 1..2\n"},
        {"houseCount 2\nmapRows 3\nmapCols 5\ncell 0 0 terrain 12\n",
         {},
         1,
         "the game would refuse this state: terrain: cell (0, 0) holds 12, beyond 0..11\n"},
        {"houseCount 2\nmapRows 3\nmapCols 5\ncell 0 0 terrain 12\n", {"--unchecked"}, 0, ""},
    };
    // The output is removed at the start of a pass, not at its end: a file left by an earlier case
    // cannot pass for this one's, and the last case's file survives the loop.
    for (const auto& c : cases) {
        ::unlink(out.c_str());
        ASSERT_TRUE(writeText(dir.file("x.txt"), c.text));
        std::vector<std::string> args{"build", dir.file("x.txt"), "-o", out};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const ProgramRun r = runProgram(kStateTool, args);
        EXPECT_EQ(r.status, c.status) << c.text;
        EXPECT_EQ(exists(out), c.status == 0) << c.text;
        // An empty message stands for silence on stderr, so the program's prefix is left out as
        // well.
        const std::string expected =
            c.message.empty() ? "" : "seneschal-state: " + dir.file("x.txt") + ": " + c.message;
        EXPECT_EQ(r.err, expected);
    }
    // The unchecked state is refused by check, and by the game.
    const ProgramRun check = runProgram(kStateTool, {"check", out});
    EXPECT_EQ(check.status, 1);
    // The reason is the one build gave, but here it names the state file and lacks the words "the
    // game would refuse this state".
    EXPECT_EQ(check.err,
              "seneschal-state: " + out + ": terrain: cell (0, 0) holds 12, beyond 0..11\n");
}

// A bad command line ends with status 2, while bad contents of a file end with 1, as in the test
// above.
TEST_F(StateTool, ABadCommandLineIsNamed) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "a command is needed"},
        {{"paint"}, "unknown command paint"},
        {{"build", "a.txt"}, "build takes a TEXT file and -o STATE"},
        {{"new", "--houses", "7", "-o", "w.state"}, "--houses takes 1..6, not 7"},
        {{"new", "--rows", "x", "-o", "w.state"}, "--rows takes a number -99999..99999, not \"x\""},
        {{"new", "--seed", "-1", "-o", "w.state"},
         "--seed takes a number 0..4294967295, not \"-1\""},
        {{"new", "--colour", "red", "-o", "w.state"}, "unknown option --colour"},
        {{"new", "--difficulty"}, "--difficulty needs a value"},
        {{"new", "--level", "5", "-o", "w.state"}, "--level takes a number 1..4, not \"5\""},
        {{"hand", "w.state"}, "hand needs --house N"},
        {{"hand", "--house", "1"}, "hand takes one STATE file and --house N"},
        {{"hand", "w.state", "--house", "7"}, "--house takes a number 1..6, not \"7\""},
        {{"hand", "w.state", "--house", "1", "--level", "0"},
         "--level takes a number 1..4, not \"0\""},
    };
    for (const auto& [args, message] : cases) {
        const ProgramRun r = runProgram(kStateTool, args);
        EXPECT_EQ(r.status, 2) << message;
        // The message must come first with the usage right after it. The rest of the usage text is
        // left open, so it can change without touching this table.
        EXPECT_TRUE(r.err.starts_with("seneschal-state: " + message + "\nUsage: ")) << r.err;
    }
    EXPECT_TRUE(dir.entries().empty());
}

// --help answers alone and after every command, as the player's guide has it.
TEST_F(StateTool, HelpAnswersAfterEveryCommand) {
    // The first element spells out its type because the compiler cannot deduce one from the nested
    // braces that follow it.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                                 {"new", "--help"},
                                                 {"build", "-h"},
                                                 {"dump", "--help"},
                                                 {"check", "--help"},
                                                 {"new", "--players", "1", "--help"}}) {
        const ProgramRun r = runProgram(kStateTool, args);
        EXPECT_EQ(r.status, 0) << args.back() << ": " << r.err;
        // Help goes to stdout and begins with the same line whichever command it follows, unlike
        // the usage after an error, which goes to stderr.
        EXPECT_TRUE(r.out.starts_with("Usage: seneschal-state build")) << r.out;
    }
    EXPECT_TRUE(dir.entries().empty());
}

// New worlds of every house count, on maps from 1 x 1 to 40 x 60, load and
// play: every house answers its greeting with Q and the state is handed on.
TEST_F(StateTool, NewWorldsLoadAndPlay) {
    // Indexed by house count less one, so 1 house gets 1 x 1 and 6 houses get 40 x 1. A higher
    // count in the loop needs another entry here.
    const std::pair<int, int> sizes[] = {{1, 1}, {3, 5}, {25, 40}, {40, 60}, {7, 60}, {40, 1}};
    for (int houses = 1; houses <= 6; ++houses) {
        const auto [rows, cols] = sizes[houses - 1];
        // Appended, not added: GCC 12 warns wrongly of overlapping copies in "w" + a string.
        const std::string state =
            dir.file(std::string("w").append(std::to_string(houses)).append(".state"));
        ProgramRun r =
            runProgram(kStateTool, {"new", "--seed", "12", "--houses", std::to_string(houses),
                                    "--rows", std::to_string(rows), "--cols", std::to_string(cols),
                                    "--difficulty", "2", "-o", state});
        ASSERT_EQ(r.status, 0) << r.err;
        // Without --players the line says nothing of houses led by the computer; compare the
        // message in the test of levels below.
        EXPECT_EQ(r.out, state + ": a new world of " + std::to_string(rows) + " x " +
                             std::to_string(cols) + " for " + std::to_string(houses) +
                             " houses, seed 12\n");
        r = runProgram(kStateTool, {"check", state});
        EXPECT_EQ(r.status, 0) << r.err;
        // Six Qs are enough for the largest game. With fewer houses some are left over, and the
        // run must still end with status 0.
        ASSERT_TRUE(writeText(dir.file("keys"), "QQQQQQ"));
        r = runProgram(kGame, {"--headless", "--keys", dir.file("keys"), "--screens",
                               dir.file("log"), "--out", dir.file("next.state"), state});
        EXPECT_EQ(r.status, 0) << r.err;
        const ScreenLogFile log = readScreenLog(dir.file("log"));
        // One screen for each house: 3 houses must log exactly 3, so an extra question or a
        // skipped house shows up here.
        EXPECT_EQ(log.screens.size(), static_cast<size_t>(houses));
        EXPECT_EQ(lastLine(log), "=== handover yup");
    }
}

TEST_F(StateTool, TheSameSeedMakesTheSameWorld) {
    for (const char* name : {"a.state", "b.state"}) {
        const ProgramRun r = runProgram(kStateTool, {"new", "--seed", "77", "-o", dir.file(name)});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    EXPECT_EQ(readBytes(dir.file("a.state")), readBytes(dir.file("b.state")));
    const ProgramRun r = runProgram(kStateTool, {"new", "--seed", "78", "-o", dir.file("c.state")});
    ASSERT_EQ(r.status, 0) << r.err;
    // Without this, a tool that ignored its seed would pass the comparison above.
    EXPECT_NE(readBytes(dir.file("c.state")), readBytes(dir.file("a.state")));
}

// Who leads the houses and at what level. Both arrays are indexed by house number, so control[2]
// and houseLevel[2] speak of house 2; a control of 1 is a player and 0 the computer.
struct Seats {
    std::array<int16_t, kHouseSlots> control{};
    YearRecord year;
};

// Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
// After a failed load the test therefore goes on, and later mismatches may only follow from that
// first failure.
Seats seatsOf(const std::string& path) {
    auto game = std::make_unique<GameState>();
    StateFileLayout layout;
    std::string error;
    EXPECT_TRUE(readStateFile(path, *game, layout, error)) << error;
    return {game->houseControl, readYearRecord(layout)};
}

// The computer houses of a new world play at the level asked for; the
// players' houses have none until they are handed to the computer.
TEST_F(StateTool, ComputerHousesPlayAtTheLevelGivenAndAPlayersHouseIsHandedOver) {
    const std::string state = dir.file("g.state");
    ProgramRun r = runProgram(kStateTool, {"new", "--seed", "4", "--houses", "4", "--players", "2",
                                           "--level", "4", "-o", state});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, state +
                         ": a new world of 40 x 60 for 4 houses (2 led by the computer, "
                         "ruthless), seed 4\n");
    Seats seats = seatsOf(state);
    // With --players 2 of 4 houses, the players get houses 1 and 2 and the computer 3 and 4.
    EXPECT_EQ(seats.control[1], 1);
    EXPECT_EQ(seats.control[3], 0);
    EXPECT_EQ(seats.year.houseLevel[2], 0) << "a player's house has no level";
    EXPECT_EQ(seats.year.houseLevel[3], 4);
    EXPECT_EQ(seats.year.houseLevel[4], 4);

    r = runProgram(kStateTool, {"hand", state, "--house", "2", "--level", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with(state + ": house 2, ")) << r.out;
    // The level is told as a word: timid for 1 here, ruthless for 4 above.
    EXPECT_TRUE(r.out.ends_with(", is led by the computer (timid) from its next turn\n")) << r.out;
    seats = seatsOf(state);
    EXPECT_EQ(seats.control[1], 1) << "the other player stays";
    EXPECT_EQ(seats.control[2], 0);
    EXPECT_EQ(seats.year.houseLevel[2], 1);
    EXPECT_EQ(seats.year.houseLevel[3], 4);
    EXPECT_EQ(seats.year.phaseDue, PhaseDue::orders);
    // The usual level when none is asked for.
    ASSERT_EQ(runProgram(kStateTool, {"hand", state, "--house", "1"}).status, 0);
    // House 2 is already with the computer, so this hands over the last player's house, which is
    // allowed too.
    EXPECT_EQ(seatsOf(state).year.houseLevel[1], kUsualLevel);
}

TEST_F(StateTool, HandingOverIsRefusedWhereItCannotHoldAndChangesNothing) {
    const std::string state = dir.file("g.state");
    ASSERT_EQ(runProgram(kStateTool, {"new", "--seed", "4", "--houses", "2", "-o", state}).status,
              0);
    const std::vector<uint8_t> before = readBytes(state);
    // A game running on the state holds its lock: the change would be lost.
    {
        std::string error;
        // The test's own process takes the lock, and the tool runs into it as another program. The
        // lock lives only in this block, so that the refusals below come from their own causes.
        std::optional<StateLock> lock = StateLock::take(state, error);
        ASSERT_TRUE(lock) << error;
        const ProgramRun r = runProgram(kStateTool, {"hand", state, "--house", "1"});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.starts_with("seneschal-state: " + state + ": ")) << r.err;
    }
    // House 3 is within the 1..6 the command line takes, so it is refused only once the state is
    // known to have 2 houses: status 1, not 2.
    const ProgramRun beyond = runProgram(kStateTool, {"hand", state, "--house", "3"});
    EXPECT_EQ(beyond.status, 1);
    EXPECT_EQ(beyond.err, "seneschal-state: " + state + ": the game has 2 houses, no house 3\n");
    const ProgramRun missing =
        runProgram(kStateTool, {"hand", dir.file("none.state"), "--house", "1"});
    EXPECT_EQ(missing.status, 1);
    // One comparison at the end covers all three refusals.
    EXPECT_EQ(readBytes(state), before);
}

}  // namespace
}  // namespace seneschal::test
