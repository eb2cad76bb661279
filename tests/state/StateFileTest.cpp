/*
 * Tests how a GameState and its StateFileLayout become a binary file and come back from one, in
 * memory and on disk. A file is a 10-byte header, a run of named fields, a zero end mark and a
 * CRC-32. sampleState parses a text and encodes it; tests then damage the raw bytes, the list of
 * fields or the state itself, and compare what decodeState reports with an expected message.
 * fieldsOf takes a file apart without calling decodeState, and assemble builds one with a matching
 * checksum, so that a wrong field can sit in an otherwise well-formed file. Fixed byte offsets in
 * the tests count on terrain being the first field.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <functional>
#include <memory>
#include <regex>

#include "platform/Random.h"
#include "state/NewWorld.h"
#include "state/StateFile.h"
#include "state/StateText.h"
#include "support/TempDir.h"

namespace seneschal::test {
namespace {

// Two houses with vassals, names and a field of another phase between ours.
constexpr std::string_view kSample = R"(houseCount 2
difficulty 3
houseName 1 "Godfrey"
houseName 2 "Tancred"
freeSlots 9 12
freeSlotCount 2
alliance 1 2 1

terrain
.f~..
.f~^.
..~.C

owners
11.22
11.22
1..22

vassal 1 duke 0 0
vassal 1 knight 1 1 order 1 3 6
vassal 2 baron 1 4
raw weather 1 3 -2 7
raw omens 2 "comet" "" "\x01\xFE"
order terrain occupant weather freeSlotCount freeSlots row col kind next prev orderRow orderCol
    house orderDir houseStrength ducats fief urbanHoldings houseTotal houseControl standing
    recruitCost nextUnusedSlot dispatchCount houseCount mapRows mapCols difficulty omens alliance
    houseName
)";

// A state, its layout and the file they encode to. bytes is a snapshot taken by sampleState, so
// changing *game later leaves it as it was and a test can compare against the earlier file. The
// unique_ptr makes a Sample move-only; tests needing a second state copy *game.
struct Sample {
    std::unique_ptr<GameState> game = std::make_unique<GameState>();
    StateFileLayout layout;
    std::vector<uint8_t> bytes;
};

// The layout filled by the parser carries the raw fields and the order given in the text, and
// encodeState needs it to write them. EXPECT_TRUE is used because ASSERT_TRUE needs a function
// returning void, so a test goes on after a text that does not parse. With kSample the map is 3 by
// 5, records 1 and 2 head the lists of the two houses, and the vassals are records 3 (duke), 4
// (knight) and 5 (baron).
Sample sampleState(std::string_view text = kSample) {
    Sample s;
    std::string error;
    EXPECT_TRUE(parseStateText(text, *s.game, s.layout, error)) << error;
    s.bytes = encodeState(*s.game, s.layout);
    return s;
}

// A field of a file, for making files the writer never would.
struct RawField {
    // At most 255 bytes, because assemble writes the length into a single byte.
    std::string name;
    // 1 for numbers of two bytes, 2 for texts.
    uint8_t type = 1;
    // Written as it stands, never worked out from data: a case that changes one must change the
    // other as well, or a reader would look for the next field at the wrong offset.
    uint32_t count = 0;
    // The bytes as they lie in the file: two for a number; for a text, one length byte and then
    // its characters.
    std::vector<uint8_t> data;
};

// Lowest byte first: 60 09 00 00 in hexadecimal gives 0x960, which is 2400. The last byte is
// widened before its shift because a plain byte is promoted to int, where a value of 128 or more
// shifted by 24 would run into the sign bit.
uint32_t le32(const uint8_t* p) {
    return p[0] | (p[1] << 8U) | (p[2] << 16U) | (uint32_t{p[3]} << 24U);
}

// Splits a file into its fields, kept in file order. The file must be complete and well formed,
// since no index is checked against its size; the tests here pass it what encodeState wrote.
std::vector<RawField> fieldsOf(const std::vector<uint8_t>& file) {
    std::vector<RawField> fields;
    // Skips eight magic bytes and two of version. From here each field is a name length, the name,
    // a type byte, a four-byte count and the data; a zero where a name length would stand is the
    // end mark.
    size_t p = 10;
    while (file[p] != 0) {
        RawField f;
        const size_t n = file[p++];
        f.name.assign(reinterpret_cast<const char*>(&file[p]), n);
        p += n;
        f.type = file[p];
        f.count = le32(&file[p + 1]);
        p += 5;
        size_t length = 2 * f.count;
        if (f.type == 2) {
            length = 0;
            // The size of a text field is known only by walking it, as each text starts with its
            // own length byte. For the omens of kSample, with texts of 5, 0 and 2 bytes, length
            // grows to 6, 7 and then 10.
            for (uint32_t i = 0; i < f.count; ++i) length += 1 + file[p + length];
        }
        f.data.assign(file.begin() + static_cast<ptrdiff_t>(p),
                      file.begin() + static_cast<ptrdiff_t>(p + length));
        p += length;
        fields.push_back(std::move(f));
    }
    return fields;
}

// Replaces the last four bytes with the CRC-32 of everything before them, lowest byte first. The
// file must already end in four checksum bytes, right or wrong, because they are cut off unread;
// without them real content would be lost.
void fixCrc(std::vector<uint8_t>& file) {
    file.resize(file.size() - 4);
    const auto crc = static_cast<uint32_t>(crc32(0, file.data(), static_cast<uInt>(file.size())));
    for (int shift = 0; shift < 32; shift += 8) file.push_back(static_cast<uint8_t>(crc >> shift));
}

// The reverse of fieldsOf: for fields taken unchanged from a version 1 file it gives back the same
// bytes. Nothing is checked, so duplicate names, wrong types and impossible counts go into the
// file as given.
std::vector<uint8_t> assemble(const std::vector<RawField>& fields) {
    std::vector<uint8_t> file{0x89, 'S', 'N', 'S', 0x0D, 0x0A, 0x1A, 0x0A, 1, 0};
    for (const RawField& f : fields) {
        file.push_back(static_cast<uint8_t>(f.name.size()));
        file.insert(file.end(), f.name.begin(), f.name.end());
        file.push_back(f.type);
        for (int shift = 0; shift < 32; shift += 8)
            file.push_back(static_cast<uint8_t>(f.count >> shift));
        file.insert(file.end(), f.data.begin(), f.data.end());
    }
    file.push_back(0);
    // Room for a checksum, since fixCrc begins by dropping four bytes; without it the end mark and
    // the tail of the last field would be dropped instead.
    file.resize(file.size() + 4);
    fixCrc(file);
    return file;
}

// Gives the first field of that name, as a reference into the vector that stops being valid once
// the vector grows. A missing name throws, which GoogleTest reports as a failure of the running
// test, so a misspelt name cannot pass unnoticed.
RawField& fieldNamed(std::vector<RawField>& fields, std::string_view name) {
    for (RawField& f : fields) {
        if (f.name == name) return f;
    }
    throw std::runtime_error("no field " + std::string(name));
}

// Decodes into a new state and layout, so no case sees what an earlier one left. The word
// "accepted" stands for success, which lets one table list refused and accepted files side by
// side.
std::string decodeError(const std::vector<uint8_t>& bytes) {
    auto game = std::make_unique<GameState>();
    StateFileLayout layout;
    std::string error;
    if (decodeState(bytes, *game, layout, error)) return "accepted";
    return error;
}

// Names in file order, duplicates included, so comparing two lists also compares the places of the
// fields.
std::vector<std::string> namesInFile(const std::vector<uint8_t>& file) {
    std::vector<std::string> names;
    for (const RawField& f : fieldsOf(file)) names.push_back(f.name);
    return names;
}

// The byte comparison covers the raw fields and the field order too, as both travel in the layout.
// The single values after it show that the state was really filled: 202 is house 2 times 100 plus
// kind 2, the baron at (1, 4), and freeSlots[2] is the second value of the text because its list
// starts at entry 1.
TEST(StateFile, LoadThenSaveGivesTheIdenticalFile) {
    const Sample s = sampleState();
    auto game = std::make_unique<GameState>();
    StateFileLayout layout;
    std::string error;
    ASSERT_TRUE(decodeState(s.bytes, *game, layout, error)) << error;
    EXPECT_EQ(encodeState(*game, layout), s.bytes);
    EXPECT_EQ(game->houseName[2].view(), "Tancred");
    EXPECT_EQ(game->occupantAt(1, 4), 202);
    EXPECT_EQ(game->freeSlotsLength, 301);
    EXPECT_EQ(game->freeSlots[2], 12);
}

// The rows of a layer below the map and a free-slot stack of any capacity are
// another phase's business: they go out as they came.
TEST(StateFile, UnusedCellsAndTheStackCapacityGoOutAsTheyCame) {
    // The map takes 25 of the 40 rows a layer has, so rows 25 to 39 lie below it. 4096 is the
    // largest stack capacity the reader takes, which makes 4095 the last entry.
    Sample s = sampleState("houseCount 1\nmapRows 25\nmapCols 60\nfreeSlotsLength 4096\n");
    s.game->terrainAt(30, 2) = 77;
    s.game->occupantAt(25, 59) = -4;
    s.game->freeSlots[4095] = 12;
    const std::vector<uint8_t> bytes = encodeState(*s.game, s.layout);
    auto game = std::make_unique<GameState>();
    StateFileLayout layout;
    std::string error;
    ASSERT_TRUE(decodeState(bytes, *game, layout, error)) << error;
    EXPECT_EQ(game->terrainAt(30, 2), 77);
    EXPECT_EQ(game->occupantAt(25, 59), -4);
    EXPECT_EQ(game->freeSlotsLength, 4096);
    EXPECT_EQ(game->freeSlots[4095], 12);
    EXPECT_EQ(encodeState(*game, layout), bytes);
}

// A field as the format document's table of the orders phase's fields gives it.
struct DocumentedField {
    std::string name;
    int type = 0;
    uint32_t lowest = 0;  // the count, or the range of counts ("1..4096")
    uint32_t highest = 0;
};

// The rows "| `a`, `b` | type | count [each] | meaning |" under "## The fields of the
// orders phase" in docs/state-format.md, one entry per name, in their order.
std::vector<DocumentedField> documentedFields() {
    // If the document cannot be opened, the loop reads nothing and the result is empty; the test
    // that calls this then stops at its count of 29.
    std::ifstream in(std::string(SENESCHAL_SOURCE_DIR) + "/docs/state-format.md");
    // Group 1 is the whole list of names, 3 the type, 4 the count or the low end of a range, and 6
    // the high end, unmatched when there is no range. So "1..4096" gives 1 and 4096, while "301"
    // gives 301 for both.
    const std::regex row(
        R"(^\| (`[A-Za-z]+`(, `[A-Za-z]+`)*) \| ([12]) \| ([0-9]+)(\.\.([0-9]+))?( each)? \|)");
    const std::regex name("`([A-Za-z]+)`");
    std::vector<DocumentedField> fields;
    bool inTable = false;
    std::string line;
    while (std::getline(in, line)) {
        // Any other heading of the same level closes the table again. A deeper one, starting with
        // "### ", does not match the prefix and leaves the table open.
        if (line.starts_with("## ")) inTable = line == "## The fields of the orders phase";
        std::smatch m;
        if (!inTable || !std::regex_search(line, m, row)) continue;
        // A string of its own, because the iterator below keeps pointing into the text it searches
        // and must not outlive it.
        const std::string names = m[1];
        const auto lowest = static_cast<uint32_t>(std::stoul(m[4]));
        const uint32_t highest = m[6].matched ? static_cast<uint32_t>(std::stoul(m[6])) : lowest;
        for (std::sregex_iterator it(names.begin(), names.end(), name), end; it != end; ++it) {
            fields.push_back({(*it)[1], std::stoi(m[3]), lowest, highest});
        }
    }
    return fields;
}

// What other phase programs are told: a state written from scratch holds the
// documented fields, in the documented order, of the documented types and counts.
TEST(StateFile, AStateFromScratchIsWrittenAsTheFormatDocumentSays) {
    // 29 is also the number of names in kSample's order statement once weather and omens, the raw
    // fields, are left out. A row the regular expression no longer matches shows up here as a
    // smaller count.
    const std::vector<DocumentedField> documented = documentedFields();
    ASSERT_EQ(documented.size(), 29U) << "the table of docs/state-format.md";
    auto empty = std::make_unique<GameState>();
    auto world = std::make_unique<GameState>();
    makeNewWorld(NewWorldOptions{}, *world);
    // Both a default state and a generated world are encoded with an empty layout, so the order
    // comes from encodeState itself and not from a file read earlier. The sizes are compared with
    // ASSERT_EQ because the loop below uses one index for both lists.
    for (const GameState* game : {empty.get(), world.get()}) {
        const std::vector<RawField> written = fieldsOf(encodeState(*game, {}));
        ASSERT_EQ(written.size(), documented.size());
        for (size_t i = 0; i < written.size(); ++i) {
            const DocumentedField& d = documented[i];
            EXPECT_EQ(written[i].name, d.name) << i;
            EXPECT_EQ(written[i].type, d.type) << d.name;
            EXPECT_GE(written[i].count, d.lowest) << d.name;
            EXPECT_LE(written[i].count, d.highest) << d.name;
        }
    }
}

// A change to our fields leaves the other phases' fields where they were, byte for byte.
TEST(StateFile, FieldsOfOtherPhasesKeepTheirPlaceAndBytes) {
    // Starts from a file in which weather and omens stand among the known fields, and changes one
    // number for a house and one for a vassal record. Unequal bytes prove that the change reached
    // the file; equal name lists prove that no field moved.
    const Sample s = sampleState();
    auto game = std::make_unique<GameState>();
    StateFileLayout layout;
    std::string error;
    ASSERT_TRUE(decodeState(s.bytes, *game, layout, error)) << error;
    game->ducats[1] = 123;
    // Record 4 is the knight of house 1, whose order in the text points at row 1.
    game->vassals.orderRow[4] = 2;
    const std::vector<uint8_t> changed = encodeState(*game, layout);
    EXPECT_NE(changed, s.bytes);
    EXPECT_EQ(namesInFile(changed), namesInFile(s.bytes));
    std::vector<RawField> before = fieldsOf(s.bytes);
    std::vector<RawField> after = fieldsOf(changed);
    EXPECT_EQ(fieldNamed(after, "weather").data, fieldNamed(before, "weather").data);
    EXPECT_EQ(fieldNamed(after, "omens").data, fieldNamed(before, "omens").data);
    EXPECT_EQ(fieldNamed(after, "omens").count, 3U);
    // Third place, right after terrain and occupant, as the order statement of kSample has it.
    EXPECT_EQ(namesInFile(changed)[2], "weather");
}

// damage edits a copy of the sample's bytes in place. message is only the beginning of the
// expected error, as the checksum error goes on with values that are not spelled out here.
struct FrameCase {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    std::string message;
};

// Offsets follow from terrain being first: byte 8 is the low byte of the version, 10 the name
// length, 11 to 17 the name, 18 the type, and the data starts at 23. Cases that alter these bytes
// call fixCrc, so their message cannot be that of a wrong checksum. The cuts leave the checksum
// alone: dropping 5 bytes removes it together with the end mark, dropping 2 leaves half of it.
TEST(StateFile, RefusesABrokenFrame) {
    const std::vector<FrameCase> cases = {
        {"empty", [](auto& f) { f.clear(); }, "the file is empty"},
        {"magic", [](auto& f) { f[3] = 'X'; }, "not a state file (bad magic)"},
        {"short", [](auto& f) { f.resize(9); }, "truncated: the file ends inside its header"},
        {"version",
         [](auto& f) {
             f[8] = 2;
             fixCrc(f);
         },
         "version 2; this program reads version 1"},
        {"no end mark", [](auto& f) { f.resize(f.size() - 5); },
         "truncated: the file ends before its end mark"},
        {"cut checksum", [](auto& f) { f.resize(f.size() - 2); },
         "truncated: the file ends inside its checksum"},
        {"cut field", [](auto& f) { f.resize(100); },
         "truncated: the file ends inside field terrain"},
        {"stray byte", [](auto& f) { f.push_back(0); }, "1 stray byte after the checksum"},
        {"flipped bit", [](auto& f) { f[200] ^= 4; }, "checksum mismatch: the file says 0x"},
        {"long name",
         [](auto& f) {
             f[10] = 33;
             fixCrc(f);
         },
         "field 1: name of 33 bytes, beyond 1..32"},
        {"name byte",
         [](auto& f) {
             f[12] = '-';
             fixCrc(f);
         },
         "field 1: its name holds a byte other than A-Z, a-z, 0-9 and _"},
        {"type",
         [](auto& f) {
             f[18] = 3;
             fixCrc(f);
         },
         "terrain: type 3, neither 1 (numbers) nor 2 (texts)"},
    };
    const Sample s = sampleState();
    for (const FrameCase& c : cases) {
        std::vector<uint8_t> file = s.bytes;
        c.damage(file);
        const std::string error = decodeError(file);
        EXPECT_EQ(error.substr(0, c.message.size()), c.message) << c.what;
        // An error has to stay on a single line.
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
    }
}

TEST(StateFile, ADamagedFileIsReportedAsDamagedWithBothChecksums) {
    std::vector<uint8_t> file = sampleState().bytes;
    // Byte 200 lies within the 4800 bytes of terrain data, so the structure of the file stays
    // readable and only the checksum can tell.
    file[200] ^= 4;
    const std::string error = decodeError(file);
    EXPECT_TRUE(error.starts_with("checksum mismatch: the file says 0x")) << error;
    EXPECT_TRUE(error.ends_with("; the file is damaged")) << error;
}

// Starts at 10, the length of the header, so each cut falls among the fields, at the end mark or
// in the checksum. An empty file has a message of its own and would not begin with "truncated: ".
TEST(StateFile, EveryTruncationIsRefused) {
    const std::vector<uint8_t> file = sampleState().bytes;
    for (size_t size = 10; size < file.size(); ++size) {
        const std::string error =
            decodeError({file.begin(), file.begin() + static_cast<ptrdiff_t>(size)});
        EXPECT_TRUE(error.starts_with("truncated: ")) << size << ": " << error;
    }
}

// change works on the separated fields and not on bytes; assemble then writes lengths and a
// checksum that fit, leaving the shape of the field as the one thing to refuse.
struct FieldCase {
    const char* what;
    std::function<void(std::vector<RawField>&)> change;
    std::string message;
};

// Count and data change together: terrain loses one value and two bytes, giving 2399, and 4097
// stack entries bring 8194 bytes.
TEST(StateFile, RefusesKnownFieldsOfTheWrongShape) {
    const std::vector<FieldCase> cases = {
        {"duplicate", [](auto& f) { f.push_back(fieldNamed(f, "ducats")); },
         "duplicate field ducats"},
        {"missing",
         [](auto& f) {
             // Removing the whole field keeps the file readable, so the error has to come from the
             // check that each known field is present.
             std::erase_if(f, [](const RawField& x) { return x.name == "difficulty"; });
         },
         "missing field difficulty"},
        {"short layer",
         [](auto& f) {
             auto& t = fieldNamed(f, "terrain");
             t.count--;
             t.data.resize(t.data.size() - 2);
         },
         "terrain: 2399 values, expected 2400"},
        {"long table",
         [](auto& f) {
             auto& t = fieldNamed(f, "kind");
             t.count++;
             t.data.resize(t.data.size() + 2);
         },
         "kind: 302 values, expected 301"},
        {"type",
         [](auto& f) {
             auto& t = fieldNamed(f, "houseName");
             t = {"houseName", 1, 7, std::vector<uint8_t>(14)};
         },
         "houseName: type 1, expected 2"},
        {"names",
         [](auto& f) {
             auto& t = fieldNamed(f, "houseName");
             t.count = 6;
             // One byte is enough to take away the seventh name: houses 3 to 6 have none in
             // kSample, so the last text is just its length byte.
             t.data.resize(t.data.size() - 1);
         },
         "houseName: 6 texts, expected 7"},
        {"no stack",
         [](auto& f) {
             fieldNamed(f, "freeSlots") = {"freeSlots", 1, 0, {}};
         },
         "freeSlots: 0 entries, beyond 1..4096"},
        {"huge stack",
         [](auto& f) {
             fieldNamed(f, "freeSlots") = {"freeSlots", 1, 4097, std::vector<uint8_t>(8194)};
         },
         "freeSlots: 4097 entries, beyond 1..4096"},
    };
    const Sample s = sampleState();
    for (const FieldCase& c : cases) {
        std::vector<RawField> fields = fieldsOf(s.bytes);
        c.change(fields);
        EXPECT_EQ(decodeError(assemble(fields)), c.message) << c.what;
    }
}

// change works on a copy of the sample state. encodeState writes what it is given even when it is
// out of range, so each case tests the checks of decodeState.
struct RangeCase {
    const char* what;
    std::function<void(GameState&)> change;
    std::string message;  // "accepted" for what the phase handles at play time
};

// The limits depend on the sample. A vassal's row, column and house are held to the 3 by 5 map and
// the 2 houses, while the house in an occupant code may go up to 6. Such a code is house times 100
// plus kind, so 700 names house 7 and 109 kind 9. Kinds and links are checked even in records no
// vassal uses, such as 50 and 300. nextUnusedSlot may be 301, one past the last record.
TEST(StateFile, RefusesWhatWouldIndexOutsideATable) {
    const std::vector<RangeCase> cases = {
        {"no houses", [](GameState& g) { g.houseCount = 0; }, "houseCount: 0, beyond 1..6"},
        {"seven houses", [](GameState& g) { g.houseCount = 7; }, "houseCount: 7, beyond 1..6"},
        {"no rows", [](GameState& g) { g.mapRows = 0; }, "mapRows: 0, beyond 1..40"},
        {"41 rows", [](GameState& g) { g.mapRows = 41; }, "mapRows: 41, beyond 1..40"},
        {"61 cols", [](GameState& g) { g.mapCols = 61; }, "mapCols: 61, beyond 1..60"},
        {"terrain 12", [](GameState& g) { g.terrainAt(2, 3) = 12; },
         "terrain: cell (2, 3) holds 12, beyond 0..11"},
        {"terrain -1", [](GameState& g) { g.terrainAt(0, 4) = -1; },
         "terrain: cell (0, 4) holds -1, beyond 0..11"},
        {"code -5", [](GameState& g) { g.occupantAt(1, 2) = -5; },
         "occupant: cell (1, 2) holds code -5, below 0"},
        {"house 7", [](GameState& g) { g.occupantAt(1, 2) = 700; },
         "occupant: cell (1, 2) holds house 7, beyond 0..6"},
        {"kind 9", [](GameState& g) { g.occupantAt(2, 1) = 109; },
         "occupant: cell (2, 1) holds kind 9, beyond 0..8"},
        {"stack count -1", [](GameState& g) { g.freeSlotCount = -1; },
         "freeSlotCount: -1, beyond 0..300 (freeSlots has 301 entries)"},
        {"stack count = length", [](GameState& g) { g.freeSlotCount = 301; },
         "freeSlotCount: 301, beyond 0..300 (freeSlots has 301 entries)"},
        {"unused slot low", [](GameState& g) { g.nextUnusedSlot = 2; },
         "nextUnusedSlot: 2, beyond 3..301"},
        {"unused slot high", [](GameState& g) { g.nextUnusedSlot = 302; },
         "nextUnusedSlot: 302, beyond 3..301"},
        {"dispatches", [](GameState& g) { g.dispatchCount = -1; }, "dispatchCount: -1, below 0"},
        {"record kind", [](GameState& g) { g.vassals.kind[50] = 9; },
         "kind: record 50 holds 9, beyond 0..8"},
        {"head link", [](GameState& g) { g.vassals.next[1] = 301; },
         "next: record 1 holds 301, beyond 0..300"},
        {"negative link", [](GameState& g) { g.vassals.next[4] = -1; },
         "next: record 4 holds -1, beyond 0..300"},
        {"prev link", [](GameState& g) { g.vassals.prev[300] = 400; },
         "prev: record 300 holds 400, beyond 0..300"},
        {"vassal row", [](GameState& g) { g.vassals.row[4] = 3; },
         "row: record 4 holds 3, beyond 0..2"},
        {"vassal col", [](GameState& g) { g.vassals.col[5] = -1; },
         "col: record 5 holds -1, beyond 0..4"},
        {"vassal house", [](GameState& g) { g.vassals.house[5] = 3; },
         "house: record 5 holds 3, beyond 1..2"},
        {"house 0", [](GameState& g) { g.vassals.house[3] = 0; },
         "house: record 3 holds 0, beyond 1..2"},
        // What the phase reports itself while it runs, or never reads.
        {"damaged list",
         [](GameState& g) {
             // The list of house 1 now skips record 4 going forward, and record 4 no longer points
             // back to 3. Both values lie within 0..300, so no table would be indexed outside its
             // bounds.
             g.vassals.next[3] = 5;
             g.vassals.prev[4] = 0;
         },
         "accepted"},
        {"bad stack entries",
         [](GameState& g) {
             g.freeSlots[1] = 0;
             g.freeSlots[2] = 999;
         },
         "accepted"},
        {"vassal missing from its list", [](GameState& g) { g.occupantAt(2, 0) = 103; },
         "accepted"},
        {"cells outside the map",
         [](GameState& g) {
             // Row 3 and column 5 are the first ones beyond the 3 by 5 map.
             g.terrainAt(3, 0) = 99;
             g.occupantAt(0, 5) = -7;
         },
         "accepted"},
        {"unused record",
         [](GameState& g) {
             // The vassals of the sample end at record 5 and nextUnusedSlot is 6, so record 200
             // belongs to no vassal and its row and house are not held to the map.
             g.vassals.row[200] = 999;
             g.vassals.house[200] = 9;
         },
         "accepted"},
        {"head record",
         [](GameState& g) {
             // Record 1 is the head of house 1's list. Its row is not checked, unlike its next
             // link, which the "head link" case above sees refused.
             g.vassals.kind[1] = 3;
             g.vassals.row[1] = 99;
         },
         "accepted"},
        {"odd numbers",
         [](GameState& g) {
             g.difficulty = -3;
             g.standing[1] = 9;
             g.houseControl[2] = 5;
         },
         "accepted"},
        {"never used beyond", [](GameState& g) { g.nextUnusedSlot = 301; }, "accepted"},
    };
    const Sample s = sampleState();
    for (const RangeCase& c : cases) {
        auto game = std::make_unique<GameState>(*s.game);
        c.change(*game);
        EXPECT_EQ(decodeError(encodeState(*game, s.layout)), c.message) << c.what;
    }
}

// A caller may pass the state in use, so decodeState must not touch it before the whole file has
// passed. The 77 is set after the copy: a load that went ahead would put the sample's own ducats
// back. Encoding with both layouts compares the field order and the raw data along with the count
// of fields.
TEST(StateFile, ARefusedFileChangesNothing) {
    const Sample s = sampleState();
    auto game = std::make_unique<GameState>(*s.game);
    game->ducats[2] = 77;
    StateFileLayout layout = s.layout;
    std::vector<uint8_t> bad = s.bytes;
    bad[300] ^= 1;
    std::string error;
    EXPECT_FALSE(decodeState(bad, *game, layout, error));
    EXPECT_EQ(game->ducats[2], 77);
    EXPECT_EQ(encodeState(*game, layout), encodeState(*game, s.layout));
    EXPECT_EQ(layout.fields.size(), s.layout.fields.size());
}

// Damage at random: the reader refuses or accepts, never reads out of bounds,
// and what it accepts it writes back identically.
TEST(StateFile, RandomDamageIsRefusedOrKeptExactly) {
    const std::vector<uint8_t> good = sampleState().bytes;
    // A fixed seed gives the same 3000 files on each run, so the round number printed on failure
    // is enough to find the file again.
    Random random;
    random.seed(11);
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> file = good;
        const int flips = 1 + static_cast<int>(random.next32() % 3);
        for (int i = 0; i < flips; ++i) {
            // The right side of an assignment is evaluated first, so the new byte is drawn before
            // its position. Splitting this line the other way round would produce different files
            // from the same seed.
            file[random.next32() % file.size()] = static_cast<uint8_t>(random.next32());
        }
        if (round % 2 == 0) fixCrc(file);  // so that the deeper checks are reached
        auto game = std::make_unique<GameState>();
        StateFileLayout layout;
        std::string error;
        if (!decodeState(file, *game, layout, error)) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        ++accepted;
        EXPECT_EQ(encodeState(*game, layout), file) << round;
    }
    // Without one accepted file the comparison in the loop would never have run, and the test
    // would pass while showing nothing about writing back.
    EXPECT_GT(accepted, 0);
}

// GoogleTest builds a new fixture for each test, so every test gets a directory and a sample of
// its own and may change both freely.
class StateFileOnDisk : public ::testing::Test {
  protected:
    TempDir dir;
    Sample sample = sampleState();
};

// The first write has no file to keep, hence no backup; the second moves the content of the first
// to ".bak". The exact directory listings also show that no temporary file stays behind.
TEST_F(StateFileOnDisk, WritesAtomicallyAndKeepsThePreviousFile) {
    const std::string path = dir.file("game.state");
    std::string error;
    ASSERT_TRUE(writeStateFile(path, *sample.game, sample.layout, error)) << error;
    EXPECT_EQ(readBytes(path), sample.bytes);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"game.state"});

    sample.game->ducats[1] = 42;
    ASSERT_TRUE(writeStateFile(path, *sample.game, sample.layout, error)) << error;
    EXPECT_EQ(readBytes(path + ".bak"), sample.bytes);
    EXPECT_EQ(readBytes(path), encodeState(*sample.game, sample.layout));
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"game.state", "game.state.bak"}));

    auto game = std::make_unique<GameState>();
    StateFileLayout layout;
    ASSERT_TRUE(readStateFile(path, *game, layout, error)) << error;
    EXPECT_EQ(game->ducats[1], 42);
}

// A save made ready before the phase writes what a save by path writes, again
// and again, to the file a link leads to, with the previous one kept.
TEST_F(StateFileOnDisk, ASaveMadeReadyBeforePlayWritesAsTheSaveByPathDoes) {
    const std::string path = dir.file("game.state");
    ASSERT_TRUE(writeBytes(path, sample.bytes));
    ASSERT_EQ(::symlink("game.state", dir.file("link.state").c_str()), 0);
    StateSave save;
    std::string error;
    ASSERT_TRUE(prepareStateSave(dir.file("link.state"), *sample.game, sample.layout, save, error))
        << error;
    std::vector<uint8_t> previous = sample.bytes;
    // The same StateSave is used twice, and after each write the backup must hold what the
    // previous round wrote, not the file found when the save was prepared.
    for (const int ducats : {42, 43}) {
        sample.game->ducats[1] = static_cast<int16_t>(ducats);
        ASSERT_TRUE(writeStateFile(save, *sample.game, sample.layout, error)) << error;
        EXPECT_EQ(readBytes(path), encodeState(*sample.game, sample.layout));
        EXPECT_EQ(readBytes(path + ".bak"), previous);
        previous = readBytes(path);
    }
    // No "link.state.bak" appears: the backup is named after the file the link leads to.
    EXPECT_EQ(dir.entries(),
              (std::vector<std::string>{"game.state", "game.state.bak", "link.state"}));
    struct stat st {};
    // lstat looks at the link itself, where stat would follow it and report a regular file in
    // either case.
    ASSERT_EQ(::lstat(dir.file("link.state").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
}

TEST_F(StateFileOnDisk, KeepsThePermissionsOfTheFileItReplaces) {
    const std::string path = dir.file("game.state");
    ASSERT_TRUE(writeBytes(path, sample.bytes));
    // Set with chmod because the mode given when creating a file is narrowed by the process's
    // umask. The mask 07777 below drops the file type bits from st_mode.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    std::string error;
    ASSERT_TRUE(writeStateFile(path, *sample.game, sample.layout, error)) << error;
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640U);
}

TEST_F(StateFileOnDisk, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    const std::string path = dir.file("game.state");
    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    ASSERT_TRUE(writeBytes(path, old));
    // A backup that cannot be replaced: a directory with something in it.
    ASSERT_EQ(::mkdir((path + ".bak").c_str(), 0755), 0);
    ASSERT_TRUE(writeBytes(path + ".bak/keep", old));
    std::string error;
    EXPECT_FALSE(writeStateFile(path, *sample.game, sample.layout, error));
    EXPECT_TRUE(error.starts_with("cannot replace the backup " + path + ".bak")) << error;
    EXPECT_EQ(readBytes(path), old);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"game.state", "game.state.bak"}));
}

// Each kind of path gets its own message. Opening a FIFO for reading normally waits for a writer,
// and /dev/zero never ends, so a reader that failed to recognise them would hang here and not
// merely report a wrong text. The link to /dev/zero is judged by its target.
TEST_F(StateFileOnDisk, ReportsFilesThatCannotBeReadOrWritten) {
    auto game = std::make_unique<GameState>();
    StateFileLayout layout;
    std::string error;
    EXPECT_FALSE(readStateFile(dir.file("missing.state"), *game, layout, error));
    EXPECT_EQ(error, "cannot be opened (No such file or directory)");
    EXPECT_FALSE(readStateFile(dir.path(), *game, layout, error));
    EXPECT_EQ(error, "not a regular file (a directory)");
    // Nothing blocks, nothing is read without end.
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    EXPECT_FALSE(readStateFile(dir.file("fifo"), *game, layout, error));
    EXPECT_EQ(error, "not a regular file (a FIFO)");
    ASSERT_EQ(::symlink("/dev/zero", dir.file("zero").c_str()), 0);
    EXPECT_FALSE(readStateFile(dir.file("zero"), *game, layout, error));
    EXPECT_EQ(error, "not a regular file (a device)");
    ASSERT_TRUE(writeBytes(dir.file("huge"), {}));
    // 65 times 1048576 is the 68157440 in the message.
    ASSERT_EQ(::truncate(dir.file("huge").c_str(), 65L << 20), 0);  // sparse: no disk used
    EXPECT_FALSE(readStateFile(dir.file("huge"), *game, layout, error));
    EXPECT_EQ(error, "too large (68157440 bytes)");
    // The special files go first, so that the empty listing at the end speaks only about the write
    // that failed.
    for (const char* name : {"fifo", "zero", "huge"}) ::unlink(dir.file(name).c_str());
    EXPECT_FALSE(
        writeStateFile(dir.file("no/such/dir/game.state"), *sample.game, sample.layout, error));
    EXPECT_TRUE(error.starts_with("cannot create a temporary file in " + dir.file("no/such/dir")))
        << error;
    EXPECT_TRUE(dir.entries().empty());
}

}  // namespace
}  // namespace seneschal::test
