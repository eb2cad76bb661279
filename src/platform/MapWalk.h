// Clicks on the map, for a front end with a pointing device: while the command
// loop waits for a command, a click on a cell of the map view walks the cursor
// there. The command loop says on the display when it waits and where the
// cursor stands (no page shows it); the front end turns the click into the
// digit keys that walk there by the shortest way, so that the phase and the
// journal see nothing but keys. A click anywhere else, or while a prompt or a
// report waits, gives no key.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace seneschal {

// Where the command loop waits: the map cursor's row and column on the page
// and the size of the map view at the page's top left, all from 1.
struct CommandWait {
    int cursorRow = 0;
    int cursorCol = 0;
    int viewRows = 0;
    int viewCols = 0;
    friend bool operator==(const CommandWait&, const CommandWait&) = default;
};

// Room for the longest walk across a view of up to 40 columns.
using WalkKeys = std::array<uint8_t, 64>;

// The keypad digits that walk the cursor from where it waits to the page's
// cell (row, col): diagonal steps first, then straight ones, never leaving the
// view (so that it does not scroll). How many; none for a cell outside the
// view or the cursor's own.
size_t walkKeys(const CommandWait& wait, int row, int col, WalkKeys& keys);

}  // namespace seneschal
