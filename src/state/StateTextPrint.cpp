// Writing a state in its text form. Every number the grids and vassal lines
// do not carry is written out by name; what they cannot say at all (a
// damaged list, a cell outside the map, a code out of range) is found by
// parsing the text back and comparing, and is written as raw record and cell
// lines, so that the text always builds the same state again.
#include <algorithm>
#include <memory>

#include "state/RuleTables.h"
#include "state/StateFields.h"
#include "state/StateText.h"
#include "state/StateTextSyntax.h"

namespace seneschal {

namespace {

constexpr int kValuesPerLine = 16;

// "NAME v v v", continued on indented lines.
void putNumbers(std::string& out, std::string_view head, std::span<const int16_t> values) {
    out += head;
    for (size_t i = 0; i < values.size(); ++i) {
        out += (i > 0 && i % kValuesPerLine == 0) ? "\n   " : "";
        out += ' ';
        out += std::to_string(values[i]);
    }
    out += "\n";
}

void putScalar(std::string& out, std::string_view name, int value) {
    out += std::string(name) + " " + std::to_string(value) + "\n";
}

// Entries from 1 up to the last one that matters, and entry 0 only when it is not 0.
void putEntries(std::string& out, std::string_view name, std::span<const int16_t> values,
                size_t atLeast) {
    size_t last = std::min(atLeast, values.size() - 1);
    for (size_t i = 1; i < values.size(); ++i) {
        if (values[i] != 0) last = std::max(last, i);
    }
    if (last >= 1) putNumbers(out, name, values.subspan(1, last));
    if (values[0] != 0) putScalar(out, std::string(name) + "[0]", values[0]);
}

struct Sizes {
    int houses, rows, cols;
};

Sizes sizesOf(const GameState& g) {
    return {std::clamp<int>(g.houseCount, 0, kMaxHouses),
            std::clamp<int>(g.mapRows, 0, kMaxMapRows), std::clamp<int>(g.mapCols, 0, kMaxMapCols)};
}

void putFields(std::string& out, const GameState& g) {
    const Sizes n = sizesOf(g);
    out += "# A Seneschal state in the text form of seneschal-state (docs/state-format.md).\n";
    for (const char* name : {"houseCount", "mapRows", "mapCols", "difficulty", "dispatchCount",
                             "nextUnusedSlot", "freeSlotCount"}) {
        putScalar(out, name, fieldNumbers(g, knownFieldIndex(name))[0]);
    }
    const std::span<const int16_t> freeSlots = fieldNumbers(g, knownFieldIndex("freeSlots"));
    putScalar(out, "freeSlotsLength", static_cast<int>(freeSlots.size()));
    putEntries(out, "freeSlots", freeSlots, 0);
    for (int h = 0; h < kHouseSlots; ++h) {
        if (g.houseName[h].length > 0) {
            out +=
                "houseName " + std::to_string(h) + " " + text::quoted(g.houseName[h].view()) + "\n";
        }
    }
    for (const char* name : {"houseControl", "standing", "ducats", "houseStrength", "fief",
                             "urbanHoldings", "houseTotal"}) {
        putEntries(out, name, fieldNumbers(g, knownFieldIndex(name)), std::max(n.houses, 1));
    }
    out += "#           duke baron knight yeoman archer siege caravan wizard\n";
    putEntries(out, "recruitCost", g.recruitCost, kWizard);
    for (int h = 0; h < kHouseSlots; ++h) {
        for (int j = 0; j < kHouseSlots; ++j) {
            if (g.allianceOf(h, j) != 0) {
                out += "alliance " + std::to_string(h) + " " + std::to_string(j) + " " +
                       std::to_string(g.allianceOf(h, j)) + "\n";
            }
        }
    }
}

char terrainChar(int code) {
    return code >= 0 && code < kTerrainCodes ? kTerrainChars[code] : kTerrainChars[0];
}

// The owner a cell shows in the grid; a code out of range shows nobody.
int gridOwner(int code) {
    return code >= 0 && ownerOf(code) <= kMaxHouses ? ownerOf(code) : 0;
}

void putGrids(std::string& out, const GameState& g) {
    const Sizes n = sizesOf(g);
    out += "\nterrain\n";
    for (int r = 0; r < n.rows; ++r) {
        for (int c = 0; c < n.cols; ++c) out.push_back(terrainChar(g.terrainAt(r, c)));
        out += "\n";
    }
    out += "\nowners\n";
    for (int r = 0; r < n.rows; ++r) {
        for (int c = 0; c < n.cols; ++c) {
            const int owner = gridOwner(g.occupantAt(r, c));
            out.push_back(owner == 0 ? '.' : static_cast<char>('0' + owner));
        }
        out += "\n";
    }
    out += "\n";
}

// A vassal line for every record in use that one can stand for: on the map,
// of a house of the game, alone on its cell and on land the grid does not
// give to another house. The rest is left to the raw record lines.
void putVassals(std::string& out, const GameState& g) {
    const Sizes n = sizesOf(g);
    const VassalTable& t = g.vassals;
    std::array<bool, kMapCells> taken{};
    for (int s = n.houses + 1; s < kRecords; ++s) {
        const int house = t.house[s];
        if (t.kind[s] < kDuke || t.kind[s] > kWizard || house < 1 || house > n.houses) continue;
        if (t.row[s] < 0 || t.row[s] >= n.rows || t.col[s] < 0 || t.col[s] >= n.cols) continue;
        const int cell = cellIndex(t.row[s], t.col[s]);
        const int owner = gridOwner(g.occupant[cell]);
        if (taken[cell] || (owner != 0 && owner != house)) continue;
        taken[cell] = true;
        out += "vassal " + std::to_string(house) + " " + std::string(kindName[t.kind[s]]) + " " +
               std::to_string(t.row[s]) + " " + std::to_string(t.col[s]) + " record " +
               std::to_string(s);
        if (t.orderRow[s] != -1 || t.orderCol[s] != -1 || t.orderDir[s] != 0) {
            out += " order " + std::to_string(t.orderRow[s]) + " " + std::to_string(t.orderCol[s]) +
                   " " + std::to_string(t.orderDir[s]);
        }
        out += "\n";
    }
}

// The names of the fields in the order the file holds them.
std::vector<std::string> effectiveOrder(const StateFileLayout& layout) {
    std::vector<std::string> order;
    std::array<bool, kKnownFields.size()> written{};
    for (const StateFileLayout::Field& f : layout.fields) {
        const int known = f.known ? knownFieldIndex(f.name) : -1;
        if (known >= 0 && written[known]) continue;
        if (known >= 0) written[known] = true;
        if (known >= 0 || !f.known) order.push_back(f.name);
    }
    for (size_t i = 0; i < kKnownFields.size(); ++i) {
        if (!written[i]) order.emplace_back(kKnownFields[i].name);
    }
    return order;
}

void putRawField(std::string& out, const StateFileLayout::Field& f) {
    out += "raw " + f.name + " " + std::to_string(f.type);
    size_t p = 0;
    for (uint32_t i = 0; i < f.count; ++i) {
        out += (i > 0 && i % kValuesPerLine == 0) ? "\n   " : "";
        if (f.type == kTextsType) {
            if (p >= f.data.size()) break;
            const size_t length = std::min<size_t>(f.data[p], f.data.size() - p - 1);
            out += ' ';
            out += text::quoted(
                std::string_view(reinterpret_cast<const char*>(f.data.data()) + p + 1, length));
            p += 1 + length;
        } else {
            if (p + 1 >= f.data.size()) break;
            out += ' ';
            out += std::to_string(static_cast<int16_t>(f.data[p] | (f.data[p + 1] << 8U)));
            p += 2;
        }
    }
    out += "\n";
}

void putOtherPhases(std::string& out, const StateFileLayout& layout) {
    std::vector<std::string> usual;
    for (const KnownField& k : kKnownFields) usual.emplace_back(k.name);
    for (const StateFileLayout::Field& f : layout.fields) {
        if (f.known) continue;
        putRawField(out, f);
        usual.push_back(f.name);
    }
    const std::vector<std::string> order = effectiveOrder(layout);
    if (order == usual) return;
    out += "order";
    for (size_t i = 0; i < order.size(); ++i) {
        out += (i > 0 && i % 8 == 0) ? "\n   " : "";
        out += " " + order[i];
    }
    out += "\n";
}

// Raw lines for whatever the text so far builds differently.
void putDifferences(std::string& out, const GameState& g, const GameState& built) {
    for (int s = 0; s < kRecords; ++s) {
        std::string line;
        for (size_t f = 0; f < kKnownFields.size(); ++f) {
            if (kKnownFields[f].shape != FieldShape::records) continue;
            const int16_t want = fieldNumbers(g, static_cast<int>(f))[s];
            if (want == fieldNumbers(built, static_cast<int>(f))[s]) continue;
            line += ' ';
            line += kKnownFields[f].name;
            line += ' ';
            line += std::to_string(want);
        }
        if (!line.empty()) out += "record " + std::to_string(s) + line + "\n";
    }
    for (int c = 0; c < kMaxMapCols; ++c) {
        for (int r = 0; r < kMaxMapRows; ++r) {
            const std::string where = "cell " + std::to_string(r) + " " + std::to_string(c);
            if (g.terrainAt(r, c) != built.terrainAt(r, c)) {
                out += where + " terrain " + std::to_string(g.terrainAt(r, c)) + "\n";
            }
            if (g.occupantAt(r, c) != built.occupantAt(r, c)) {
                out += where + " occupant " + std::to_string(g.occupantAt(r, c)) + "\n";
            }
        }
    }
}

}  // namespace

std::string printStateText(const GameState& game, const StateFileLayout& layout) {
    std::string head;
    putFields(head, game);
    putGrids(head, game);
    putVassals(head, game);
    std::string tail;
    putOtherPhases(tail, layout);
    auto built = std::make_unique<GameState>();
    StateFileLayout builtLayout;
    std::string error;
    // A state whose sizes are out of range cannot be built at all; its text
    // is given as far as it goes.
    if (!parseStateText(head + tail, *built, builtLayout, error)) return head + tail;
    std::string differences;
    putDifferences(differences, game, *built);
    if (!differences.empty()) differences = "\n# What the lines above do not say.\n" + differences;
    return head + differences + (tail.empty() ? "" : "\n" + tail);
}

}  // namespace seneschal
