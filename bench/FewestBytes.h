// An estimate of the fewest bytes that bring a terminal from one picture to
// another with the terminal's own control strings: for every changed stretch
// of a row the shortest way there (any motion the terminal has, or writing
// again the cells between), colours and attributes changed only where they
// differ from those in force, runs of one ASCII character sent once and
// repeated, blanks erased, a row's cells moved a column or two (a wide cell)
// by deleting and inserting characters, and a band of rows moved up or down
// by a scroll region, each where it comes out shorter. It is the yardstick the screen writer's
// output is measured against; it knows nothing of how the writer works.
#pragma once

#include <cstddef>
#include <span>

#include "frontend/terminal/PreparedCodes.h"
#include "frontend/terminal/TerminalWriter.h"

namespace seneschal::bench {

struct TerminalPicture {
    std::span<const TerminalCell> cells;  // rows x cols, row by row
    CursorPlace cursor;
};

// From a picture the terminal shows (its attributes and cursor known) to the next.
[[nodiscard]] size_t fewestBytes(const PreparedCodes& codes, const Looks& looks, bool utf8,
                                 int rows, int cols, const TerminalPicture& from,
                                 const TerminalPicture& to);

// From a terminal of which nothing is known: cleared first, then drawn.
[[nodiscard]] size_t fewestBytesAfresh(const PreparedCodes& codes, const Looks& looks, bool utf8,
                                       int rows, int cols, const TerminalPicture& to);

}  // namespace seneschal::bench
