#include "frontend/terminal/Screenshot.h"

#include <cstdio>
#include <span>

#include "frontend/terminal/FrameLayout.h"
#include "frontend/terminal/Palette.h"
#include "platform/Cp437.h"
#include "platform/FileIo.h"

namespace seneschal {

namespace {

std::string cssColour(int colour) {
    const Rgb c = kTextPalette[colour & 15];
    char out[8];
    std::snprintf(out, sizeof out, "#%02X%02X%02X", c.r, c.g, c.b);
    return out;
}

void appendCharacter(std::string& html, uint8_t byte) {
    const char32_t cp = cp437ToUnicode[byte];
    switch (cp) {
        case U'<':
            html += "&lt;";
            return;
        case U'>':
            html += "&gt;";
            return;
        case U'&':
            html += "&amp;";
            return;
        default:
            break;
    }
    char utf8[4];
    html.append(utf8, static_cast<size_t>(encodeUtf8(cp, utf8)));
}

void openSpan(std::string& html, uint8_t attr) {
    html += "<span style=\"color:";
    html += cssColour(attr & 15);
    html += ";background:";
    html += cssColour(attr >> 4);
    html += "\">";
}

}  // namespace

std::string screenshotHtml(const TextDisplay& display, int page) {
    std::string html =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Seneschal</title>\n"
        "<style>body{background:#303030;margin:2em}"
        "pre{display:inline-block;margin:0;padding:1em 2ch;"
        "font:20px/1.2 'DejaVu Sans Mono',Consolas,monospace}</style>\n"
        "</head><body><pre style=\"background:";
    html += cssColour(display.border());
    html += "\">";
    for (int row = 1; row <= kScreenRows; ++row) {
        int shownAttr = -1;
        for (int col = 1; col <= kScreenCols; ++col) {
            const uint8_t attr = display.attrAt(page, row, col);
            if (attr != shownAttr) {
                if (shownAttr >= 0) html += "</span>";
                openSpan(html, attr);
                shownAttr = attr;
            }
            appendCharacter(html, display.charAt(page, row, col));
        }
        html += "</span>\n";
    }
    html += "</pre></body></html>\n";
    return html;
}

std::string saveScreenshot(const TextDisplay& display, const std::string& directory,
                           std::string& error) {
    const std::string html = screenshotHtml(display, shownPageOf(display));
    const auto bytes = std::span(reinterpret_cast<const uint8_t*>(html.data()), html.size());
    return writeNumberedFile(directory, "screenshot-", ".html", bytes, error);
}

}  // namespace seneschal
