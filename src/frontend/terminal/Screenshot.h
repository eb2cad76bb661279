// Screenshots: the shown page with its colours, the text cursor and the frame
// in the border colour, as a small HTML file that any browser shows as the
// player saw it in cells two columns wide.
#pragma once

#include <string>

#include "platform/TextDisplay.h"

namespace seneschal {

// The page p of the display as an HTML document.
[[nodiscard]] std::string screenshotHtml(const TextDisplay& display, int page);

// Writes the shown page to the first free "screenshot-NNN.html" in directory
// (never over an existing file). The file's name on success; empty and error
// set when it could not be written.
std::string saveScreenshot(const TextDisplay& display, const std::string& directory,
                           std::string& error);

}  // namespace seneschal
