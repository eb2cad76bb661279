// The year's news as msg.dat holds it: one dispatch a line, its seven numbers
// separated by commas.
#pragma once

#include <string>

#include "year/Year.h"

namespace seneschal {

// Appends the dispatches to text (cleared first).
void formatNews(const News& news, std::string& text);

}  // namespace seneschal
