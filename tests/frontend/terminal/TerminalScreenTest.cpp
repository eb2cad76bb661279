// The terminal screen on a small xterm-like terminal: the page in its frame,
// the note, a terminal too small, and a map that scrolls and shifts showing
// the same as one drawn afresh.
#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>

#include "MiniTerminal.h"
#include "ScreenTestSupport.h"
#include "frontend/terminal/TerminalScreen.h"

namespace seneschal::test {
namespace {

// In an 80 x 30 terminal the 44 x 27 frame starts at row 1, column 18.
constexpr int kRows = 30;
constexpr int kCols = 80;
constexpr int kTop = 1;
constexpr int kLeft = 18;

int cube(int colour) {
    return nearestCubeColour(kTextPalette[colour]);
}

// The terminal speaks UTF-8, as the front end finds when it starts.
struct Utf8Locale {
    Utf8Locale() : before(std::setlocale(LC_CTYPE, nullptr)) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    ~Utf8Locale() { std::setlocale(LC_CTYPE, before.c_str()); }
    std::string before;
};

class Screen : public ::testing::Test {
  protected:
    explicit Screen(CellWidth width = CellWidth::narrow)
        : width_(width), screen_(ColourTier::cube256, true, true, xtermCodes(), width) {
        screen_.setSize(kRows, kCols);
    }

    Utf8Locale locale_;
    void draw() { term_.feed(screen_.draw(display_)); }

    // The map cell of a world that has a bit of everything: land of three
    // owners, forest, unseen blanks, vassals.
    static void mapCell(int mr, int mc, uint8_t& ch, uint8_t& attr) {
        static constexpr uint8_t glyphs[] = {0xFA, 0xFA, 0xFA, 0xB0, 0xEF, 'A', 0x9D};
        ch = glyphs[(mr * 5 + mc * 3 + mr * mc) % 7];
        attr = attribute(kLightGreen, (mc / 6 + mr / 5) % 3);
        if ((mr + mc / 4) % 6 == 0) {
            ch = ' ';
            attr = 0;
        }
    }

    // The view of 20 x 40 cells from map row vr, column vc, as the map draws it.
    void showMap(int vr, int vc) {
        for (int r = 1; r <= 20; ++r) {
            for (int c = 1; c <= 40; ++c) {
                uint8_t ch = 0;
                uint8_t attr = 0;
                mapCell(vr + r, vc + c, ch, attr);
                display_.putCell(0, r, c, ch, attr);
            }
        }
        display_.setColours(kLightBlue, kBlack);
        display_.locate(24, 2);
        display_.print(std::to_string(vr) + " " + std::to_string(vc) + "   ");
        display_.locate(10, 20);
    }

    // The terminal shows what a terminal drawn afresh shows.
    void expectSameAsFresh() {
        TerminalScreen fresh(ColourTier::cube256, true, true, xtermCodes(), width_);
        fresh.setSize(kRows, kCols);
        MiniTerminal freshTerm(kRows, kCols);
        freshTerm.feed(fresh.draw(display_));
        for (int y = 0; y < kRows; ++y) {
            for (int x = 0; x < kCols; ++x) {
                ASSERT_EQ(seen(term_.at(y, x)), seen(freshTerm.at(y, x)))
                    << "row " << y << " column " << x << "\n"
                    << term_.text(y) << "\n"
                    << freshTerm.text(y);
            }
        }
        EXPECT_EQ(term_.cursorRow(), freshTerm.cursorRow());
        EXPECT_EQ(term_.cursorCol(), freshTerm.cursorCol());
        EXPECT_TRUE(term_.unknown().empty());
    }

