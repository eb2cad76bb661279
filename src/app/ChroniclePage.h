// The chronicle in the game (F6, a key the game never reads): the house whose
// turn it is reads every year's events as it may know them, on display page
// 4, which the game does not use, opened at the last year's news and scrolled
// with the keys that move the cursor (8 2 a line, 9 3 a page, 7 1 the first
// and the last); any other key gives the game back its page.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/YearBook.h"
#include "platform/Keyboard.h"
#include "state/GameState.h"
#include "state/Phase.h"

namespace seneschal {

inline constexpr int kChroniclePage = 4;
inline constexpr int kChronicleTextRows = 23;  // rows 2..24

class ChroniclePage {
  public:
    // The houses' lines made ready for the page, before the phase, so that
    // showing them takes no memory.
    void prepare(const YearBook& book, const GameState& game);
    // Shows the chronicle of the house whose turn phase is; keys are read from keys.
    void show(const Phase& phase, Keyboard& keys) const;

    // One row of the page.
    struct Row {
        std::array<char, 41> text{};
        bool heading = false;  // a year's first row
    };
    // For tests: the rows of a house, and the row the page opens at.
    [[nodiscard]] const std::vector<Row>& rowsOf(int house) const { return rows_[house]; }
    [[nodiscard]] int openingRow(int house) const;

  private:
    std::array<std::vector<Row>, kHouseSlots> rows_;
    std::array<int, kHouseSlots> lastYearAt_{};
};

// The text wrapped at blanks into rows of at most width characters, the rows
// after the first indented by indent blanks.
[[nodiscard]] std::vector<std::string> wrapWords(std::string_view text, int width, int indent);

}  // namespace seneschal
