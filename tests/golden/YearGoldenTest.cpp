// Golden years: every folder under tests/golden-years is a state whose year
// is due and a seed. Its state (state.txt, in the text form of seneschal-state)
// is built in a fresh game directory, the built seneschal-year plays one year
// of it with the seed, and the dump of the state it wrote and the news it left
// (msg.dat) must equal the recorded out.txt and msg.dat line for line.
//
// A folder holds:
//   state.txt  the state, its year due, with comments that say what the year
//              should show
//   seed       the year's seed
//   out.txt    the expected dump of the state after the year
//   msg.dat    the expected news
//   report     the expected first line the year program prints
//
// With SENESCHAL_GOLDEN_REFRESH=all (or the names of some folders) the test
// writes the expected files from the current program instead:
// scripts/refresh-golden.sh does that, and the diff is then reviewed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "golden/GoldenFiles.h"
#include "support/TempDir.h"

namespace seneschal::test {
namespace {

const fs::path kYears = fs::path(SENESCHAL_SOURCE_DIR) / "tests" / "golden-years";

struct PlayedYear {
    std::string out;
    std::string news;
    std::string report;
};

// Builds the folder's state, plays its year and reads what the year left.
void playYear(const fs::path& folder, const fs::path& work, PlayedYear& played) {
    const fs::path game = work / "game";
    fs::create_directory(game);
    const std::optional<std::string> seedText = readWhole(folder / "seed");
    ASSERT_TRUE(seedText.has_value()) << "no seed";
    const std::string seed = seedText->substr(0, seedText->find_first_of(" \r\n"));
    std::string errors;
    ASSERT_EQ(
        run(game,
            {SENESCHAL_STATE_BIN, "build", (folder / "state.txt").string(), "-o", "game.state"},
            &errors),
        0)
        << errors;
    const fs::path report = work / "report";
    // The year's report, its standard output, kept beside the game directory.
    ASSERT_EQ(
        run(game, {SENESCHAL_YEAR_BIN, "--once", "--seed", seed, "game.state"}, &errors, report), 0)
        << errors;
    ASSERT_EQ(run(game, {SENESCHAL_STATE_BIN, "dump", "game.state", "-o", "out.txt"}, &errors), 0)
        << errors;
    played.out = readWhole(game / "out.txt").value_or("");
    played.news = readWhole(game / "msg.dat").value_or("");
    const std::string text = readWhole(report).value_or("");
    played.report = text.substr(0, text.find('\n') + 1);
}

void expectSame(const std::string& name, const char* file, const std::string& expected,
                const std::string& actual) {
    const std::string difference = firstDifference(expected, actual);
    if (difference.empty()) return;
    ADD_FAILURE() << name << "/" << file << " differs from the year played at " << difference
                  << "\nIf the change is intended: scripts/refresh-golden.sh " << name
                  << ", then review the diff.";
}

TEST(GoldenYears, EveryYearPlaysAsRecorded) {
    const std::vector<std::string> names = folderNames(kYears);
    ASSERT_FALSE(names.empty()) << "no golden year in " << kYears;
    for (const std::string& name : names) {
        SCOPED_TRACE("golden year " + name);
        const fs::path folder = kYears / name;
        TempDir work;
        PlayedYear played;
        ASSERT_NO_FATAL_FAILURE(playYear(folder, fs::path(work.path()), played));
        if (refreshing(name)) {
            ASSERT_TRUE(writeWhole(folder / "out.txt", played.out));
            ASSERT_TRUE(writeWhole(folder / "msg.dat", played.news));
            ASSERT_TRUE(writeWhole(folder / "report", played.report));
            continue;
        }
        for (const auto& [file, actual] :
             {std::pair<const char*, const std::string*>{"out.txt", &played.out},
              {"msg.dat", &played.news},
              {"report", &played.report}}) {
            const std::optional<std::string> expected = readWhole(folder / file);
            ASSERT_TRUE(expected.has_value())
                << "no " << file << ": run scripts/refresh-golden.sh " << name;
            expectSame(name, file, *expected, *actual);
        }
    }
}

}  // namespace
}  // namespace seneschal::test
