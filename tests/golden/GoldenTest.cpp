// Replays: every folder under tests/golden is a recorded session. Its state
// (state.txt, in the text form of seneschal-state) is built, the built
// seneschal plays its key script headless with its seed in a fresh game
// directory, and the screen log and the dump of the handed-over state must
// equal the recorded screens.log and out.txt line for line.
//
// A scenario folder holds:
//   state.txt   the state in the text form of docs/state-format.md
//   keys        the key script (read below)
//   seed        the random seed, 0..59
//   msg.dat, helpc.bld   optional; copied into the game directory
//   screens.log the expected headless log, its last line how the session ended
//   out.txt     the expected dump of the handed-over state; absent when the
//               session ends with ESC ESC or runs out of keys, and then no
//               state may be written
//
// The key script is text. A line beginning with "#" is a comment; on every
// other line each character is one key and the line end is none. "\e" is ESC,
// "\\" a backslash and "\xHH" the byte HH.
//
// With SENESCHAL_GOLDEN_REFRESH=all (or the names of some scenarios) in the
// environment the test writes the expected files of those scenarios from the
// current program instead of comparing them: scripts/refresh-golden.sh does
// that, and the diff is then reviewed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "golden/GoldenFiles.h"
#include "support/TempDir.h"

namespace seneschal::test {
namespace {

namespace fs = std::filesystem;

const fs::path kScenarios = fs::path(SENESCHAL_SOURCE_DIR) / "tests" / "golden";
#ifdef SENESCHAL_STATE_BIN
const char* const kStateBin = SENESCHAL_STATE_BIN;
#else
const char* const kStateBin = "seneschal-state";
#endif
const char* const kGameBin = SENESCHAL_BIN;

bool isHexDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// The bytes of a key script, or the reason it cannot be read.
bool decodeKeys(const std::string& script, std::string& keys, std::string& problem) {
    std::istringstream lines(script);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.starts_with('#')) continue;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] != '\\') {
                keys.push_back(line[i]);
                continue;
            }
            const char e = i + 1 < line.size() ? line[i + 1] : '\0';
            if (e == 'e' || e == '\\') {
                keys.push_back(e == 'e' ? '\x1b' : '\\');
                ++i;
            } else if (e == 'x' && i + 3 < line.size() && isHexDigit(line[i + 2]) &&
                       isHexDigit(line[i + 3])) {
                keys.push_back(static_cast<char>(std::stoi(line.substr(i + 2, 2), nullptr, 16)));
                i += 3;
            } else {
                problem = "keys line " + std::to_string(number) + ": unknown escape at column " +
                          std::to_string(i + 1);
                return false;
            }
        }
    }
    return true;
}

// The exit status that goes with the end line of a log.
int statusOfEnd(const std::string& log) {
    const size_t last = log.rfind("\n===", log.size() >= 2 ? log.size() - 2 : 0);
    const std::string end = last == std::string::npos ? "" : log.substr(last + 1);
    return end.starts_with("=== keys exhausted") ? 4 : 0;
}

// What one replay produced.
struct Replay {
    std::string screens;
    std::optional<std::string> out;  // the dump of the handed-over state, if one was written
    int status = -1;
};

// One scenario: its folder, and a fresh game directory to play it in.
class ScenarioReplay {
  public:
    explicit ScenarioReplay(std::string name)
        : name_(std::move(name)),
          folder_(kScenarios / name_),
          game_(fs::path(work_.path()) / "game") {}

    void check() {
        ASSERT_FALSE(work_.path().empty());
        fs::create_directory(game_);
        Replay r;
        ASSERT_NO_FATAL_FAILURE(replay(r));
        if (refreshing(name_)) {
            record(r);
        } else {
            compare(r);
        }
    }

