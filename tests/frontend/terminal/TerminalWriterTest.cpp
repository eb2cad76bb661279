// The screen writer: whatever it is asked to show, and whatever the terminal
// can do, the terminal ends up showing exactly that. A small xterm-like
// terminal takes the writer's bytes; its cells are compared with the wanted ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MiniTerminal.h"
#include "ScreenTestSupport.h"
#include "frontend/terminal/TerminalScreen.h"
#include "frontend/terminal/TerminalWriter.h"
#include "platform/Random.h"

namespace seneschal::test {
namespace {

// Every cell of the terminal as wanted (but the bottom right one, which a
// terminal that wraps at once cannot be given), and the cursor in place.
void expectShows(const MiniTerminal& term, const std::vector<TerminalCell>& want, int rows,
                 int cols, const Looks& looks, bool skipCorner, CursorPlace cursor,
                 bool canHide = true) {
    ASSERT_TRUE(term.unknown().empty()) << term.unknown().front();
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
            // In the case of 9 rows by 31 columns this leaves out row 8, column 30 alone; the
            // other 278 cells are still compared.
            if (skipCorner && y == rows - 1 && x == cols - 1) continue;
            // The wanted cell is read through the same looks the writer was given, so what is
            // compared is the appearance at this colour tier and not the style byte itself.
            ASSERT_EQ(seen(term.at(y, x)), seen(want[static_cast<size_t>(y) * cols + x], looks))
                << "row " << y << " column " << x << "\n"
                << term.text(y);
        }
    }
    // A terminal that cannot hide its cursor shows it.
    if (!cursor.shown && !canHide) return;
    ASSERT_EQ(term.cursorVisible(), cursor.shown);
    // A hidden cursor may be anywhere, so its place counts only when it is shown.
    if (cursor.shown) {
        ASSERT_EQ(term.cursorRow(), cursor.row);
        ASSERT_EQ(term.cursorCol(), cursor.col);
    }
}

// Pictures that change as a game's screen does: a few cells, a band of rows
// moved up or down, a stretch of a row moved left or right, a blanked box,
// or something new altogether; from few glyphs and styles, so that runs repeat.
class Pictures {
  public:
    // The picture is filled at once, so cells() is usable before the first change(). The moves
    // need at least 2 rows and 3 columns: with fewer, pick() would be asked for a number out of
    // none and divide by zero.
    Pictures(int rows, int cols, unsigned seed)
        : rows_(rows), cols_(cols), cells_(static_cast<size_t>(rows) * cols) {
        random_.seed(seed);
        fresh();
    }
    const std::vector<TerminalCell>& cells() const { return cells_; }

    // Each of the six choices is equally likely. The last joins both moves, so that one update has
    // to deal with shifted rows and shifted cells together.
    void change() {
        switch (pick(6)) {
            case 0:
                fresh();
                break;
            case 1:
                // pick(6) gives 0 to 5 and the loop runs down to 0, so one to six cells are
                // written; the same cell may be hit twice.
                for (int i = pick(6); i >= 0; --i) at(pick(rows_), pick(cols_)) = any();
                break;
            case 2:
                moveRows();
                break;
            case 3:
                moveCells();
                break;
            case 4:
                blankBox();
                break;
            default:
                moveRows();
                moveCells();
                break;
        }
    }

