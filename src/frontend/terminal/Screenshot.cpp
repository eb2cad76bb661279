#include "frontend/terminal/Screenshot.h"

#include <cstdio>
#include <span>
#include <string_view>

#include "frontend/terminal/FrameLayout.h"
#include "frontend/terminal/Palette.h"
#include "platform/Cp437.h"
#include "platform/FileIo.h"

namespace seneschal {

namespace {

// The buffer holds exactly the '#', six hex digits and the closing zero. The mask keeps any number
// within the 16 palette entries.
std::string cssColour(int colour) {
    const Rgb c = kTextPalette[colour & 15];
    char out[8];
    std::snprintf(out, sizeof out, "#%02X%02X%02X", c.r, c.g, c.b);
    return out;
}

// The picture's shape is the terminal's in wide cells: each cell twice as wide
// as a character, the frame one row high and two characters wide. The rows are
// blocks of one height whose backgrounds fill them, so that no line shows
// between them at any zoom; the text cursor blinks as a block in the colour of
// the cell's character.
constexpr std::string_view kHead =
    "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Seneschal</title>\n"
    "<style>body{background:#303030;margin:2em}\n"
    ".frame{display:inline-block;padding:1.2em 2ch;"
    "font:20px 'DejaVu Sans Mono',Consolas,monospace}\n"
    ".page{width:80ch;height:30em}\n"
    ".cells{width:40ch;transform:scaleX(2);transform-origin:0 0}\n"
    ".cells div{height:1.2em;line-height:1.2em;white-space:pre}\n"
    ".cells span{display:inline-block;height:100%;vertical-align:top}\n"
    ".cells i{font-style:normal}\n"
    ".cursor{display:inline-block;height:100%;vertical-align:top;position:relative}\n"
    ".cursor::after{content:\"\";position:absolute;left:0;top:0;width:100%;height:100%;"
    "background:currentColor;animation:blink 1.07s step-end infinite}\n"
    "@keyframes blink{50%{visibility:hidden}}</style>\n</head><body>";

// One row: runs of a background, within them runs of a character colour.
void appendRow(std::string& html, const TextDisplay& display, int page, int row, int cursorCol) {
    html += "<div>";
    int background = -1;
    int foreground = -1;
    for (int col = 1; col <= kScreenCols; ++col) {
        const uint8_t attr = display.attrAt(page, row, col);
        const bool cursor = col == cursorCol;
        if ((attr >> 4) != background) {
            if (foreground >= 0) html += "</i>";
            if (background >= 0) html += "</span>";
            background = attr >> 4;
            foreground = -1;
            html += "<span style=\"background:" + cssColour(background) + "\">";
        }
        if ((attr & 15) != foreground || cursor) {
            if (foreground >= 0) html += "</i>";
            foreground = attr & 15;
            html += cursor ? "<i class=\"cursor\" style=\"color:" : "<i style=\"color:";
            html += cssColour(foreground) + "\">";
        }
        const char byte = static_cast<char>(display.charAt(page, row, col));
        appendMarkupText(html, std::string_view(&byte, 1));
        if (cursor) {
            html += "</i>";
            foreground = -1;
        }
    }
    if (foreground >= 0) html += "</i>";
    html += "</span></div>\n";
}

}  // namespace

std::string screenshotHtml(const TextDisplay& display, int page) {
    std::string html(kHead);
    html += "<div class=\"frame\" style=\"background:" + cssColour(display.border()) +
            "\"><div class=\"page\"><div class=\"cells\">\n";
    // The cursor belongs to the shown page; a picture of another page goes without it.
    const bool cursorShown = display.cursorShown() && page == shownPageOf(display);
    for (int row = 1; row <= kScreenRows; ++row) {
        const bool cursorRow = cursorShown && display.printRow() == row;
        // Columns count from 1, so 0 matches none and the row is drawn without a cursor.
        appendRow(html, display, page, row, cursorRow ? display.printCol() : 0);
    }
    html += "</div></div></div></body></html>\n";
    return html;
}

std::string saveScreenshot(const TextDisplay& display, const std::string& directory,
                           std::string& error) {
    const std::string html = screenshotHtml(display, shownPageOf(display));
    // The span only views html, which lives until the write has returned.
    const auto bytes = std::span(reinterpret_cast<const uint8_t*>(html.data()), html.size());
    return writeNumberedFile(directory, "screenshot-", ".html", bytes, error);
}

}  // namespace seneschal
