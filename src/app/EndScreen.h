// The end of a game on a screen of our own, display page 5, which the game
// does not use: who won and why, the final standings with what each total
// counts (strength + 5 x fief + 20 a village + 40 a town + 100 a castle + a
// tenth of the ducats, docs/year.md), and a chart of each house's total over
// the years from the record of the years. Every front end shows it; any key
// ends the game.
#pragma once

#include <string_view>

#include "app/YearBook.h"
#include "platform/TextDisplay.h"
#include "state/GameState.h"

namespace seneschal {

inline constexpr int kEndPage = 5;
// The winner's fanfare, in the speaker's tune notation.
inline constexpr std::string_view kEndFanfare = "o3 l8 ceg o4 l4 c o3 l8 g o4 l2 c";

// Draws the end on page kEndPage. verdict is the standings' first line ("The
// game has ended in year 16. Tancred holds two thirds of the land, and wins
// the game.").
void drawEndScreen(TextDisplay& display, const GameState& game, const YearBook& book,
                   std::string_view verdict);

// The first line of the final standings (year/GameEnd.h finalStandings).
[[nodiscard]] std::string_view verdictOf(std::string_view standings);

}  // namespace seneschal