  private:
    // The game's own generator, so that a failing sequence is the same on every
    // machine and standard library.
    int pick(int n) { return static_cast<int>(random_.next32() % static_cast<uint32_t>(n)); }
    TerminalCell& at(int y, int x) { return cells_[static_cast<size_t>(y) * cols_ + x]; }
    // The blank stands twice among the six glyphs, so about a third of the cells drawn here are
    // blanks, in varying styles. The numbers given to pick() are the lengths of the two arrays and
    // have to change with them.
    TerminalCell any() {
        static constexpr char32_t glyphs[] = {U' ', U' ', U'\u00b7', U'\u2229', U'A', U'~'};
        static constexpr uint16_t styles[] = {kPlainStyle, 0x07, 0x1A, 0x2A,
                                              0x0F,        0x70, 0x3B, 0x08};
        return {glyphs[pick(6)], styles[pick(8)]};
    }
    void fresh() {
        // About one cell in three is the default cell, the rest are drawn by any().
        for (TerminalCell& c : cells_) c = pick(3) == 0 ? TerminalCell{} : any();
    }
    void moveRows() {
        // top is at most rows_ - 2 and bottom lies between top + 1 and rows_ - 1, so the band has
        // at least two rows and stays inside the picture. With 9 rows and top 7, bottom can only
        // be 8.
        const int top = pick(rows_ - 1);
        const int bottom = top + 1 + pick(rows_ - top - 1);
        const bool up = pick(2) == 0;
        const auto rowAt = [this](int y) {
            return cells_.begin() + static_cast<std::ptrdiff_t>(y) * cols_;
        };
        // Source and target overlap, so the direction of copying matters: upwards the first row
        // goes first, downwards the last. For top 2 and bottom 5, moving up puts rows 3 to 5 into
        // 2 to 4, and moving down puts rows 2 to 4 into 3 to 5.
        if (up) {
            std::copy(rowAt(top + 1), rowAt(bottom + 1), rowAt(top));
        } else {
            std::copy_backward(rowAt(top), rowAt(bottom), rowAt(bottom + 1));
        }
        // The row at the end the band moved away from still holds its old cells, a copy of its
        // neighbour, and gets new ones.
        const int fresh = up ? bottom : top;
        for (int x = 0; x < cols_; ++x) at(fresh, x) = any();
    }
    // A stretch of rows moved a column, or two (a wide cell), left or right.
    void moveCells() {
        const int by = 1 + pick(2);
        // left is at most cols_ - 3 and right at least left + 2, so the stretch has three cells or
        // more and a move by two keeps at least one of them.
        const int left = pick(cols_ - 2);
        const int right = left + 2 + pick(cols_ - left - 2);
        // The count of rows may reach past the bottom, where the loop stops. Each row draws its
        // own direction, so neighbouring rows can move opposite ways.
        for (int y = pick(rows_), n = 1 + pick(rows_); y < rows_ && n > 0; ++y, --n) {
            if (pick(2) == 0) {
                // Going from left to right reads each cell before it is overwritten; the other
                // direction has to run from the right for the same reason. With left 4, right 9
                // and by 2, cells 6 to 9 land on 4 to 7, and 8 and 9 are new.
                for (int x = left; x <= right; ++x)
                    at(y, x) = x + by <= right ? at(y, x + by) : any();
            } else {
                for (int x = right; x >= left; --x)
                    at(y, x) = x - by >= left ? at(y, x - by) : any();
            }
        }
    }
    void blankBox() {
        // One style for the whole box gives runs of equal blanks, which a writer may erase instead
        // of writing them out.
        const TerminalCell blank{U' ', any().style};
        const int y0 = pick(rows_), x0 = pick(cols_);
        // Both limits are drawn anew at each pass, so the right edge is ragged. The box has at
        // least one cell in each row it touches, and is at most 6 rows high and 30 columns wide.
        for (int y = y0; y < std::min(rows_, y0 + 1 + pick(6)); ++y) {
            for (int x = x0; x < std::min(cols_, x0 + 1 + pick(30)); ++x) at(y, x) = blank;
        }
    }

    int rows_;
    int cols_;
    std::vector<TerminalCell> cells_;
    Random random_;
};

struct Case {
    const char* name;
    TerminalCodes codes;
    ColourTier tier;
};

// The parameter is an index into cases(), not the case itself.
class TerminalWriterCases : public ::testing::TestWithParam<int> {};

// Each variant starts from the xterm codes and changes one ability, so a failure in it alone
// points at that ability. The position in the list also enters the seed of the pictures.
std::vector<Case> cases() {
    TerminalCodes wrapsAtOnce = xtermCodes();
    wrapsAtOnce.lateWrap = false;
    TerminalCodes keepsOwnBackground = xtermCodes();
    keepsOwnBackground.colourErase = false;
    TerminalCodes monochrome = xtermCodes();
    monochrome.foreground.clear();
    monochrome.background.clear();
    monochrome.plainColours.clear();
    return {{"xterm", xtermCodes(), ColourTier::cube256},
            {"xterm in 8 colours", xtermCodes(), ColourTier::eight},
            {"bare", bareCodes(), ColourTier::sixteen},
            {"wraps at once", wrapsAtOnce, ColourTier::cube256},
            {"erases in its own colours", keepsOwnBackground, ColourTier::cube256},
            {"monochrome", monochrome, ColourTier::none}};
}

