// The chronicle out of the game as a web page of its own, one file with
// nothing to fetch: the chart of the years (inline SVG), then each house's
// chronicle year by year, as seneschal-state chronicle --html writes it.
#pragma once

#include <string>

#include "app/YearBook.h"
#include "app/YearChart.h"
#include "state/GameState.h"

namespace seneschal {

// House house's page, or, for house 0, every house's; the chart shows the
// land of sight.house alone (0: every house's). Every house's lines and land
// are for an ended game alone: the caller sees to that.
[[nodiscard]] std::string chronicleHtml(const GameState& game, const YearBook& book, int house,
                                        ChartSight sight);

}  // namespace seneschal
