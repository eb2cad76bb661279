// The SVG picture of one game: three panels (total, fief, ducats) over the
// years, a line for each house in its colour on the game's black, as the map
// draws the houses, with axes, ticks and a legend.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/TextPalette.h"
#include "state/RuleTables.h"
#include "tournament/Output.h"

namespace seneschal::tournament {

namespace {

// Builds the whole SVG document as one growing string and returns it, without touching a file.
// gameChartSvg writes the frame and heading, runs drawPanel once for each entry of kPanels, then
// adds the legend and closes the root element. The helpers append to the same string, so call
// order is paint order: the background rectangle comes first and later shapes cover earlier ones.
// Each panel scales its own values, while the layout constants and colourOf keep panels and legend
// aligned and matched in colour.
constexpr int kWidth = 960;
constexpr int kPanelHeight = 220;
constexpr int kLeft = 80;
constexpr int kRight = 200;  // room for the legend
constexpr int kTop = 40;
constexpr int kGap = 50;
constexpr int kTicks = 5;

struct Panel {
    const char* title;
    // A plain function pointer, so the lambdas in the table must stay without captures.
    int (*value)(const HouseYear&);
};

constexpr std::array<Panel, 3> kPanels{{
    {"total", [](const HouseYear& h) { return static_cast<int>(h.total); }},
    {"fief", [](const HouseYear& h) { return static_cast<int>(h.fief); }},
    {"ducats", [](const HouseYear& h) { return static_cast<int>(h.ducats); }},
}};

std::string colourOf(int house) {
    const Rgb c = kTextPalette[brightColour(house)];
    // Exactly room for the hash sign, six hex digits and the terminating zero.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

std::string escapeXml(const std::string& text) {
    std::string out;
    for (const char ch : text) {
        switch (ch) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // Each byte outside ASCII becomes its own question mark, so a name in another
                // encoding can't break the UTF-8 the header declares; a two-byte character gives
                // two marks.
                out += static_cast<unsigned char>(ch) < 0x80 ? ch : '?';
        }
    }
    return out;
}

// A step between ticks of 1, 2 or 5 times a power of ten covering the span.
double tickStep(double span) {
    // The span must be above zero for the logarithm. A span of 730 gives rough 146 and power 100;
    // 100 is too small, so the step is 200.
    const double rough = span / kTicks;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double m : {1.0, 2.0, 5.0}) {
        if (m * power >= rough) return m * power;
    }
    return 10 * power;
}

void text(std::string& out, double x, double y, const std::string& s, const char* anchor,
          const char* colour = "#aaaaaa", int size = 12) {
    // Only the opening tag is bounded by this buffer; the string itself is appended outside it and
    // may be any length. Anchor and colour go in unescaped, so callers must pass plain attribute
    // values.
    char head[160];
    std::snprintf(head, sizeof head,
                  "<text x=\"%.1f\" y=\"%.1f\" fill=\"%s\" font-size=\"%d\" text-anchor=\"%s\">", x,
                  y, colour, size, anchor);
    out += head + escapeXml(s) + "</text>\n";
}

void drawPanel(std::string& out, const GameResult& g, const Panel& panel, int top) {
    const int plotWidth = kWidth - kLeft - kRight;
    // At least 1, so that x never divides by zero when the series has one entry or none.
    const int years = std::max(1, static_cast<int>(g.series.size()) - 1);
    // Starting from 0 and 1 keeps the zero line in every panel and the span at least 1, even when
    // all values are 0.
    int low = 0;
    int high = 1;
    for (const YearLine& line : g.series) {
        for (int h = 1; h <= g.setup.houses; ++h) {
            low = std::min(low, panel.value(line.house[h]));
            high = std::max(high, panel.value(line.house[h]));
        }
    }
    const double step = tickStep(high - low);
    // Both ends are rounded outward to whole steps: with low -30, high 700 and step 200 the axis
    // runs from -200 to 800.
    const double bottomValue = std::floor(low / step) * step;
    const double topValue = std::ceil(high / step) * step;
    auto x = [&](int year) { return kLeft + plotWidth * static_cast<double>(year) / years; };
    // SVG's y grows downward, so the top value maps to the panel's top edge. With top 50 and an
    // axis from 0 to 800, the value 200 lands at 215.
    auto y = [&](double v) {
        return top + kPanelHeight * (topValue - v) / (topValue - bottomValue);
    };
    text(out, kLeft, top - 8, panel.title, "start", "#ffffff", 14);
    char shape[256];
    // The half step of slack keeps the last tick when repeated addition of a fractional step
    // drifts past the top value.
    for (double v = bottomValue; v <= topValue + step / 2; v += step) {
        std::snprintf(shape, sizeof shape,
                      "<line x1=\"%d\" y1=\"%.1f\" x2=\"%d\" y2=\"%.1f\" stroke=\"#333333\"/>\n",
                      kLeft, y(v), kLeft + plotWidth, y(v));
        out += shape;
        text(out, kLeft - 6, y(v) + 4, std::to_string(static_cast<long long>(v)), "end");
    }
    // Never below one year, since a short game would otherwise get fractional steps.
    const double yearStep = std::max(1.0, tickStep(years));
    for (double year = 0; year <= years + yearStep / 2; year += yearStep) {
        const int whole = static_cast<int>(year);
        // The slack in the loop condition can admit a tick beyond the data: 13 years with step 5
        // would reach 15.
        if (whole > years) break;
        std::snprintf(shape, sizeof shape,
                      "<line x1=\"%.1f\" y1=\"%d\" x2=\"%.1f\" y2=\"%d\" stroke=\"#aaaaaa\"/>\n",
                      x(whole), top + kPanelHeight, x(whole), top + kPanelHeight + 5);
        out += shape;
        text(out, x(whole), top + kPanelHeight + 18, std::to_string(whole), "middle");
    }
    std::snprintf(shape, sizeof shape,
                  "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"none\" "
                  "stroke=\"#aaaaaa\"/>\n",
                  kLeft, top, plotWidth, kPanelHeight);
    out += shape;
    for (int h = 1; h <= g.setup.houses; ++h) {
        out +=
            "<polyline fill=\"none\" stroke-width=\"1.5\" stroke=\"" + colourOf(h) + "\" points=\"";
        for (size_t year = 0; year < g.series.size(); ++year) {
            std::snprintf(shape, sizeof shape, "%.1f,%.1f ", x(static_cast<int>(year)),
                          y(panel.value(g.series[year].house[h])));
            out += shape;
        }
        out += "\"/>\n";
    }
}

}  // namespace

