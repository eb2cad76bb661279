// The command help page: the program's built-in copy, made by the build from
// assets/help.txt, and the loading of the help file "helpc.bld" into display
// page 1. The file is a 7-byte header (the marker 0xFD, then three 16-bit
// little-endian words: the segment and offset it was saved from, both
// ignored, and the length of the block) followed by the block: the bytes of
// a text page in display-memory order.
#pragma once

#include <cstdint>
#include <span>

#include "state/Phase.h"

namespace seneschal {

inline constexpr int kHelpHeaderBytes = 7;
inline constexpr uint8_t kHelpMarker = 0xFD;
// A whole 40 x 25 page, character and attribute for each cell.
inline constexpr int kHelpPageBytes = 2 * kScreenRows * kScreenCols;

// The whole help file as the build made it: the header and a 2000-byte page.
// The demo game writes it into its game directory.
[[nodiscard]] std::span<const uint8_t> builtInHelpImage();

// Why the help file could not be used.
enum class HelpFileProblem {
    none,
    unreadable,  // missing, or cannot be read
    notAFile,    // a FIFO, a device or a directory, never read
    cutShort,    // shorter than its header, or than the length its header gives
    badMarker,   // the first byte is not 0xFD
    tooLong,     // the block would not fit into display page 1
};

// Copies the block of "helpc.bld" into display page 1 from its first byte; a
// block shorter than a page leaves the rest of the page as it was. When the
// file cannot be used, the built-in page is shown instead, with a line on
// row 25 saying what was wrong with the file. Nothing is ever written past
// page 1.
HelpFileProblem loadHelpImage(Phase& phase);

}  // namespace seneschal
