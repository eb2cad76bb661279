// The tournament's command line: the players, the games' options and the files to write.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tournament/Tournament.h"

namespace seneschal::tournament {

struct CommandLine {
    TournamentPlan plan;
    int jobs = 0;  // 0: one for each core
    std::string csv;
    std::string json;
    int chart = 0;  // the game to picture, from 1; 0 none
    std::string svg;
    bool quiet = false;
    bool help = false;
    bool version = false;
};

extern const char* const kUsageText;

// The command line read; nullopt with the problem in one line when it is wrong.
[[nodiscard]] std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                                          std::string& problem);

}  // namespace seneschal::tournament
