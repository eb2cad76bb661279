// The chart of the years as a picture outside the game: each house's total
// and land (its fief) year by year from the record of the years, as SVG for
// a web page or a file of its own. The end screen draws the same totals on
// its page; this is the picture that can be kept.
#pragma once

#include <string>
#include <string_view>

#include "app/YearBook.h"
#include "state/GameState.h"

namespace seneschal {

// Whose lines a chart draws. The totals of every house are told to every
// house each year (the chronicle's standings); a house's land is its own
// until the game has ended.
struct ChartSight {
    int house = 0;  // the house the chart is for; 0 once every house's land may be shown
};

// The chart as an <svg> element (UTF-8), with the house names in its key.
[[nodiscard]] std::string yearChartSvg(const GameState& game, const YearBook& book,
                                       ChartSight sight);

// The same as a file of its own: the XML declaration, then the chart.
[[nodiscard]] std::string yearChartFile(const GameState& game, const YearBook& book);

// Where the end of a game leaves its chart: beside the state, as its record
// of the years is ("game.state.chart.svg").
[[nodiscard]] inline std::string yearChartPathFor(const std::string& gameState) {
    return gameState + ".chart.svg";
}

// Writes the chart of an ended game beside the state gameState (its links
// followed already): a new file renamed over that name, never written through
// a link that stands there. False, with the reason in error, when it cannot.
bool writeYearChart(const std::string& gameState, const GameState& game, const YearBook& book,
                    std::string& error);

}  // namespace seneschal
