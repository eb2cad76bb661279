/*
 * Draws the record of the years as an SVG picture: a panel of totals, a panel of land and a key
 * with the houses' names and colours. yearChartSvg builds the text by appending to one string,
 * calling panel once for each chart with a function that picks the value to plot. yearChartFile
 * makes a standalone document of it, and writeYearChart stores that beside the game state.
 */
#include "app/YearChart.h"

#include <algorithm>
#include <cstdio>
#include <span>

#include "platform/Cp437.h"
#include "platform/FileIo.h"
#include "platform/TextPalette.h"
#include "state/RuleTables.h"

namespace seneschal {

namespace {

// The picture's measures, in its own units: two panels one above the other,
// the key below them.
constexpr int kWidth = 720;
constexpr int kLeft = 70;  // room for the values
constexpr int kRight = 24;
// The tops leave room for the labels: the first panel ends at 44 + 210 = 254 with its years at
// 274, and the second's title stands at 314 - 12 = 302. The second panel's years stand at 544,
// above the key at 580.
constexpr int kPanelTop[2] = {44, 314};
constexpr int kPanelHeight = 210;
constexpr int kKeyTop = 580;
constexpr int kKeyRowHeight = 22;

// The game's colours: the black of its screen, the grey of its text, each
// house in its bright colour as the map draws it.
constexpr const char* kBackground = "#000000";
constexpr const char* kText = "#aaaaaa";
constexpr const char* kRule = "#555555";

std::string colourOf(int house) {
    // The mask keeps the index within 0..15.
    const Rgb c = kTextPalette[static_cast<size_t>(brightColour(house) & 15)];
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

// text() inserts its words unchanged, so the name goes through appendMarkupText here. A name that
// comes out empty is replaced by, for example, "House 3".
std::string houseName(const GameState& game, int house) {
    std::string name;
    appendMarkupText(name, game.houseName[house].view());
    if (name.empty()) name = "House " + std::to_string(house);
    return name;
}

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// Nothing is escaped here: words must already be fit for markup.
void text(std::string& out, int x, int y, std::string_view anchor, std::string_view words) {
    out += "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" text-anchor=\"" +
           std::string(anchor) + "\">";
    out += words;
    out += "</text>\n";
}

// What one panel charts of a house's year.
using Measure = int (*)(const HouseYear&);
int totalOfYear(const HouseYear& y) {
    return y.total;
}
int landOfYear(const HouseYear& y) {
    return y.fief;
}

// One panel: its title, the values' range on the left, the first and the
// last year below, a line a house (a dot for a single year).
void panel(std::string& out, const GameState& game, const YearBook& book, int top,
           std::string_view title, Measure measure, int onlyHouse) {
    const std::vector<YearTotals>& years = book.totals;
    const auto drawn = [&](int h) { return onlyHouse == 0 || h == onlyHouse; };
    // Starting from 0 and 1 keeps the zero line in the chart and makes high - low at least 1, so
    // y() cannot divide by zero when all values are 0. Negative values push low down.
    int low = 0;
    int high = 1;
    for (const YearTotals& y : years) {
        for (int h = 1; h <= game.houseCount; ++h) {
            if (!drawn(h)) continue;
            low = std::min(low, measure(y.houses[h]));
            high = std::max(high, measure(y.houses[h]));
        }
    }
    // The book must hold at least one year; yearChartSvg makes sure of that before it calls.
    const int first = years.front().gameYear;
    const int last = years.back().gameYear;
    const int plotWidth = kWidth - kLeft - kRight;
    const auto x = [&](int year) {
        // A single year is put in the middle, as first and last would otherwise give a division by
        // zero. The plot is 720 - 70 - 24 = 626 wide, so with years 1 to 11, year 6 lands at 70 +
        // 626 * 5 / 10 = 383.
        return kLeft + (last == first ? plotWidth / 2.0
                                      : plotWidth * double(year - first) / double(last - first));
    };
    const auto y = [&](int value) {
        // SVG counts y downwards, so the height is subtracted from the panel's bottom. With top 44
        // and a range of 0 to 100, the value 100 lies at 44 and 25 at 254 - 52.5 = 201.5.
        return top + kPanelHeight - kPanelHeight * double(value - low) / double(high - low);
    };
    text(out, kLeft, top - 12, "start", title);
    out += "<rect x=\"" + std::to_string(kLeft) + "\" y=\"" + std::to_string(top) + "\" width=\"" +
           std::to_string(plotWidth) + "\" height=\"" + std::to_string(kPanelHeight) +
           "\" fill=\"none\" stroke=\"" + kRule + "\"/>\n";
    text(out, kLeft - 8, top + 5, "end", std::to_string(high));
    text(out, kLeft - 8, top + kPanelHeight + 5, "end", std::to_string(low));
    text(out, kLeft, top + kPanelHeight + 20, "start", "year " + std::to_string(first));
    if (last != first)
        text(out, kWidth - kRight, top + kPanelHeight + 20, "end", std::to_string(last));
    for (int h = 1; h <= game.houseCount; ++h) {
        if (!drawn(h)) continue;
        const std::string colour = colourOf(h);
        if (years.size() == 1) {
            out += "<circle cx=\"" + number(x(first)) + "\" cy=\"" +
                   number(y(measure(years.front().houses[h]))) + "\" r=\"4\" fill=\"" + colour +
                   "\"/>\n";
            continue;
        }
        // Drawn in house order, each line narrower than the one before, so that
        // houses whose years are alike still show one beside the other.
        const int width = 2 + game.houseCount - h;
        out += "<polyline fill=\"none\" stroke-linejoin=\"round\" stroke-width=\"" +
               std::to_string(width) + "\" stroke=\"" + colour + "\" points=\"";
        for (const YearTotals& t : years) {
            out += number(x(t.gameYear)) + "," + number(y(measure(t.houses[h]))) + " ";
        }
        // Turns the blank after the last point into the quote that closes the points attribute.
        out.back() = '"';
        out += "/>\n";
    }
}

}  // namespace

std::string yearChartSvg(const GameState& game, const YearBook& book, ChartSight sight) {
    const int houses = game.houseCount;
    // The key adds a row a house: four houses give 580 + 4 * 22 = 668.
    const int height = kKeyTop + kKeyRowHeight * std::max(1, houses);
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      std::to_string(kWidth) + "\" height=\"" + std::to_string(height) +
                      "\" viewBox=\"0 0 " + std::to_string(kWidth) + " " + std::to_string(height) +
                      "\" font-family=\"monospace\" font-size=\"14\" fill=\"" + kText +
                      "\">\n<title>The totals and the land of the houses, year by year</title>\n";
    out += "<rect width=\"100%\" height=\"100%\" fill=\"" + std::string(kBackground) + "\"/>\n";
    // A record with another number of houses is not charted against this game's names and colours.
    // An empty one must stop here too, because panel() reads the first and last year.
    if (book.totals.empty() || book.houseCount != houses) {
        text(out, kWidth / 2, kPanelTop[0] + kPanelHeight / 2, "middle",
             "No record of the years to chart.");
        return out + "</svg>\n";
    }
    panel(out, game, book, kPanelTop[0], "Total (strength + 5 x fief + holdings + ducats/10)",
          totalOfYear, 0);
    // A house outside 1..houses becomes 0, for which panel() draws the land of every house. The
    // totals panel above gets 0 whatever the sight.
    const int landHouse = sight.house >= 1 && sight.house <= houses ? sight.house : 0;
    const std::string landTitle = landHouse == 0
                                      ? "Land (cells of fief)"
                                      : "Land of " + houseName(game, landHouse) +
                                            " (the others' is told when the game has ended)";
    panel(out, game, book, kPanelTop[1], landTitle, landOfYear, landHouse);
    for (int h = 1; h <= houses; ++h) {
        const int y = kKeyTop + kKeyRowHeight * (h - 1);
        out += "<line x1=\"" + std::to_string(kLeft) + "\" y1=\"" + std::to_string(y - 5) +
               "\" x2=\"" + std::to_string(kLeft + 30) + "\" y2=\"" + std::to_string(y - 5) +
               "\" stroke-width=\"3\" stroke=\"" + colourOf(h) + "\"/>\n";
        text(out, kLeft + 40, y, "start", houseName(game, h));
    }
    return out + "</svg>\n";
}

// The XML declaration must be the very first thing in a file, so it is added here and left out of
// yearChartSvg, whose result can then be placed inside another document.
std::string yearChartFile(const GameState& game, const YearBook& book) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + yearChartSvg(game, book, {});
}

bool writeYearChart(const std::string& gameState, const GameState& game, const YearBook& book,
                    std::string& error) {
    const std::string chart = yearChartFile(game, book);
    const auto* bytes = reinterpret_cast<const uint8_t*>(chart.data());
    const std::string path = yearChartPathFor(gameState);
    // The chart can be drawn again from the book, and no backup of the old one is kept.
    if (writeFileAtomically(path, std::span<const uint8_t>(bytes, chart.size()), error,
                            Backup::none, Links::refuse)) {
        return true;
    }
    error = path + ": " + error;
    return false;
}

}  // namespace seneschal
