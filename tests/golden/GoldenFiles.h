// What the replays and the golden years share: their expected files, read
// and written whole, the built programs run in a game directory, and the first
// line where two texts part.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace seneschal::test {

namespace fs = std::filesystem;

// Whether the expected files of the scenario are to be recorded afresh:
// SENESCHAL_GOLDEN_REFRESH holds "all" or the names of the scenarios.
bool refreshing(const std::string& name);

// The folders under parent that hold a state.txt, by name in order.
std::vector<std::string> folderNames(const fs::path& parent);

std::optional<std::string> readWhole(const fs::path& path);
bool writeWhole(const fs::path& path, const std::string& bytes);

// Runs program with args in directory (no shell); the exit status, or 128 +
// the signal that ended it. Its standard error is kept in *errors (it goes to
// a file beside the directory, so that the game directory holds game files
// only), and its standard output goes to output when one is named.
int run(const fs::path& directory, const std::vector<std::string>& args, std::string* errors,
        const fs::path& output = {});

// Empty when the texts agree; otherwise the first line that differs, with its number.
std::string firstDifference(const std::string& expected, const std::string& actual);

}  // namespace seneschal::test
