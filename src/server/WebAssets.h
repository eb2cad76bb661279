// The page and its script, built into the program from assets/web.
#pragma once

#include <string_view>

namespace seneschal {

extern const std::string_view kPlayPage;    // play.html
extern const std::string_view kPlayScript;  // play.js
extern const std::string_view kPlayStyle;   // play.css

}  // namespace seneschal
