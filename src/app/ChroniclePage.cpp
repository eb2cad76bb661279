/*
 * Lays out each house's chronicle as fixed rows ahead of time and scrolls through them on a
 * display page of its own. prepare wraps the lines with wrapWords and notes where the last year
 * begins; show starts from openingRow and redraws the text rows after each key. It only reads the
 * prepared rows, so a changed book appears after the next prepare.
 */
#include "app/ChroniclePage.h"

#include <algorithm>
#include <cstdio>

#include "platform/TextDisplay.h"
#include "state/RuleTables.h"

namespace seneschal {

namespace {

constexpr int kTitleRow = 1;
// The 23 text rows from here end at row 24, just above the key row; these rows and
// kChronicleTextRows have to change together.
constexpr int kFirstTextRow = 2;
constexpr int kKeyRow = 25;

// The row is blanked first, so a shorter text leaves nothing of the longer one before it. Text
// past the last column is dropped.
void writeRow(TextDisplay& d, int row, std::string_view text, uint8_t attr) {
    d.fill(kChroniclePage, Rect::rows(row, row), ' ', attr);
    for (size_t i = 0; i < text.size() && i < static_cast<size_t>(kScreenCols); ++i) {
        d.putCell(kChroniclePage, row, static_cast<int>(i) + 1, static_cast<uint8_t>(text[i]),
                  attr);
    }
}

}  // namespace

// The indent must be smaller than the width, or the loop that cuts long words would have no room
// to take a character and would not end. Blanks at the start of the text are kept, which is how
// prepare sets a line one in.
std::vector<std::string> wrapWords(std::string_view text, int width, int indent) {
    std::vector<std::string> rows;
    std::string row;
    const auto room = [&] { return static_cast<size_t>(width); };
    // The blanks the row in hand starts with: none on the first row, the
    // indent on every row after it.
    size_t lead = 0;
    const auto nextRow = [&] {
        lead = static_cast<size_t>(indent);
        row.assign(lead, ' ');
    };
    while (!text.empty()) {
        const size_t blank = text.find(' ');
        std::string_view word = text.substr(0, blank);
        text.remove_prefix(blank == std::string_view::npos ? text.size() : blank + 1);
        if (row.empty()) {
            lead = rows.empty() ? 0 : static_cast<size_t>(indent);
            row.assign(lead, ' ');
        }
        // A word longer than a row is cut where the row ends.
        const auto finish = [&rows](std::string& done) {
            while (!done.empty() && done.back() == ' ') done.pop_back();
            rows.push_back(done);
        };
        // A row holding only its lead is not finished here, since moving on would gain no room;
        // the word is then cut below.
        while (row.size() + word.size() > room() && row.size() > lead) {
            finish(row);
            nextRow();
        }
        // With width 10 and indent 2, a word of 20 letters starting on the first row is cut into
        // 10, 8 and 2.
        while (row.size() + word.size() > room()) {
            const size_t fits = room() - row.size();
            row += word.substr(0, fits);
            word.remove_prefix(fits);
            rows.push_back(row);
            nextRow();
        }
        row += word;
        if (row.size() < room()) row += ' ';
    }
    while (!row.empty() && row.back() == ' ') row.pop_back();
    // Empty text still gives one empty row, while a last row of blanks alone is dropped once there
    // are others.
    if (!row.empty() || rows.empty()) rows.push_back(row);
    return rows;
}

// Every house's slot is cleared, also those beyond houseCount, so nothing stays from an earlier
// call.
void ChroniclePage::prepare(const YearBook& book, const GameState& game) {
    for (int h = 1; h < kHouseSlots; ++h) {
        rows_[h].clear();
        lastYearAt_[h] = 0;
        if (h > game.houseCount) continue;
        for (const ChronicleLine* line : chronicleOf(book, h)) {
            const bool heading = line->text == "Year " + std::to_string(line->gameYear);
            // Taken before the heading is added, so it is that heading's own index; later years
            // overwrite it and the last one stays.
            if (heading) lastYearAt_[h] = static_cast<int>(rows_[h].size());
            // The year's heading at the left, its lines one in, their rows two in.
            const std::string text = heading ? line->text : " " + line->text;
            for (const std::string& piece : wrapWords(text, kScreenCols, 2)) {
                Row row;
                // Cuts the piece to the 40 characters a Row holds and ends it with a zero, which
                // show relies on when it passes the bare pointer to writeRow.
                std::snprintf(row.text.data(), row.text.size(), "%s", piece.c_str());
                row.heading = heading;
                rows_[h].push_back(row);
                if (heading) break;
            }
        }
    }
}

// The last year's heading comes to the top unless that would leave blank rows below. With 100 rows
// and the heading at 90 the page opens at 77, the last full page; with 10 rows it opens at 0.
int ChroniclePage::openingRow(int house) const {
    const int count = static_cast<int>(rows_[house].size());
    return std::max(0, std::min(lastYearAt_[house], count - kChronicleTextRows));
}

void ChroniclePage::show(const Phase& phase, Keyboard& keys) const {
    TextDisplay& d = phase.io.display;
    const int house = std::clamp<int>(phase.turn.currentHouse, 1, kMaxHouses);
    const std::vector<Row>& rows = rows_[house];
    // Page and cursor are noted before anything is switched, to be put back when the reader
    // leaves.
    const int shownBefore = d.shownPage();
    const bool cursorBefore = d.cursorShown();
    const auto plain = attribute(kLightGrey, kBlack);
    const auto bright = attribute(brightColour(house), kBlack);
    d.fill(kChroniclePage, Rect::rows(1, kScreenRows), ' ', plain);
    char title[48];
    const std::string_view name = phase.game.houseName[house].view();
    // The words before the name take 17 characters, so with at most 22 of the name the title is 39
    // long and fits the buffer. The precision also bounds the read, as a view need not end in a
    // zero.
    std::snprintf(title, sizeof title, "The chronicle of %.*s",
                  static_cast<int>(std::min<size_t>(name.size(), 22)), name.data());
    writeRow(d, kTitleRow, title, bright);
    writeRow(d, kKeyRow, "8 2 9 3 7 1 scroll; other keys go back", plain);
    d.setShownPage(kChroniclePage);
    d.showCursor(false);

    const int count = static_cast<int>(rows.size());
    // The furthest the page scrolls: 60 rows give 37, so the last page is full, and a chronicle
    // shorter than a page does not scroll.
    const int lastTop = std::max(0, count - kChronicleTextRows);
    int top = openingRow(house);
    for (;;) {
        for (int k = 0; k < kChronicleTextRows; ++k) {
            const int i = top + k;
            if (count == 0 && k == 0) {
                writeRow(d, kFirstTextRow, "Nothing yet: the first year tells it.", plain);
            } else if (i < count) {
                writeRow(d, kFirstTextRow + k, rows[i].text.data(),
                         rows[i].heading ? attribute(kBrightWhite, kBlack) : plain);
            } else {
                // Rows past the end are written as blanks, because all the text rows are redrawn
                // on each pass.
                writeRow(d, kFirstTextRow + k, "", plain);
            }
        }
        const uint8_t key = keys.readKey();
        if (key == '8') {
            top = std::max(0, top - 1);
        } else if (key == '2') {
            top = std::min(lastTop, top + 1);
        } else if (key == '9') {
            top = std::max(0, top - kChronicleTextRows);
        } else if (key == '3') {
            top = std::min(lastTop, top + kChronicleTextRows);
        } else if (key == '7') {
            top = 0;
        } else if (key == '1') {
            top = lastTop;
        } else {
            break;
        }
    }
    d.setShownPage(shownBefore);
    d.showCursor(cursorBefore);
}

}  // namespace seneschal