std::string gameChartSvg(const GameResult& g) {
    // The 3 must match the number of entries in kPanels; the sum is 860.
    const int height = kTop + 3 * (kPanelHeight + kGap) + 10;
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kWidth) +
           "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(kWidth) +
           " " + std::to_string(height) + "\" font-family=\"sans-serif\">\n";
    out += "<rect width=\"100%\" height=\"100%\" fill=\"#000000\"/>\n";
    const std::string heading =
        "game " + std::to_string(g.setup.index + 1) + " (seed " + std::to_string(g.setup.seed) +
        "), " + std::to_string(g.setup.rows) + " x " + std::to_string(g.setup.cols) + ": " +
        std::string(kGameEndNames[static_cast<int>(g.end)]) + " in year " + std::to_string(g.years);
    text(out, kLeft, 20, heading, "start", "#ffffff", 15);
    for (size_t p = 0; p < kPanels.size(); ++p) {
        drawPanel(out, g, kPanels[p], kTop + static_cast<int>(p) * (kPanelHeight + kGap) + 10);
    }
    text(out, kLeft + (kWidth - kLeft - kRight) / 2.0, height - 6, "year", "middle");
    const int legendX = kWidth - kRight + 20;
    for (int h = 1; h <= g.setup.houses; ++h) {
        const int y = kTop + 20 + 22 * (h - 1);
        char swatch[200];
        std::snprintf(swatch, sizeof swatch,
                      "<rect x=\"%d\" y=\"%d\" width=\"14\" height=\"4\" fill=\"%s\"/>\n", legendX,
                      y - 5, colourOf(h).c_str());
        out += swatch;
        std::string label = std::to_string(h) + " " + g.names[h] + " (" +
                            std::string(playerName(g.setup.seats[h])) + ")";
        if (g.winner[h]) label += " *";
        // The temporary colour string lives until the call ends, and text copies it before then.
        text(out, legendX + 20, y, label, "start", colourOf(h).c_str());
    }
    text(out, legendX, kTop + 20 + 22 * g.setup.houses + 6, "* won", "start");
    return out + "</svg>\n";
}

}  // namespace seneschal::tournament
