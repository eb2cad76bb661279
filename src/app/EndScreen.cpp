/*
 * Draws the closing page of a game on a text display: the verdict at the top, a table of the
 * houses by standing, and a chart of their totals over the years. drawEndScreen clears the page,
 * then calls the two drawing helpers, which write to fixed rows that do not overlap. Nothing here
 * makes the page visible or waits for a key; the caller does both.
 */
#include "app/EndScreen.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/ChroniclePage.h"
#include "state/RuleTables.h"
#include "year/Treasury.h"

namespace seneschal {

namespace {

// Rows 1 to 3 are the verdict's. The table's heading is on row 4, six houses fill rows 5 to 10,
// and its notes stand on rows 12 and 13, right above the chart.
constexpr int kTableRow = 4;
constexpr int kChartTop = 14;
constexpr int kChartRows = 9;  // rows 14..22
constexpr int kChartLeft = 7;  // columns 7..40: the years, the axis before them
constexpr int kChartCols = kScreenCols - kChartLeft + 1;
constexpr int kYearsRow = 23;
constexpr int kKeyRow = 25;

const uint8_t kPlain = attribute(kLightGrey, kBlack);
// A row of the standings, 40 columns: place, house, total and its parts.
constexpr const char* kRowFormat = "%-3s%-10.10s %5d %5d %5d %4d %3d";
// The heading's widths must match kRowFormat column for column, or the titles drift from their
// numbers.
constexpr const char* kRowFormatText = "%-3s%-10.10s %5s %5s %5s %4s %3s";

// Text past the last column is cut off, not wrapped, so an overlong row cannot spill into the next
// one.
void put(TextDisplay& d, int row, int col, std::string_view text, uint8_t attr) {
    for (size_t i = 0; i < text.size() && col + static_cast<int>(i) <= kScreenCols; ++i) {
        d.putCell(kEndPage, row, col + static_cast<int>(i), static_cast<uint8_t>(text[i]), attr);
    }
}

uint8_t houseAttr(int house) {
    return attribute(brightColour(house), kBlack);
}

// A line break in a name becomes a blank, since the table gives each house a single row. An empty
// name becomes, say, "House 2".
std::string plainName(const GameState& game, int house) {
    std::string name;
    for (const char c : game.houseName[house].view()) name += c == '\n' ? ' ' : c;
    return name.empty() ? "House " + std::to_string(house) : name;
}

// The houses still in play by standing, then the others by number.
int ranked(const GameState& game, std::array<int, kHouseSlots>& order) {
    int n = 0;
    for (int place = 1; place <= game.houseCount; ++place) {
        for (int h = 1; h <= game.houseCount; ++h) {
            // Houses that share a place come out in order of their number.
            if (game.standing[h] == place) order[n++] = h;
        }
    }
    for (int h = 1; h <= game.houseCount; ++h) {
        if (game.standing[h] < 1) order[n++] = h;
    }
    return n;
}

void drawTable(TextDisplay& d, const GameState& game) {
    char heading[64];
    std::snprintf(heading, sizeof heading, kRowFormatText, "", "house", "total", "str", "land",
                  "hold", "duc");
    put(d, kTableRow, 1, heading, kPlain);
    std::array<int, kHouseSlots> order{};
    const int n = ranked(game, order);
    for (int i = 0; i < n; ++i) {
        const int h = order[i];
        const HouseCount c = countHouse(game, h);
        // For show only: 2 villages, 1 town and 1 castle give 40 + 40 + 100 = 180. The weights
        // must stay in step with the note printed under the table.
        const int holdings = c.villages * 20 + c.towns * 40 + c.castles * 100;
        char place[8] = " -";
        if (game.standing[h] >= 1) std::snprintf(place, sizeof place, "%2d", game.standing[h]);
        char row[64];
        std::snprintf(row, sizeof row, kRowFormat, place, plainName(game, h).c_str(),
                      totalOf(c, game.ducats[h]), c.strength, 5 * c.fief, holdings,
                      game.ducats[h] / 10);
        put(d, kTableRow + 1 + i, 1, row, houseAttr(h));
    }
    // Below the room of six houses: what a total counts.
    put(d, kTableRow + kMaxHouses + 2, 1, "total = str + 5 x fief + hold + duc/10", kPlain);
    put(d, kTableRow + kMaxHouses + 3, 1, "hold: village 20, town 40, castle 100", kPlain);
}

// Each house's total year by year, one column a year (or a span of years when
// there are more than the columns), its initial at the height of its total.
void drawChart(TextDisplay& d, const GameState& game, const YearBook& book) {
    const std::vector<YearTotals>& years = book.totals;
    // A record for another number of houses is not charted. An empty one must stop here too: a
    // count of 0 makes span 0, and the next division would be by zero.
    if (years.empty() || book.houseCount != game.houseCount) {
        put(d, kChartTop + kChartRows / 2, 1, "No record of the years to chart.", kPlain);
        return;
    }
    // Starting at 1 keeps the height's division valid when no house has a total above zero.
    int top = 1;
    for (const YearTotals& y : years) {
        for (int h = 1; h <= game.houseCount; ++h) top = std::max(top, y.houses[h].total);
    }
    const int count = static_cast<int>(years.size());
    // Rounded up, so the years fit the 34 columns: 34 years give span 1, while 35 give span 2 and
    // 18 columns.
    const int span = (count + kChartCols - 1) / kChartCols;
    const int columns = (count + span - 1) / span;
    char label[16];
    // The label is capped at five digits to stay left of the axis; the chart itself still scales
    // to the real top.
    std::snprintf(label, sizeof label, "%5d", std::min(top, 99999));
    put(d, kChartTop, 1, label, kPlain);
    put(d, kChartTop + kChartRows - 1, 1, "    0", kPlain);
    for (int r = 0; r < kChartRows; ++r) {
        d.putCell(kEndPage, kChartTop + r, kChartLeft - 1, 0xB3, kPlain);  // the axis
    }
    for (int col = 0; col < columns; ++col) {
        // A column shows the last year of its span. The min lets a short last span end on the
        // final year: with 35 years, column 17 asks for index 35 and gets 34.
        const YearTotals& y = years[std::min(count - 1, (col + 1) * span - 1)];
        for (int h = 1; h <= game.houseCount; ++h) {
            const int total = std::max(0, y.houses[h].total);
            // With a top of 1000, a total of 500 gives 500 * 8 / 1000 = 4, four rows above the
            // base. Houses at the same height share a cell, and the highest number is the one
            // seen.
            const int height = total * (kChartRows - 1) / top;  // 0..kChartRows - 1
            const auto initial = static_cast<uint8_t>(game.houseName[h].initial());
            d.putCell(kEndPage, kChartTop + kChartRows - 1 - height, kChartLeft + col,
                      initial > ' ' ? initial : '*', houseAttr(h));
        }
    }
    char yearText[48];
    std::snprintf(yearText, sizeof yearText, "year %d", years.front().gameYear);
    put(d, kYearsRow, kChartLeft, yearText, kPlain);
    std::snprintf(yearText, sizeof yearText, "%d", years.back().gameYear);
    // The last year ends under the last column, but starts at least 8 columns after the first
    // label so that a short chart does not overprint it.
    put(d, kYearsRow,
        std::max(kChartLeft + 8, kChartLeft + columns - static_cast<int>(std::strlen(yearText))),
        yearText, kPlain);
}

}  // namespace

// The result is a view into standings, which must outlive it. Without a line break it is the whole
// text.
std::string_view verdictOf(std::string_view standings) {
    return standings.substr(0, standings.find('\n'));
}

void drawEndScreen(TextDisplay& d, const GameState& game, const YearBook& book,
                   std::string_view verdict) {
    d.fill(kEndPage, Rect::rows(1, kScreenRows), ' ', kPlain);
    const std::vector<std::string> rows = wrapWords(verdict, kScreenCols, 0);
    // A fourth row of the verdict would land on the table's heading, so the rest is dropped.
    for (size_t i = 0; i < rows.size() && i < 3; ++i) {
        put(d, 1 + static_cast<int>(i), 1, rows[i], attribute(kYellow, kBlack));
    }
    drawTable(d, game);
    drawChart(d, game, book);
    put(d, kKeyRow, 1, "Any key ends the game", kPlain);
}

}  // namespace seneschal
