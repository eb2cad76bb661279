// The games written out: CSV (one row a game) and JSON (one object a game,
// with its years' series), and the SVG picture of one game's houses.
#pragma once

#include <string>
#include <vector>

#include "tournament/Game.h"

namespace seneschal::tournament {

[[nodiscard]] std::string gamesCsv(const std::vector<GameResult>& games);
[[nodiscard]] std::string gamesJson(const std::vector<GameResult>& games);
// Each house's total, fief and ducats over the years of the game, one panel
// each, in the houses' colours, with axes and a legend.
[[nodiscard]] std::string gameChartSvg(const GameResult& game);

}  // namespace seneschal::tournament