    CellWidth width_;
    TextDisplay display_;
    TerminalScreen screen_;
    MiniTerminal term_{kRows, kCols};
};

TEST_F(Screen, ThePageStandsCentredInItsFrame) {
    display_.setBorder(kBlue);
    display_.setColours(kYellow, kBlack);
    display_.locate(1, 1);
    display_.print("Hi");
    display_.putCell(0, 25, 40, 0xFA, attribute(kLightGreen, kRed));
    display_.locate(3, 5);
    draw();
    const MiniTerminal::Cell& corner = term_.at(kTop, kLeft);
    EXPECT_EQ(corner.glyph, U' ');
    EXPECT_EQ(corner.background, cube(kBlue));
    EXPECT_EQ(term_.at(kTop + 27 - 1, kLeft + 44 - 1).background, cube(kBlue));
    const MiniTerminal::Cell& h = term_.at(kTop + 1, kLeft + 2);
    EXPECT_EQ(h.glyph, U'H');
    EXPECT_EQ(h.foreground, cube(kYellow));
    EXPECT_EQ(h.background, cube(kBlack));
    const MiniTerminal::Cell& last = term_.at(kTop + 25, kLeft + 2 + 39);
    EXPECT_EQ(last.glyph, U'\u00b7');
    EXPECT_EQ(last.background, cube(kRed));
    EXPECT_EQ(term_.at(0, 0).background, -1) << "outside the frame the terminal's own colours";
    EXPECT_EQ(term_.at(kTop + 1, kLeft - 1).background, -1);
    EXPECT_TRUE(term_.cursorVisible());
    EXPECT_EQ(term_.cursorRow(), kTop + 3);
    EXPECT_EQ(term_.cursorCol(), kLeft + 2 + 4);
    display_.showCursor(false);
    draw();
    EXPECT_FALSE(term_.cursorVisible());
}

TEST_F(Screen, ANoteStandsOnTheFrameUntilItIsTakenAway) {
    display_.setBorder(kGreen);
    screen_.setNote("Screenshot saved: screenshot-001.html");
    draw();
    const std::string bottom = term_.text(kTop + 26);
    EXPECT_EQ(bottom.substr(kLeft, 44), "   Screenshot saved: screenshot-001.html    ");
    EXPECT_EQ(term_.at(kTop + 26, kLeft + 3).foreground, cube(kBrightWhite));
    EXPECT_EQ(term_.at(kTop + 26, kLeft + 3).background, cube(kGreen));
    screen_.setNote({});
    draw();
    EXPECT_EQ(term_.text(kTop + 26).substr(kLeft, 44), std::string(44, ' '));
    EXPECT_EQ(term_.at(kTop + 26, kLeft + 3).background, cube(kGreen));
}

// Without room for the frame, a terminal of 24 rows shows the 24 rows in
// use, and the heading and the hint go to the window's title.
// At 80 x 24 the page stands at the left, and the frame's lines beside it
// (broken at blanks into the columns left) and in the window's title.
TEST_F(Screen, TwentyFourRowsShowTheRowsInUseAndTheHintsStandBesideThePage) {
    term_.resize(24, 80);
    screen_.setSize(24, 80);
    screen_.setTitleCodes("\x1b]2;", "\x07");
    screen_.setHeading("Arden's turn");
    display_.setColours(kLightGrey, kBlack);
    display_.locate(1, 1);
    display_.print("top row");
    display_.locate(24, 1);
    display_.print("row 24");
    display_.showCursor(false);
    const std::string first(screen_.draw(display_));
    term_.feed(first);
    EXPECT_EQ(term_.text(0).substr(0, 7), "top row");
    EXPECT_EQ(term_.text(23).substr(0, 6), "row 24");
    EXPECT_EQ(term_.text(0).substr(42), "Arden's turn" + std::string(26, ' '));
    EXPECT_NE(first.find("\x1b]2;Arden's turn"), std::string::npos);
    // Row 25 in use and row 1 free: rows 2 to 25 are shown.
    display_.locate(1, 1);
    display_.print("       ");
    display_.locate(25, 1);
    display_.print("row 25");
    screen_.setNote("a hint that is longer than the thirty-eight columns beside");
    const std::string second(screen_.draw(display_));
    // The title comes last; the tests' small terminal would show it as text.
    term_.feed(second.substr(0, second.find("\x1b]2;")));
    EXPECT_EQ(term_.text(22).substr(0, 6), "row 24");
    EXPECT_EQ(term_.text(23).substr(0, 6), "row 25");
    EXPECT_EQ(term_.text(2).substr(42), "a hint that is longer than the        ");
    EXPECT_EQ(term_.text(3).substr(42), "thirty-eight columns beside           ");
    EXPECT_NE(second.find("\x1b]2;Arden's turn - a hint that"), std::string::npos);
    EXPECT_EQ(std::string(screen_.draw(display_)).find("\x1b]2;"), std::string::npos)
        << "a title sent once";
}

TEST_F(Screen, ATerminalTooSmallSaysHowLargeItMustBeAndThePageComesBack) {
    display_.locate(1, 1);
    display_.print("Hi");
    draw();
    term_.resize(20, 40);
    screen_.setSize(20, 40);  // rows short of even the page alone
    draw();
    EXPECT_FALSE(screen_.fits());
    EXPECT_EQ(term_.text(8), "       The game needs a terminal        ");
    EXPECT_EQ(term_.text(9), "       of 40 columns and 24 rows;       ");
    EXPECT_EQ(term_.text(10), "        this one has 40 and 20.         ");
    EXPECT_EQ(term_.text(11), "         Please make it larger.         ");
    EXPECT_FALSE(term_.cursorVisible());
    term_.resize(kRows, kCols);
    screen_.setSize(kRows, kCols);
    draw();
    EXPECT_TRUE(screen_.fits());
    EXPECT_EQ(term_.text(kTop + 1).substr(kLeft + 2, 2), "Hi");
    EXPECT_TRUE(term_.cursorVisible());
    expectSameAsFresh();
}

TEST_F(Screen, AScrolledAndShiftedMapShowsTheSameAsOneDrawnAfresh) {
    showMap(0, 0);
    draw();
    int vr = 0;
    int vc = 0;
    // Down, up, right, left, diagonals, and a report over the map and back.
    const struct {
        int dr, dc;
    } steps[] = {{1, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}};
    for (int round = 0; round < 3; ++round) {
        for (const auto& step : steps) {
            vr += step.dr;
            vc += step.dc;
            showMap(vr, vc);
            draw();
            SCOPED_TRACE("view at " + std::to_string(vr) + ", " + std::to_string(vc));
            expectSameAsFresh();
            if (HasFatalFailure()) return;
        }
        display_.setColours(kBrightWhite, kBlack);
        display_.clear();
        display_.print(" House    duke     knights   archers");
        draw();
        expectSameAsFresh();
        showMap(vr, vc);
        draw();
        expectSameAsFresh();
    }
}

// The page in cells two columns wide: 40 cells across 80 columns, in the
// frame from 84.
class WideScreen : public Screen {
  protected:
    WideScreen() : Screen(CellWidth::wide) {}
};

TEST_F(WideScreen, EachCellTakesTwoColumnsAndBlocksAndLinesJoin) {
    display_.setBorder(kBlue);
    display_.setColours(kYellow, kBlack);
    display_.locate(1, 1);
    display_.print("Hi");
    display_.putCell(0, 2, 1, 0xB0, attribute(kLightGreen, kBlack));  // forest
    display_.putCell(0, 2, 2, 0xD8, attribute(kYellow, kRed));        // ramparts
    display_.putCell(0, 25, 40, 0xDB, attribute(kRed, kBlack));       // a band's block
    display_.locate(3, 5);
    draw();
    // In 80 columns the page has no room for the frame: it starts at row 2.
    EXPECT_EQ(term_.text(2).substr(0, 8), "H i     ");
    EXPECT_EQ(term_.at(2, 0).foreground, cube(kYellow));
    EXPECT_EQ(term_.at(2, 1).background, cube(kBlack));
    const char32_t joined[] = {U'\u2591', U'\u2591', U'\u256a', U'\u2550'};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(term_.at(3, x).glyph, joined[x]) << x;
    EXPECT_EQ(term_.at(3, 3).background, cube(kRed)) << "both columns in the cell's colours";
    EXPECT_EQ(term_.at(26, 78).glyph, U'\u2588');
    EXPECT_EQ(term_.at(26, 79).glyph, U'\u2588');
    EXPECT_EQ(term_.cursorRow(), 4);
    EXPECT_EQ(term_.cursorCol(), 8) << "on the first column of the cell";

    term_.resize(kRows, 84);
    screen_.setSize(kRows, 84);
    draw();
    EXPECT_EQ(term_.at(1, 0).background, cube(kBlue)) << "the frame from 84 columns";
    EXPECT_EQ(term_.text(2).substr(2, 4), "H i ");
    EXPECT_EQ(term_.cursorCol(), 2 + 8);
}

TEST_F(WideScreen, AScrolledAndShiftedMapShowsTheSameAsOneDrawnAfresh) {
    showMap(0, 0);
    draw();
    int vr = 0;
    int vc = 0;
    const struct {
        int dr, dc;
    } steps[] = {{1, 0}, {0, 1}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 0}};
    for (const auto& step : steps) {
        vr += step.dr;
        vc += step.dc;
        showMap(vr, vc);
        draw();
        SCOPED_TRACE("view at " + std::to_string(vr) + ", " + std::to_string(vc));
        expectSameAsFresh();
        if (HasFatalFailure()) return;
    }
}

// The view moved a cell sideways costs a fraction of the map drawn afresh:
// each row's cells are shifted by the two columns of a cell.
TEST_F(WideScreen, AHorizontalStepShiftsTheRowsByACell) {
    showMap(0, 0);
    draw();
    showMap(0, 1);
    const std::string step(screen_.draw(display_));
    term_.feed(step);
    TerminalScreen fresh(ColourTier::cube256, true, true, xtermCodes(), CellWidth::wide);
    fresh.setSize(kRows, kCols);
    const size_t afresh = fresh.draw(display_).size();
    EXPECT_NE(step.find("\x1b[2P"), std::string::npos);
    EXPECT_LT(step.size() * 4, afresh) << step.size() << " bytes against " << afresh;
    expectSameAsFresh();
}

}  // namespace
}  // namespace seneschal::test
