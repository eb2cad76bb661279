#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/TextDisplay.h"

namespace seneschal {
namespace {

// Row r of page 0 as characters, columns 1..40.
std::string rowText(const TextDisplay& d, int r) {
    std::string s;
    for (int c = 1; c <= kScreenCols; ++c) s.push_back(static_cast<char>(d.charAt(0, r, c)));
    return s;
}

// Every row of page 0 its own letter, A for row 1.
std::unique_ptr<TextDisplay> letteredRows() {
    auto d = std::make_unique<TextDisplay>();
    for (int r = 1; r <= kScreenRows; ++r) {
        d->fill(0, Rect::rows(r, r), static_cast<uint8_t>('A' + r - 1), 0x07);
    }
    return d;
}

TEST(TextDisplay, AFillStaysInsideItsRectangleAndThePage) {
    struct Case {
        Rect area;
        int cells;  // the cells of the page that change
    };
    for (const Case& c :
         {Case{{2, 3, 4, 5}, 9}, Case{Rect::rows(25, 25), 40}, Case{{-5, 38, 2, 99}, 6},
          Case{{24, -1, 30, 1}, 2}, Case{{5, 5, 4, 9}, 0}, Case{{26, 1, 30, 40}, 0}}) {
        auto d = std::make_unique<TextDisplay>();
        d->fill(0, c.area, 'x', 0x1E);
        int changed = 0;
        for (int r = 1; r <= kScreenRows; ++r) {
            for (int col = 1; col <= kScreenCols; ++col) changed += d->charAt(0, r, col) == 'x';
        }
        EXPECT_EQ(changed, c.cells) << c.area.top << "," << c.area.left;
        // The next page is never reached.
        EXPECT_NE(d->charAt(1, 1, 1), 'x') << c.area.top << "," << c.area.left;
    }
}

TEST(TextDisplay, RowsMoveUpOrDownWithinTheirColumnsOrNotAtAll) {
    auto up = letteredRows();
    up->moveRows(0, {2, 1, 20, 40}, 1);
    EXPECT_EQ(rowText(*up, 1), std::string(40, 'B'));
    EXPECT_EQ(rowText(*up, 19), std::string(40, 'T'));
    EXPECT_EQ(rowText(*up, 20), std::string(40, 'T'));  // the row left behind stays
    EXPECT_EQ(rowText(*up, 21), std::string(40, 'U'));

    auto down = letteredRows();
    down->moveRows(0, {1, 3, 19, 4}, 2);
    EXPECT_EQ(rowText(*down, 2), "BBAABBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB");
    EXPECT_EQ(rowText(*down, 20), "TTSSTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT");

    // Off the page at either end, or no columns: nothing moves.
    for (const auto& [from, to] :
         {std::pair{Rect{1, 1, 25, 40}, 2}, std::pair{Rect{0, 1, 3, 40}, 5},
          std::pair{Rect{1, 1, 3, 40}, 24}, std::pair{Rect{1, 5, 3, 4}, 2}}) {
        auto d = letteredRows();
        d->moveRows(0, from, to);
        for (int r = 1; r <= kScreenRows; ++r) {
            EXPECT_EQ(rowText(*d, r), std::string(40, static_cast<char>('A' + r - 1)))
                << from.top << ".." << from.bottom << " to " << to;
        }
    }
}

}  // namespace
}  // namespace seneschal