// The writer and the terminal live through all 400 steps of a size. Each update therefore builds
// on what the earlier ones left on the screen, and a wrong cell that the writer believes right is
// found at the step where it appears.
TEST_P(TerminalWriterCases, TheTerminalShowsEveryPictureAsWanted) {
    const Case c = cases()[static_cast<size_t>(GetParam())];
    SCOPED_TRACE(c.name);
    const Looks looks = looksFor(c.tier);
    const bool skipCorner = c.codes.autoMargins && !c.codes.lateWrap;
    for (const auto& [rows, cols] : {std::pair{9, 31}, std::pair{14, 50}}) {
        TerminalWriter writer(c.codes, looks, true, false);
        writer.setSize(rows, cols);
        // The terminal has to wrap and erase as the writer's codes say; if the two differed, the
        // comparison would fail for a correct writer.
        MiniTerminal term(rows, cols, c.codes.lateWrap, c.codes.colourErase);
        // The seeds are 9000 to 9005 and 14000 to 14005, so no two runs share their pictures'
        // seed.
        Pictures pictures(rows, cols, static_cast<unsigned>(rows * 1000 + GetParam()));
        // The cursor has a generator of its own, so its draws do not alter the sequence of
        // pictures.
        Random random;
        random.seed(7);
        const auto pick = [&random](int n) {
            return static_cast<int>(random.next32() % static_cast<uint32_t>(n));
        };
        std::string out;
        for (int step = 0; step < 400; ++step) {
            pictures.change();
            CursorPlace cursor{pick(4) != 0, pick(rows), pick(cols)};
            // Bytes of the step before must not be fed a second time, since the terminal has
            // already acted on them.
            out.clear();
            writer.update(pictures.cells(), cursor, out);
            term.feed(out);
            SCOPED_TRACE("step " + std::to_string(step));
            expectShows(term, pictures.cells(), rows, cols, looks, skipCorner, cursor,
                        !c.codes.hideCursor.empty());
            // A failed ASSERT leaves only expectShows, not this loop; without the check the
            // remaining steps would run on and bury the first failure.
            if (HasFatalFailure()) return;
        }
    }
}

// The range has to match the length of cases(): a larger one would index past its end, a smaller
// one would leave terminals untested.
INSTANTIATE_TEST_SUITE_P(Terminals, TerminalWriterCases, ::testing::Range(0, 6));

// A row of distinct cells moved by a wide cell, two columns, is shifted in
// place by two characters deleted and two inserted.
TEST(TerminalWriter, ARowMovedTwoColumnsIsShiftedByTwoCharacters) {
    constexpr int kRowCols = 60;
    const Looks looks = looksFor(ColourTier::cube256);
    TerminalWriter writer(xtermCodes(), looks, true, false);
    writer.setSize(1, kRowCols);
    MiniTerminal term(1, kRowCols);
    std::vector<TerminalCell> row(kRowCols);
    const auto fill = [&row](int from) {
        for (int x = 0; x < kRowCols; ++x) {
            // A frame of blanks at each end, letters between.
            const bool frame = x < 2 || x >= kRowCols - 2;
            // With from 0 column 2 holds 'c', with from 2 it holds 'e', which stood in column 4
            // before. Raising from by two thus moves the letters two columns left, and going back
            // to 0 moves them right.
            row[x] = frame ? TerminalCell{} : TerminalCell{U'a' + (x + from) % 26, 0x0A};
        }
    };
    fill(0);
    std::string out;
    writer.update(row, {}, out);
    term.feed(out);
    for (const int from : {2, 0}) {
        fill(from);
        out.clear();
        writer.update(row, {}, out);
        term.feed(out);
        // Both codes are needed in either direction, because the frame stays where it is: deleting
        // two characters pulls the end of the row left, and inserting two pushes it back to
        // columns 58 and 59.
        EXPECT_NE(out.find("\x1b[2P"), std::string::npos) << from;
        EXPECT_NE(out.find("\x1b[2@"), std::string::npos) << from;
        // Writing the 56 letters out again would already take more than 40 bytes.
        EXPECT_LT(out.size(), 40u) << "two new cells and the codes, not a row";
        expectShows(term, row, 1, kRowCols, looks, false, {});
    }
}

TEST(TerminalWriter, SendsNothingWhenNothingChanged) {
    const Looks looks = looksFor(ColourTier::cube256);
    TerminalWriter writer(xtermCodes(), looks, true, false);
    writer.setSize(5, 20);
    Pictures pictures(5, 20, 3);
    const CursorPlace cursor{true, 2, 7};
    std::string out;
    writer.update(pictures.cells(), cursor, out);
    // Without this, a writer that never sends anything would pass the test.
    EXPECT_FALSE(out.empty());
    out.clear();
    writer.update(pictures.cells(), cursor, out);
    EXPECT_EQ(out, "");
}

TEST(TerminalWriter, ANewSizeDrawsEverythingAfresh) {
    const Looks looks = looksFor(ColourTier::cube256);
    TerminalWriter writer(xtermCodes(), looks, true, false);
    writer.setSize(5, 20);
    Pictures pictures(5, 20, 4);
    const CursorPlace cursor{true, 0, 0};
    std::string out;
    writer.update(pictures.cells(), cursor, out);
    // Whatever the terminal did with its cells meanwhile, they come back.
    MiniTerminal term(5, 20);
    // This terminal never got the first picture, and it is left with red as its colour and the
    // cursor in row 3, column 4, counted from 1.
    term.feed("\x1b[31mgarbage\x1b[3;4Hmore");
    // The size is the same as before, yet setting it must make the writer forget what it has
    // shown. Otherwise the next update would send nothing, as for an unchanged picture.
    writer.setSize(5, 20);
    out.clear();
    writer.update(pictures.cells(), cursor, out);
    term.feed(out);
    expectShows(term, pictures.cells(), 5, 20, looks, false, cursor);
}

