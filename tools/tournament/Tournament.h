// A tournament: its games planned from the options (seats rotated game by
// game, houses and sizes drawn per round of seats) and played in parallel, the
// results in the order of the games whatever the number of jobs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tournament/Game.h"
#include "tournament/Players.h"

namespace seneschal::tournament {

struct WorldSize {
    int rows = kMaxMapRows;
    int cols = kMaxMapCols;
};

struct TournamentPlan {
    std::vector<PlayerKind> players;
    int games = 100;
    int fewestHouses = 0;  // 0: as many houses as players, at least 2
    int mostHouses = 0;
    std::vector<WorldSize> sizes{WorldSize{}};
    int difficulty = 4;
    int yearLimit = 0;
    int yearCap = 500;
    uint32_t seed = 1;
};

// The games of the plan. Game g seats player (h - 1 + g) mod P in house h, so
// that in every P games in a row each player takes each house number once;
// the number of houses and the world's size are drawn once for each such
// round, the sizes in turn.
[[nodiscard]] std::vector<GameSetup> planGames(const TournamentPlan& plan);

// Plays the games on the given number of threads; progress(done, total) is
// called from one thread at a time after each game.
[[nodiscard]] std::vector<GameResult> playGames(
    const std::vector<GameSetup>& games, int jobs,
    const std::function<void(int done, int total)>& progress = {});

}  // namespace seneschal::tournament
