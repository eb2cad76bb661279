/*
 * Builds the whole page as one string: head and style, the chart, then one house's lines or those
 * of each house in turn. chronicleHtml makes the frame and appendHouse adds to the same string,
 * turning the flat list from chronicleOf into headings and lists. Names and told lines pass
 * through appendMarkupText on their way in.
 */
#include "app/ChronicleHtml.h"

#include <vector>

#include "app/YearChart.h"
#include "platform/Cp437.h"

namespace seneschal {

namespace {

// The game's own colours: its black screen and grey text.
constexpr const char* kStyle =
    "body{background:#000;color:#aaa;font-family:monospace;max-width:760px;margin:1em auto;"
    "padding:0 1em}h1,h2{color:#ff5;font-weight:normal}h3{color:#fff;font-weight:normal;"
    "margin:1em 0 .2em}ul{margin:0;padding-left:1.5em}svg{max-width:100%;height:auto}";

// The result is already markup, so callers put it in as it stands; a second pass would escape it
// twice. An empty name gives the house's number instead.
std::string nameOf(const GameState& game, int house) {
    std::string name;
    appendMarkupText(name, game.houseName[house].view());
    return name.empty() ? "House " + std::to_string(house) : name;
}

// One house's lines: a heading a year, its events and tidings in a list.
void appendHouse(std::string& out, const GameState& game, const YearBook& book, int house,
                 bool withHeading) {
    if (withHeading) out += "<h2>The chronicle of " + nameOf(game, house) + "</h2>\n";
    const std::vector<const ChronicleLine*> lines = chronicleOf(book, house);
    if (lines.empty()) {
        out += "<p>Nothing is told yet: the first year played tells it.</p>\n";
        return;
    }
    // True while a ul is open. A heading closes the list before it and opens its own, so "Year 3",
    // a line, "Year 4" gives two lists, the second empty until a line follows.
    bool inList = false;
    for (const ChronicleLine* line : lines) {
        // A heading is known only by its text matching the line's own gameYear, so this must agree
        // with the wording chronicleOf gives.
        if (line->text == "Year " + std::to_string(line->gameYear)) {
            if (inList) out += "</ul>\n";
            out += "<h3>Year " + std::to_string(line->gameYear) + "</h3>\n<ul>\n";
            inList = true;
            continue;
        }
        // Lines that come before the first heading still need a list around them.
        if (!inList) {
            out += "<ul>\n";
            inList = true;
        }
        out += "<li>";
        appendMarkupText(out, line->text);
        out += "</li>\n";
    }
    if (inList) out += "</ul>\n";
}

}  // namespace

std::string chronicleHtml(const GameState& game, const YearBook& book, int house,
                          ChartSight sight) {
    const std::string title = house == 0 ? std::string("The chronicle of the game")
                                         : "The chronicle of " + nameOf(game, house);
    std::string out =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + title +
        "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n<h1>" + title + "</h1>\n";
    out += yearChartSvg(game, book, sight);
    if (house != 0) {
        appendHouse(out, game, book, house, false);
    } else {
        for (int h = 1; h <= game.houseCount; ++h) appendHouse(out, game, book, h, true);
    }
    return out + "</body>\n</html>\n";
}

}  // namespace seneschal