TEST(TerminalWriter, RestoringLeavesPlainColoursAndTheCursorShownAtTheBottom) {
    const Looks looks = looksFor(ColourTier::cube256);
    TerminalWriter writer(xtermCodes(), looks, true, true);
    writer.setSize(6, 20);
    MiniTerminal term(6, 20);
    std::vector<TerminalCell> cells(6 * 20, TerminalCell{U'x', 0x1E});
    std::string out;
    writer.update(cells, CursorPlace{false, 0, 0}, out);
    term.feed(out);
    // These two checks make sure there is something to restore.
    EXPECT_FALSE(term.cursorVisible());
    EXPECT_FALSE(term.plain());
    out.clear();
    writer.restore(out);
    term.feed(out);
    EXPECT_TRUE(term.plain());
    EXPECT_TRUE(term.cursorVisible());
    // Rows count from 0, so 5 is the last of the six.
    EXPECT_EQ(term.cursorRow(), 5);
    EXPECT_EQ(term.cursorCol(), 0);
}

TEST(TerminalWriter, CharactersOutsideAsciiBecomeQuestionMarksWithoutUtf8) {
    const Looks looks = looksFor(ColourTier::none);
    TerminalWriter writer(bareCodes(), looks, false, false);
    writer.setSize(1, 4);
    const std::vector<TerminalCell> cells{
        {U'a', kPlainStyle}, {U'\u00b7', kPlainStyle}, {U'b', kPlainStyle}, {U' ', kPlainStyle}};
    std::string out;
    writer.update(cells, CursorPlace{}, out);
    // The middle dot is one cell and must become one character, though UTF-8 would need two bytes
    // for it. All cells share a style, so no code comes between the three.
    EXPECT_NE(out.find("a?b"), std::string::npos) << out;
}

TEST(TerminalCodes, PaddingIsLeftOut) {
    std::string out;
    appendCode(out, "\x1b[P$<5>");
    // The parameter 12 replaces %p1%d, and the padding goes even with a fraction and the marks *
    // and /.
    appendCode(out, "\x1b[%p1%dX$<2.5*/>", 12);
    // A dollar sign without a number in angle brackets after it is ordinary text and stays.
    appendCode(out, "$5 and $<x>");
    EXPECT_EQ(out, "\x1b[P\x1b[12X$5 and $<x>");
}

// Codes of the usual form are filled in without terminfo's interpreter; any
// other form still goes through it. Both must come out as tparm makes them.
TEST(TerminalCodes, ParametersAreFilledInAsTerminfoFillsThemIn) {
    struct CodeCase {
        const char* code;
        int p1;
        int p2;
        const char* expected;
    };
    const CodeCase cases[] = {
        {"\x1b[%i%p1%d;%p2%dH", 0, 0, "\x1b[1;1H"},
        {"\x1b[%i%p1%d;%p2%dH", 29, 79, "\x1b[30;80H"},
        {"\x1b[%i%p1%d;%p2%dH$<5>", 9, 10, "\x1b[10;11H"},  // vt100's, padded
        {"\x1b[%i%p2%d;%p1%dr", 3, 20, "\x1b[21;4r"},       // parameters swapped
        {"\x1b[%p1%d;%p2%dr%i", 3, 20, "\x1b[3;20r"},       // %i after them counts no more
        {"\x1b[%p1%dC", 123, 0, "\x1b[123C"},
        {"100%% %p1%d", 7, 0, "100% 7"},
        {"\x1b[%p1%{1}%+%dX", 12, 0, "\x1b[13X"},  // arithmetic: terminfo's own way
        {"%p1%c\x1b[%p2%{1}%-%db", 'x', 5, "x\x1b[4b"},
        {"\x1b[%?%p1%{8}%<%t3%p1%d%e38;5;%p1%d%;m", 200, 0, "\x1b[38;5;200m"},
        {"\x1b[%?%p1%{8}%<%t3%p1%d%e38;5;%p1%d%;m", 2, 0, "\x1b[32m"},
    };
    for (const CodeCase& c : cases) {
        std::string out = "before:";
        appendCode(out, c.code, c.p1, c.p2);
        EXPECT_EQ(out, std::string("before:") + c.expected) << c.code;
    }
}

}  // namespace
}  // namespace seneschal::test