  private:
    // Builds the state, plays the keys and dumps what was handed over.
    void replay(Replay& r) {
        const std::optional<std::string> script = readWhole(folder_ / "keys");
        const std::optional<std::string> seedText = readWhole(folder_ / "seed");
        ASSERT_TRUE(script.has_value()) << "no keys";
        ASSERT_TRUE(seedText.has_value()) << "no seed";
        std::string keys;
        std::string problem;
        ASSERT_TRUE(decodeKeys(*script, keys, problem)) << problem;
        ASSERT_TRUE(writeWhole(fs::path(work_.path()) / "keys", keys));
        const std::string seed = seedText->substr(0, seedText->find_first_of(" \r\n"));
        for (const char* name : {"msg.dat", "helpc.bld"}) {
            if (fs::exists(folder_ / name)) fs::copy_file(folder_ / name, game_ / name);
        }
        std::string errors;
        ASSERT_EQ(
            run(game_, {kStateBin, "build", (folder_ / "state.txt").string(), "-o", "game.state"},
                &errors),
            0)
            << errors;
        const fs::path outState = fs::path(work_.path()) / "out.state";
        const fs::path log = fs::path(work_.path()) / "screens.log";
        r.status = run(game_,
                       {kGameBin, "--headless", "--seed", seed, "--keys",
                        (fs::path(work_.path()) / "keys").string(), "--screens", log.string(),
                        "--out", outState.string(), "game.state"},
                       &errors);
        r.screens = readWhole(log).value_or("");
        ASSERT_EQ(r.status, statusOfEnd(r.screens)) << errors;
        if (!fs::exists(outState)) return;
        const fs::path dump = fs::path(work_.path()) / "out.txt";
        ASSERT_EQ(run(game_, {kStateBin, "dump", outState.string(), "-o", dump.string()}, &errors),
                  0)
            << errors;
        r.out = readWhole(dump);
    }

    void record(const Replay& r) {
        ASSERT_TRUE(writeWhole(folder_ / "screens.log", r.screens));
        if (r.out) {
            ASSERT_TRUE(writeWhole(folder_ / "out.txt", *r.out));
        } else {
            fs::remove(folder_ / "out.txt");
        }
    }

    // Reports the first line where an expected file and the replay part.
    void expectSame(const char* file, const std::string& expected, const std::string& actual) {
        const std::string difference = firstDifference(expected, actual);
        if (difference.empty()) return;
        ADD_FAILURE() << name_ << "/" << file << " differs from the replay at " << difference
                      << "\nIf the change is intended: scripts/refresh-golden.sh " << name_
                      << ", then review the diff.";
    }

    void compare(const Replay& r) {
        const std::optional<std::string> screens = readWhole(folder_ / "screens.log");
        ASSERT_TRUE(screens.has_value())
            << "no screens.log: run scripts/refresh-golden.sh " << name_;
        expectSame("screens.log", *screens, r.screens);
        const std::optional<std::string> out = readWhole(folder_ / "out.txt");
        if (out) {
            ASSERT_TRUE(r.out.has_value()) << "no state was handed over";
            expectSame("out.txt", *out, *r.out);
        } else {
            EXPECT_FALSE(r.out.has_value()) << "a state was handed over; none is expected";
        }
    }

    std::string name_;
    TempDir work_;
    fs::path folder_;
    fs::path game_;
};

// Every folder_ with a state.txt is a scenario; a new folder_ is played the next
// time the test runs.
TEST(Golden, EveryScenarioReplaysAsRecorded) {
    const std::vector<std::string> names = folderNames(kScenarios);
    ASSERT_FALSE(names.empty()) << "no scenario in " << kScenarios;
    for (const std::string& name : names) {
        SCOPED_TRACE("scenario " + name);
        ScenarioReplay(name).check();
    }
}

TEST(GoldenKeys, ScriptsDecodeToTheirBytes) {
    const struct {
        const char* script;
        const char* keys;
    } cases[] = {
        {"abc\n", "abc"},   {"# a comment\nQ\n", "Q"}, {"\\e\\e", "\x1b\x1b"},
        {"a\\\\b", "a\\b"}, {"\\x41\\x1b", "A\x1b"},   {"1 2\r\n3", "1 23"},
    };
    for (const auto& c : cases) {
        std::string keys;
        std::string problem;
        EXPECT_TRUE(decodeKeys(c.script, keys, problem)) << c.script;
        EXPECT_EQ(keys, c.keys) << c.script;
    }
    for (const char* bad : {"\\q", "ab\\", "\\x4"}) {
        std::string keys;
        std::string problem;
        EXPECT_FALSE(decodeKeys(bad, keys, problem)) << bad;
        EXPECT_NE(problem.find("unknown escape"), std::string::npos) << bad;
    }
}

}  // namespace
}  // namespace seneschal::test
