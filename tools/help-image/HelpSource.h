// The readable source of the command help page (assets/help.txt) and its
// reading: 25 rows of 40 characters, each with a row of colour keys under it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace seneschal::helpimage {

inline constexpr int kRows = 25;
inline constexpr int kCols = 40;
inline constexpr int kPageBytes = kRows * kCols * 2;

// A text page in display-memory order: character byte then attribute byte for
// each cell, row by row.
using PageBytes = std::array<uint8_t, kPageBytes>;

// Reads the source into page. On a fault returns false and sets error to a
// message that starts with the line number ("12: ...").
bool parseHelpSource(std::string_view source, PageBytes& page, std::string& error);

}  // namespace seneschal::helpimage
