// Reading the text form of a state. The text is first cut into statements and
// grids, then applied in a fixed order whatever the order of the lines: the
// sizes, the defaults, the grids, the named fields and the vassals (linked in
// position order), the values derived from them, the raw record and cell
// lines, and last the fields of other phases and the order of the fields.
#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <optional>

#include "state/NewWorld.h"
#include "state/Numbers.h"
#include "state/RuleTables.h"
#include "state/StateFields.h"
#include "state/StateText.h"
#include "state/StateTextSyntax.h"

namespace seneschal {

namespace {

using text::Grid;
using text::Source;
using text::Statement;
using text::Token;

// "1 row", "2 rows".
std::string counted(int n, const char* thing) {
    return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

// A vassal line, waiting to be placed.
struct VassalLine {
    int line = 0;
    int house = 0;
    int kind = 0;
    int row = 0;
    int col = 0;
    int record = 0;  // 0 = the next free one
    int orderRow = -1;
    int orderCol = -1;
    int orderDir = 0;
};

// Turns one Source into one state, written straight into the references it is given, which
// therefore hold half a state when build returns false. The members below carry what one step
// learns to a later one, and no step clears them, so a builder serves for a single text.
class TextBuilder {
  public:
    TextBuilder(GameState& game, StateFileLayout& layout, std::string& error)
        : g_(game), layout_(layout), error_(error) {}

    bool build(const Source& source);

  private:
    // Returns false so that a caller can report and leave in one statement, as in return
    // fail(...). The steps stop at the first failure, so error holds one message.
    bool fail(int line, const std::string& message) {
        error_ = "line " + std::to_string(line) + ": " + message;
        return false;
    }
    // Reads token i of a statement as a whole number in low..high. The statement methods go
    // through this one for their values, so the checks and the wording stay alike; out is written
    // only on success.
    bool number(const Statement& s, size_t i, int low, int high, int& out);
    bool takeSizes(const Source& source);
    bool takeSize(const Source& source, std::string_view name, int high, int& out, int& line);
    void setDefaults();
    bool takeGrid(const Grid& grid, bool owners);
    bool takeStatement(const Statement& s);
    bool takeNumbers(const Statement& s, int field, size_t first, int start);
    bool takeNamedNumbers(const Statement& s);
    bool takeHouseName(const Statement& s);
    bool takeAlliance(const Statement& s);
    bool takeVassal(const Statement& s);
    bool takeVassalClause(const Statement& s, size_t& i, VassalLine& v);
    bool placeVassals();
    bool placeVassal(const VassalLine& v, std::array<bool, kRecords>& taken);
    bool deriveValues();
    bool takeRecord(const Statement& s);
    bool takeCell(const Statement& s);
    bool takeRaw(const Statement& s);
    bool takeLayout(const Source& source);

    GameState& g_;
    StateFileLayout& layout_;
    std::string& error_;
    // Maps a scalar's name to the line that gave it, for the message about a second one. Array
    // fields are not entered here: several lines may fill one array, and a later value replaces an
    // earlier one at the same entry.
    std::map<std::string, int, std::less<>> scalarLines_;  // a scalar may be given once
    // Vassal lines are collected here and placed by placeVassals after the other fields, because a
    // record number asked for on a late line must be kept from the earlier lines that take the
    // next free one.
    std::vector<VassalLine> vassals_;
    std::array<int, kMapCells> vassalLineAt_{};  // the line of the vassal on a cell, 0 = none
    // Marks the entries of houseStrength that the text gave, so that deriveValues leaves them
    // alone. A separate mark is needed because 0 is a strength the text may ask for.
    std::array<bool, kHouseSlots> strengthSet_{};
    bool nextUnusedSet_ = false;
    int freeSlotsLengthLine_ = 0;
    // The highest freeSlots entry written and the line that wrote it. The length may be given
    // before or after the entries, so the two are compared only in deriveValues.
    int highestFreeSlot_ = 0;
    int highestFreeSlotLine_ = 0;
    // Fields of other phases in the order of their lines. takeLayout moves them out into the
    // layout, so nothing may read them after it.
    std::vector<StateFileLayout::Field> raw_;
};

bool TextBuilder::number(const Statement& s, size_t i, int low, int high, int& out) {
    // A statement that is too short ends here, so callers may ask for a token before they check
    // the number of tokens. It relies on tokens[0], the word that opens the statement, being
    // there.
    if (i >= s.tokens.size()) {
        return fail(s.line, s.tokens[0].text + " needs more values");
    }
    const Token& t = s.tokens[i];
    long long value = 0;
    const char* end = t.text.data() + t.text.size();
    const auto [p, ec] = std::from_chars(t.text.data(), end, value);
    // from_chars stops at the first character it cannot use, so p must have reached the end: 12x
    // is refused, not read as 12. A quoted "12" is a text and is refused as well.
    if (t.quoted || ec != std::errc{} || p != end) {
        return fail(s.line, s.tokens[0].text + ": \"" + t.text + "\" is not a number");
    }
    if (value < low || value > high) {
        return fail(s.line, s.tokens[0].text + ": " + t.text + " is beyond " + std::to_string(low) +
                                ".." + std::to_string(high));
    }
    out = static_cast<int>(value);
    return true;
}

// Looks through the whole text for one size, since the sizes are needed before other lines can be
// checked against them. A name that does not occur is no failure: out and line keep the 0 of the
// caller, and takeSizes decides whether that will do.
bool TextBuilder::takeSize(const Source& source, std::string_view name, int high, int& out,
                           int& line) {
    for (const Statement& s : source.statements) {
        if (s.tokens[0].text != name) continue;
        // line doubles as the mark that the size was seen, which is why the caller has to start it
        // at 0.
        if (line != 0) {
            return fail(s.line, std::string(name) + " is given twice (first on line " +
                                    std::to_string(line) + ")");
        }
        line = s.line;
        if (!number(s, 1, 1, high, out)) return false;
        if (s.tokens.size() > 2) return fail(s.line, std::string(name) + " takes one value");
    }
    return true;
}

bool TextBuilder::takeSizes(const Source& source) {
    // 0 means not given. takeSize accepts nothing below 1, so 0 cannot be confused with a size
    // from the text.
    int houses = 0, rows = 0, cols = 0;
    int housesLine = 0, rowsLine = 0, colsLine = 0;
    if (!takeSize(source, "houseCount", kMaxHouses, houses, housesLine) ||
        !takeSize(source, "mapRows", kMaxMapRows, rows, rowsLine) ||
        !takeSize(source, "mapCols", kMaxMapCols, cols, colsLine)) {
        return false;
    }
    if (housesLine == 0) return fail(1, "houseCount is missing");
    if (source.terrain) {
        const Grid& grid = *source.terrain;
        const int gridRows = static_cast<int>(grid.rows.size());
        // The first row sets the width, so the grid must have at least one row. Rows of another
        // length are found later by takeGrid, which can name the line of the row at fault.
        const int gridCols = static_cast<int>(grid.rows[0].second.size());
        // Giving both a size and a grid is allowed as long as they agree; the message goes to the
        // size's line, not to the grid's.
        if (rowsLine != 0 && rows != gridRows) {
            return fail(rowsLine, "mapRows " + std::to_string(rows) +
                                      ", but the terrain grid has " + counted(gridRows, "row"));
        }
        if (colsLine != 0 && cols != gridCols) {
            return fail(colsLine, "mapCols " + std::to_string(cols) +
                                      ", but the terrain grid has " + counted(gridCols, "column"));
        }
        // takeSize has bounded mapRows and mapCols already, but a grid without those lines has
        // been checked against nothing yet. The limit must hold before the sizes are stored, since
        // takeGrid writes a cell for every row and column of the map.
        if (gridRows > kMaxMapRows || gridCols > kMaxMapCols) {
            return fail(grid.line, "the terrain grid has " + counted(gridRows, "row") + " of " +
                                       counted(gridCols, "cell") +
                                       "; a map has at most 40 rows of 60");
        }
        rows = gridRows;
        cols = gridCols;
    }
    if (rows == 0 || cols == 0) {
        return fail(1, "the map's size is missing: give mapRows and mapCols, or a terrain grid");
    }
    g_.houseCount = static_cast<int16_t>(houses);
    g_.mapRows = static_cast<int16_t>(rows);
    g_.mapCols = static_cast<int16_t>(cols);
    return true;
}

// What a state holds where the text says nothing: the houses playing in the
// order of their numbers at difficulty 2, with the usual prices and treasuries.
void TextBuilder::setDefaults() {
    // Needs houseCount from takeSizes. With three houses, entries 1..3 are filled and standing
    // becomes 1, 2, 3; entry 0 and the entries of houses not playing are left as they were.
    for (int h = 1; h <= g_.houseCount; ++h) {
        g_.houseControl[h] = 1;
        g_.standing[h] = static_cast<int16_t>(h);
        g_.ducats[h] = kStartingDucats;
        g_.vassals.house[h] = static_cast<int16_t>(h);  // a head record belongs to its house
    }
    g_.recruitCost = kUsualRecruitCost;
    g_.difficulty = 2;
    // Every record gets -1 here, the same value a VassalLine has for its order cell when the line
    // has no order clause.
    g_.vassals.orderRow.fill(-1);
    g_.vassals.orderCol.fill(-1);
    g_.freeSlotsLength = kUsualFreeSlotsLength;
}

bool TextBuilder::takeGrid(const Grid& grid, bool owners) {
    const char* what = owners ? "owners" : "terrain";
    // The terrain grid passes this test by itself, because takeSizes took mapRows from it. It
    // matters for the owners grid, which has no say in the map's size.
    if (static_cast<int>(grid.rows.size()) != g_.mapRows) {
        return fail(grid.line, std::string("the ") + what + " grid has " +
                                   counted(static_cast<int>(grid.rows.size()), "row") +
                                   "; the map has " + std::to_string(g_.mapRows));
    }
    for (int r = 0; r < g_.mapRows; ++r) {
        const auto& [line, row] = grid.rows[r];
        if (static_cast<int>(row.size()) != g_.mapCols) {
            return fail(line, std::string("this ") + what + " row has " +
                                  counted(static_cast<int>(row.size()), "cell") + "; the map has " +
                                  counted(g_.mapCols, "column"));
        }
        for (int c = 0; c < g_.mapCols; ++c) {
            const char ch = row[c];
            if (owners) {
                // The dot needs its own case, as '.' - '0' would be -2. Digits give their value,
                // so '3' is house 3, while '/' gives -1 and '7' gives 7 and both are refused. The
                // limit is kMaxHouses, not houseCount, so land may belong to a house that is not
                // playing.
                const int house = ch == '.' ? 0 : ch - '0';
                if (house < 0 || house > kMaxHouses) {
                    return fail(line, std::string("'") + ch +
                                          "' is no owner: . or 0 for nobody, 1..6 for a house");
                }
                // Kind 0 marks the land as owned with no vassal standing on it; placeVassal puts
                // the kind in later.
                g_.occupantAt(r, c) = static_cast<int16_t>(occupantCode(house, 0));
            } else {
                // The position in kTerrainChars is the terrain code itself: '.' is 0, 'f' is 1 and
                // 'C' is 11. Reordering that string would change the meaning of every written
                // grid.
                const size_t code = kTerrainChars.find(ch);
                if (code == std::string_view::npos) {
                    return fail(line, std::string("'") + ch + "' is no terrain character (" +
                                          std::string(kTerrainChars) + ")");
                }
                g_.terrainAt(r, c) = static_cast<int16_t>(code);
            }
        }
    }
    return true;
}

// NAME v v v, or NAME[i] v v v to start at entry i.
bool TextBuilder::takeNamedNumbers(const Statement& s) {
    const std::string& word = s.tokens[0].text;
    const size_t bracket = word.find('[');
    const std::string name = word.substr(0, bracket);
    // The name must be one that kKnownFields holds, since the index is used on that table at once.
    // build passes on only the words that keywordKind counts as fields.
    const int field = knownFieldIndex(name);
    const FieldShape shape = kKnownFields[field].shape;
    const bool scalar = shape == FieldShape::scalar;
    // An array without a bracket starts at entry 1, because entry 0 stands for no house or no
    // record. To write entry 0, the text has to say NAME[0].
    int start = scalar ? 0 : 1;
    if (bracket != std::string::npos) {
        const std::string inside = word.substr(bracket + 1);
        int index = -1;
        const auto [p, ec] = std::from_chars(inside.data(), inside.data() + inside.size(), index);
        // The number must be followed by a bracket, and the bracket must end the word:
        // recruitCost[3] passes, while recruitCost[3, recruitCost[] and recruitCost[3]x are
        // refused. A scalar has no entries, so it takes no bracket at all.
        if (scalar || ec != std::errc{} || p == inside.data() + inside.size() || *p != ']' ||
            p + 1 != inside.data() + inside.size()) {
            return fail(s.line, "\"" + word + "\" is not a field with an entry number");
        }
        start = index;
    }
    if (scalar) {
        if (const auto [it, fresh] = scalarLines_.try_emplace(name, s.line); !fresh) {
            return fail(s.line, name + " is given twice (first on line " +
                                    std::to_string(it->second) + ")");
        }
        if (s.tokens.size() != 2) return fail(s.line, name + " takes one value");
        // deriveValues computes this value unless the text gave it, and the number itself cannot
        // tell the two cases apart.
        if (name == "nextUnusedSlot") nextUnusedSet_ = true;
    }
    return takeNumbers(s, field, 1, start);
}

bool TextBuilder::takeNumbers(const Statement& s, int field, size_t first, int start) {
    const std::string_view name = kKnownFields[field].name;
    const bool freeSlots = kKnownFields[field].shape == FieldShape::freeSlots;
    // The free slots are kept apart from the fields that fieldNumbers reaches: they are bounded by
    // the full capacity here, not by freeSlotsLength, which a later line may still change.
    const int size =
        freeSlots ? kFreeSlotsCapacity : static_cast<int>(fieldNumbers(g_, field).size());
    const int count = static_cast<int>(s.tokens.size() - first);
    if (count == 0) return fail(s.line, std::string(name) + " needs a value");
    if (start < 0 || start + count > size) {
        return fail(s.line, std::string(name) + " has entries 0.." + std::to_string(size - 1) +
                                "; " + std::to_string(count) + " values from entry " +
                                std::to_string(start) + " do not fit");
    }
    int16_t* values = freeSlots ? g_.freeSlots.data() : fieldNumbers(g_, field).data();
    for (int i = 0; i < count; ++i) {
        int v = 0;
        if (!number(s, first + i, -32768, 32767, v)) return false;
        values[start + i] = static_cast<int16_t>(v);
        if (name == "houseStrength") strengthSet_[start + i] = true;
    }
    // freeSlots[4] 7 8 9 fills entries 4, 5 and 6, so the highest is 6. Lines may come in any
    // order, and only a higher entry replaces the one noted.
    if (freeSlots && start + count - 1 > highestFreeSlot_) {
        highestFreeSlot_ = start + count - 1;
        highestFreeSlotLine_ = s.line;
    }
    return true;
}

bool TextBuilder::takeHouseName(const Statement& s) {
    int h = 0;
    if (!number(s, 1, 0, kMaxHouses, h)) return false;
    if (s.tokens.size() != 3 || !s.tokens[2].quoted) {
        return fail(s.line, "houseName takes a house number and a name in double quotes");
    }
    const std::string& name = s.tokens[2].text;
    // The file stores a text behind a single length byte, which can say no more than 255.
    if (name.size() > 255) return fail(s.line, "a house name has at most 255 characters");
    g_.houseName[h].assign(name);
    return true;
}

bool TextBuilder::takeAlliance(const Statement& s) {
    int h = 0, j = 0, v = 0;
    if (!number(s, 1, 0, kMaxHouses, h) || !number(s, 2, 0, kMaxHouses, j) ||
        !number(s, 3, -32768, 32767, v)) {
        return false;
    }
    if (s.tokens.size() != 4) return fail(s.line, "alliance takes two houses and a value");
    // Sets the one entry named by the two houses in the order given; a later line for the same
    // pair replaces the value.
    g_.allianceOf(h, j) = static_cast<int16_t>(v);
    return true;
}

// Accepts a kind by its name or by its number as a single digit, and gives 0 for anything else,
// which takeVassal reports as an error.
int kindByName(std::string_view word) {
    for (int k = kDuke; k <= kWizard; ++k) {
        if (kindName[k] == word) return k;
    }
    if (word.size() == 1 && word[0] >= '1' && word[0] <= '8') return word[0] - '0';
    return 0;
}

// Reads the clause that starts at token i and moves i past it. Each successful path must move i,
// or the loop in takeVassal would never end. A clause given twice is not refused; the later one
// counts.
bool TextBuilder::takeVassalClause(const Statement& s, size_t& i, VassalLine& v) {
    const std::string& word = s.tokens[i].text;
    if (word == "order") {
        // An order cell may be any int16, not just a cell of the map, so that odd orders can be
        // written too.
        if (!number(s, i + 1, -32768, 32767, v.orderRow) ||
            !number(s, i + 2, -32768, 32767, v.orderCol) ||
            !number(s, i + 3, -32768, 32767, v.orderDir)) {
            return false;
        }
        i += 4;
        return true;
    }
    if (word == "record") {
        // The lower bound keeps vassals out of the head records: with three houses, records 1..3
        // are the heads and the first one that may be asked for is 4.
        if (!number(s, i + 1, g_.houseCount + 1, kRecords - 1, v.record)) return false;
        i += 2;
        return true;
    }
    return fail(
        s.line,
        "\"" + word + "\" after a vassal: only \"order ROW COL DIR\" and \"record N\" may follow");
}

// vassal HOUSE KIND ROW COL [order ROW COL DIR] [record N]
bool TextBuilder::takeVassal(const Statement& s) {
    VassalLine v;
    v.line = s.line;
    if (!number(s, 1, 1, g_.houseCount, v.house)) return false;
    if (s.tokens.size() < 5)
        return fail(s.line, "vassal takes a house, a kind, a row and a column");
    v.kind = kindByName(s.tokens[2].text);
    if (v.kind == 0) {
        return fail(s.line, "\"" + s.tokens[2].text +
                                "\" is no kind: duke, baron, knight, yeoman, archer, siege, "
                                "caravan, wizard or 1..8");
    }
    if (!number(s, 3, 0, g_.mapRows - 1, v.row) || !number(s, 4, 0, g_.mapCols - 1, v.col)) {
        return false;
    }
    // In "vassal 2 knight 3 4 order 5 6 1 record 12" the clauses start at token 5; order moves i
    // to 9, record moves it to 11, and there the statement ends.
    for (size_t i = 5; i < s.tokens.size();) {
        if (!takeVassalClause(s, i, v)) return false;
    }
    vassals_.push_back(v);
    return true;
}

bool TextBuilder::placeVassal(const VassalLine& v, std::array<bool, kRecords>& taken) {
    int s = v.record;
    // Takes the lowest record not yet taken, above the heads. A vassal with a record number skips
    // the search, because s is not 0; its entry in taken was set by placeVassals before any vassal
    // was placed.
    for (int i = g_.houseCount + 1; s == 0 && i < kRecords; ++i) {
        if (!taken[i]) s = i;
    }
    if (s == 0) return fail(v.line, "no record is left for this vassal (they run to 300)");
    taken[s] = true;
    const int cell = cellIndex(v.row, v.col);
    // Two vassals cannot share a cell, as an occupant code has room for one kind. This has its own
    // table of lines because the message names the line of the earlier vassal.
    if (vassalLineAt_[cell] != 0) {
        return fail(v.line, "cell (" + std::to_string(v.row) + ", " + std::to_string(v.col) +
                                ") already holds the vassal of line " +
                                std::to_string(vassalLineAt_[cell]));
    }
    vassalLineAt_[cell] = v.line;
    // The owners grid is already in place. Land of nobody becomes the house's by the vassal
    // standing on it, so a text without an owners grid can still place vassals; land of another
    // house is a contradiction and is refused.
    const int owner = ownerOf(g_.occupant[cell]);
    if (owner != 0 && owner != v.house) {
        return fail(v.line, "cell (" + std::to_string(v.row) + ", " + std::to_string(v.col) +
                                ") is land of house " + std::to_string(owner) +
                                " in the owners grid, not of house " + std::to_string(v.house));
    }
    g_.occupant[cell] = static_cast<int16_t>(occupantCode(v.house, v.kind));
    VassalTable& t = g_.vassals;
    t.row[s] = static_cast<int16_t>(v.row);
    t.col[s] = static_cast<int16_t>(v.col);
    t.kind[s] = static_cast<int16_t>(v.kind);
    t.house[s] = static_cast<int16_t>(v.house);
    t.orderRow[s] = static_cast<int16_t>(v.orderRow);
    t.orderCol[s] = static_cast<int16_t>(v.orderCol);
    t.orderDir[s] = static_cast<int16_t>(v.orderDir);
    return true;
}

bool TextBuilder::placeVassals() {
    std::array<bool, kRecords> taken{};
    std::array<int, kRecords> lineOf{};
    // The records asked for by number first, so that the others take what is left.
    for (const VassalLine& v : vassals_) {
        if (v.record == 0) continue;
        if (taken[v.record]) {
            return fail(v.line, "record " + std::to_string(v.record) +
                                    " is already the vassal of line " +
                                    std::to_string(lineOf[v.record]));
        }
        taken[v.record] = true;
        lineOf[v.record] = v.line;
    }
    for (const VassalLine& v : vassals_) {
        if (!placeVassal(v, taken)) return false;
    }
    // Linking waits until every vassal is placed, since the lists follow the positions and not the
    // order of the lines. It comes before the record lines, which may then overwrite next and prev
    // with raw values.
    linkListsInPositionOrder(g_);
    return true;
}

// A house's strength is the worth of its vassals unless the text says
// otherwise; the never-used records begin after the last one placed.
bool TextBuilder::deriveValues() {
    const VassalTable& t = g_.vassals;
    // Starting from the last head record makes a state without vassals come out right: with three
    // houses nextUnusedSlot is 4. With vassals in records 4 and 6 it is 7, and the unused record 5
    // lies below it as a gap.
    int highest = g_.houseCount;
    std::array<int, kHouseSlots> worth{};
    for (int s = g_.houseCount + 1; s < kRecords; ++s) {
        if (t.kind[s] == kNoVassal) continue;
        highest = s;
        worth[t.house[s]] += g_.recruitCost[t.kind[s]];
    }
    for (int h = 1; h <= g_.houseCount; ++h) {
        if (!strengthSet_[h]) g_.houseStrength[h] = sat16(worth[h]);
    }
    if (!nextUnusedSet_) g_.nextUnusedSlot = static_cast<int16_t>(highest + 1);
    // Without a length in the text, the usual one is kept unless an entry lies beyond it; entry 6
    // needs a length of at least 7, hence the + 1. A length given by the text is never stretched,
    // and an entry outside it is an error.
    if (freeSlotsLengthLine_ == 0) {
        g_.freeSlotsLength = std::max(kUsualFreeSlotsLength, highestFreeSlot_ + 1);
    } else if (highestFreeSlot_ >= g_.freeSlotsLength) {
        return fail(highestFreeSlotLine_, "freeSlots entry " + std::to_string(highestFreeSlot_) +
                                              " lies beyond the freeSlotsLength of " +
                                              std::to_string(g_.freeSlotsLength));
    }
    return true;
}

// record N FIELD VALUE [FIELD VALUE ...]: raw values, set after the lists are linked.
bool TextBuilder::takeRecord(const Statement& s) {
    int record = 0;
    if (!number(s, 1, 0, kRecords - 1, record)) return false;
    // The word, the record number and the pairs make an even count of tokens, and at least four
    // with one pair: "record 12 kind 3".
    if (s.tokens.size() < 4 || s.tokens.size() % 2 != 0) {
        return fail(s.line, "record takes a record number and pairs of a field and a value");
    }
    for (size_t i = 2; i < s.tokens.size(); i += 2) {
        const int field = knownFieldIndex(s.tokens[i].text);
        if (field < 0 || kKnownFields[field].shape != FieldShape::records) {
            return fail(s.line, "\"" + s.tokens[i].text +
                                    "\" is no record field: row, col, kind, next, prev, orderRow, "
                                    "orderCol, house, orderDir");
        }
        int v = 0;
        if (!number(s, i + 1, -32768, 32767, v)) return false;
        // Neither the lists nor the strengths are computed again after this, so a damaged record
        // comes out exactly as written.
        fieldNumbers(g_, field)[record] = static_cast<int16_t>(v);
    }
    return true;
}

// cell ROW COL terrain|occupant VALUE: a raw value, anywhere in the layer.
bool TextBuilder::takeCell(const Statement& s) {
    int row = 0, col = 0, v = 0;
    // The bounds are those of the whole layer, not of this map, so that values left outside a
    // smaller map can be written as well.
    if (!number(s, 1, 0, kMaxMapRows - 1, row) || !number(s, 2, 0, kMaxMapCols - 1, col)) {
        return false;
    }
    if (s.tokens.size() != 5)
        return fail(s.line, "cell takes a row, a column, a layer and a value");
    const std::string& layer = s.tokens[3].text;
    if (layer != "terrain" && layer != "occupant") {
        return fail(s.line, "\"" + layer + "\" is no layer: terrain or occupant");
    }
    if (!number(s, 4, -32768, 32767, v)) return false;
    (layer == "terrain" ? g_.terrainAt(row, col) : g_.occupantAt(row, col)) =
        static_cast<int16_t>(v);
    return true;
}

// raw NAME TYPE VALUES...: a field of another phase, kept as it is.
bool TextBuilder::takeRaw(const Statement& s) {
    if (s.tokens.size() < 3) return fail(s.line, "raw takes a field name, a type and the values");
    StateFileLayout::Field f;
    f.name = s.tokens[1].text;
    if (!validFieldName(f.name)) {
        return fail(s.line, "\"" + f.name + "\" is no field name: 1..32 of A-Z, a-z, 0-9 and _");
    }
    if (knownFieldIndex(f.name) >= 0)
        return fail(s.line, f.name + " is a field of this phase, not a raw one");
    int type = 0;
    if (!number(s, 2, kNumbersType, kTextsType, type)) return false;
    f.type = static_cast<uint8_t>(type);
    for (size_t i = 3; i < s.tokens.size(); ++i) {
        if (f.type == kTextsType) {
            const Token& t = s.tokens[i];
            if (!t.quoted)
                return fail(s.line, "the texts of a type 2 field stand in double quotes");
            if (t.text.size() > 255) return fail(s.line, "a text has at most 255 characters");
            // Stored the way the file holds it: "ab" becomes the bytes 2, 'a', 'b'. An empty text
            // is the single byte 0 and still counts as one.
            f.data.push_back(static_cast<uint8_t>(t.text.size()));
            f.data.insert(f.data.end(), t.text.begin(), t.text.end());
        } else {
            int v = 0;
            if (!number(s, i, -32768, 32767, v)) return false;
            // Low byte first, as the file has it: 300 becomes 2C 01 and -2 becomes FE FF.
            f.data.push_back(static_cast<uint8_t>(v & 0xFF));
            f.data.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
        }
        // Counts values or texts, not bytes; three numbers give a count of 3 and six data bytes.
        ++f.count;
    }
    raw_.push_back(std::move(f));
    return true;
}

// Without an order line: this phase's fields in their usual order, then the
// raw ones. With one: every field once, raw ones as often as they are given.
bool TextBuilder::takeLayout(const Source& source) {
    const Statement* order = nullptr;
    for (const Statement& s : source.statements) {
        if (s.tokens[0].text != "order") continue;
        if (order != nullptr)
            return fail(s.line,
                        "order is given twice (first on line " + std::to_string(order->line) + ")");
        order = &s;
    }
    layout_.fields.clear();
    if (order == nullptr) {
        for (const KnownField& k : kKnownFields)
            layout_.fields.push_back({std::string(k.name), true, {}, {}, {}});
        for (auto& f : raw_) layout_.fields.push_back(std::move(f));
        return true;
    }
    std::array<bool, kKnownFields.size()> seen{};
    // Needed beside the names because raw fields may share a name: the first mention in the order
    // takes the first such field, the second mention the next. It also keeps the search from
    // looking at a name that has been moved away.
    std::vector<bool> used(raw_.size(), false);
    for (size_t i = 1; i < order->tokens.size(); ++i) {
        const std::string& name = order->tokens[i].text;
        const int known = knownFieldIndex(name);
        if (known >= 0) {
            if (seen[known]) return fail(order->line, name + " stands twice in the order");
            seen[known] = true;
            layout_.fields.push_back({name, true, {}, {}, {}});
            continue;
        }
        size_t r = 0;
        while (r < raw_.size() && (used[r] || raw_[r].name != name)) ++r;
        if (r == raw_.size())
            return fail(order->line,
                        name + " is neither a field of this phase nor a raw field given");
        used[r] = true;
        layout_.fields.push_back(std::move(raw_[r]));
    }
    // A known field left out of the layout would be missing from the written file, so an order
    // line has to name them all; the loop after it asks the same of the raw fields.
    for (size_t k = 0; k < kKnownFields.size(); ++k) {
        if (!seen[k])
            return fail(order->line,
                        std::string(kKnownFields[k].name) + " is missing from the order");
    }
    for (size_t r = 0; r < raw_.size(); ++r) {
        if (!used[r])
            return fail(order->line,
                        "the raw field " + raw_[r].name + " is missing from the order");
    }
    return true;
}

bool TextBuilder::takeStatement(const Statement& s) {
    const std::string& word = s.tokens[0].text;
    if (word == "houseName") return takeHouseName(s);
    if (word == "alliance") return takeAlliance(s);
    if (word == "vassal") return takeVassal(s);
    if (word == "freeSlotsLength") {
        if (freeSlotsLengthLine_ != 0) {
            return fail(s.line, "freeSlotsLength is given twice (first on line " +
                                    std::to_string(freeSlotsLengthLine_) + ")");
        }
        freeSlotsLengthLine_ = s.line;
        // This length is a plain int outside the table of known fields, so it is read here and not
        // by takeNamedNumbers. Its lowest value is 1, so entry 0 always lies within it.
        if (s.tokens.size() != 2) return fail(s.line, "freeSlotsLength takes one value");
        return number(s, 1, 1, kFreeSlotsCapacity, g_.freeSlotsLength);
    }
    return takeNamedNumbers(s);
}

// The order of the steps matters: the defaults need the house count, the grids need the map's
// size, and vassal lines are checked against both. Values from the text come after the defaults
// and so replace them.
bool TextBuilder::build(const Source& source) {
    if (!takeSizes(source)) return false;
    setDefaults();
    if (source.terrain && !takeGrid(*source.terrain, false)) return false;
    if (source.owners && !takeGrid(*source.owners, true)) return false;
    for (const Statement& s : source.statements) {
        const std::string_view word = s.tokens[0].text;
        if (text::keywordKind(word) != text::Keyword::field) continue;
        if (word == "houseCount" || word == "mapRows" || word == "mapCols") continue;
        if (!takeStatement(s)) return false;
    }
    if (!placeVassals() || !deriveValues()) return false;
    // A second pass, so that raw values win over what was linked and derived, wherever their lines
    // stand in the text. Among themselves they apply in the order of the text, so the last one for
    // an entry stays.
    for (const Statement& s : source.statements) {
        const std::string_view word = s.tokens[0].text;
        if (word == "record" && !takeRecord(s)) return false;
        if (word == "cell" && !takeCell(s)) return false;
        if (word == "raw" && !takeRaw(s)) return false;
    }
    // Must come after the pass above, which fills raw_; an order line may stand before the raw
    // lines it names.
    return takeLayout(source);
}

}  // namespace

bool parseStateText(std::string_view textForm, GameState& game, StateFileLayout& layout,
                    std::string& error) {
    Source source;
    if (!text::splitSource(textForm, source, error)) return false;
    // The state is built aside and copied over only at the end, which is what leaves game and
    // layout untouched when any step fails.
    auto built = std::make_unique<GameState>();
    StateFileLayout builtLayout;
    TextBuilder builder(*built, builtLayout, error);
    if (!builder.build(source)) return false;
    game = *built;
    layout = std::move(builtLayout);
    return true;
}

}  // namespace seneschal
