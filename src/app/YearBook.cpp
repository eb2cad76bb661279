/*
 * Turns a YearBook into lines of text and back, stores it beside the game state, and updates it
 * when a year has been played. Reading runs from the file's bytes through parseYearBook, which
 * feeds one Parser line by line and then asks it whether the whole is complete; any failure
 * empties the book. Writing runs through formatYearBook, whose line order and field order must
 * match what Parser accepts. recordYear and trimYearBook keep the totals in rising order and the
 * book within the bounds that Parser enforces.
 */
#include "app/YearBook.h"

#include <fcntl.h>

#include <algorithm>
#include <charconv>

#include "platform/FileIo.h"
#include "state/RuleTables.h"
#include "year/Treasury.h"

namespace seneschal {

namespace {

constexpr std::string_view kHeading = "seneschal years 1";
constexpr int kTotalsFields = 7;  // total fief ducats strength villages towns castles
constexpr int kEventFields = 12;
// The highest kind event() accepts: an event kind numbered above upkeep would be written but
// refused on reading, unless this is moved with it.
constexpr int kLastEventKind = static_cast<int>(YearEventKind::upkeep);

void appendNumber(std::string& out, long value) {
    out += ' ';
    out += std::to_string(value);
}

// The words of a line split at single blanks, at most `most` of them; the
// last takes the rest of the line (a chronicle's text).
std::vector<std::string_view> wordsOf(std::string_view line, size_t most) {
    std::vector<std::string_view> words;
    while (!line.empty() && words.size() + 1 < most) {
        const size_t blank = line.find(' ');
        words.push_back(line.substr(0, blank));
        if (blank == std::string_view::npos) return words;
        line.remove_prefix(blank + 1);
    }
    // A line that ends in a blank gives no extra word, except where that word would be the last
    // one allowed. So "chronicle 5 2 " split into at most 4 yields an empty fourth word, and a
    // chronicle line with empty text survives being written and read.
    if (!line.empty() || words.size() + 1 == most) words.push_back(line);
    return words;
}

// The whole word must be a decimal number: "12x" leaves ptr short of end, and an empty word, as
// two blanks in a row produce, fails too. The value is written even when it lies outside
// low..high, so callers use it only on true.
bool number(std::string_view word, long low, long high, long& value) {
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc() && ptr == end && !word.empty() && value >= low && value <= high;
}

// Fills the caller's book in place while it reads, so after a failure the book is half filled and
// parseYearBook must clear it. Call line() for each line in file order, then finish() once.
struct Parser {
    YearBook& book;
    std::string& error;
    int lineNumber = 0;
    // Rows read so far of each layer, which is also the row number the next line of that layer
    // must carry.
    int terrainRows = 0;
    int occupantRows = 0;

    bool fail(const std::string& what) {
        error = "line " + std::to_string(lineNumber) + ": " + what;
        return false;
    }

    // Takes words[first..] as count numbers within low..high into out.
    bool numbers(const std::vector<std::string_view>& words, size_t first, size_t count, long low,
                 long high, std::vector<long>& out, std::string_view what) {
        if (words.size() != first + count) {
            return fail(std::string(what) + ": " + std::to_string(words.size() - first) +
                        " numbers where " + std::to_string(count) + " belong");
        }
        out.clear();
        for (size_t i = first; i < words.size(); ++i) {
            long v = 0;
            if (!number(words[i], low, high, v)) {
                return fail(std::string(what) + ": \"" + std::string(words[i]) +
                            "\" is no number within " + std::to_string(low) + ".." +
                            std::to_string(high));
            }
            out.push_back(v);
        }
        return true;
    }

    // Handles one line by its first word. The order is enforced through the book's own fields:
    // houseCount 0 means no houses line yet, lastYear 0 no year line yet. Totals and year need
    // houses, and the map rows and events need year, because their field counts and array indexes
    // depend on them.
    bool line(std::string_view text) {
        ++lineNumber;
        // The comparison is exact, so a carriage return or trailing blank after the heading is
        // refused.
        if (lineNumber == 1) return text == kHeading || fail("not a record of the years");
        if (text.empty()) return true;
        const size_t space = text.find(' ');
        const std::string_view key = text.substr(0, space);
        // Taken before the split below, since its text contains blanks that must stay together.
        if (key == "chronicle") return chronicleLine(text);
        // Beyond 4096 words the rest stays in the last word, which number() then refuses because
        // of its blanks.
        const std::vector<std::string_view> w = wordsOf(text, 4096);
        std::vector<long> v;
        if (key == "houses") {
            if (book.houseCount != 0) return fail("a second houses line");
            if (!numbers(w, 1, 1, 1, kMaxHouses, v, key)) return false;
            book.houseCount = static_cast<int>(v[0]);
            return true;
        }
        if (book.houseCount == 0) return fail(std::string(key) + " before houses");
        if (key == "totals") return totals(w);
        if (key == "year") {
            if (book.lastYear != 0) return fail("a second year");
            if (!numbers(w, 1, 3, 1, 32767, v, key)) return false;
            // mapRow() indexes the layers with these sizes, so they are checked before they are
            // stored.
            if (v[1] > kMaxMapRows || v[2] > kMaxMapCols) return fail("year: the map is too large");
            book.lastYear = static_cast<int>(v[0]);
            book.mapRows = static_cast<int>(v[1]);
            book.mapCols = static_cast<int>(v[2]);
            return true;
        }
        if (book.lastYear == 0) return fail(std::string(key) + " before year");
        if (key == "terrain") return mapRow(w, book.terrainBefore, terrainRows, 0, kCastle);
        if (key == "occupant") {
            // This bound alone would let through a kind beyond kWizard, so mapRow() checks the
            // kind of an occupant separately.
            return mapRow(w, book.occupantBefore, occupantRows, 0, kMaxHouses * 100 + 99);
        }
        if (key == "event") return event(w);
        std::string what(key);
        what += " is no line of the record";
        return fail(what);
    }

    // One line holds the year and then seven numbers a house, so with 4 houses it must have
    // exactly 1 + 7 * 4 = 29 numbers. The limits of two thousand million keep each value within a
    // 32-bit int for the casts.
    bool totals(const std::vector<std::string_view>& w) {
        std::vector<long> v;
        const auto fields = static_cast<size_t>(1 + kTotalsFields * book.houseCount);
        if (!numbers(w, 1, fields, -2000000000L, 2000000000L, v, "totals")) return false;
        YearTotals t;
        t.gameYear = static_cast<int>(v[0]);
        if (t.gameYear < 1 || t.gameYear > 32767) return fail("totals: no year");
        // Years must rise strictly: a repeated year is refused as well as an earlier one.
        if (!book.totals.empty() && book.totals.back().gameYear >= t.gameYear) {
            return fail("totals: year " + std::to_string(t.gameYear) + " out of order");
        }
        for (int h = 1; h <= book.houseCount; ++h) {
            // v[0] is the year, so house 1 starts at v[1] and house 2 at v[8]. The seven fields
            // are taken in the order in which HouseYear declares them and formatYearBook writes
            // them.
            const long* f = &v[1 + kTotalsFields * (h - 1)];
            t.houses[h] = {static_cast<int>(f[0]), static_cast<int>(f[1]), static_cast<int>(f[2]),
                           static_cast<int>(f[3]), static_cast<int>(f[4]), static_cast<int>(f[5]),
                           static_cast<int>(f[6])};
        }
        if (book.totals.size() >= static_cast<size_t>(kYearsKept)) return fail("too many years");
        book.totals.push_back(t);
        return true;
    }

    // Reads one row of either layer; rows is that layer's own counter, so terrain and occupant
    // lines may be mixed as long as each layer's rows run 0, 1, 2 and so on.
    bool mapRow(const std::vector<std::string_view>& w, MapLayer& layer, int& rows, long low,
                long high) {
        std::vector<long> v;
        // The wide range serves the row number, which shares the line with the cells; low..high is
        // applied to each cell below, where the message can name the column.
        if (!numbers(w, 1, 1 + static_cast<size_t>(book.mapCols), 0, 32767, v, w[0])) return false;
        if (v[0] != rows || rows >= book.mapRows)
            return fail(std::string(w[0]) + ": row out of order");
        for (int c = 0; c < book.mapCols; ++c) {
            const long value = v[1 + c];
            const bool fits = value >= low && value <= high &&
                              (w[0] == "terrain" || kindOf(static_cast<int>(value)) <= kWizard);
            if (!fits)
                return fail(std::string(w[0]) + ": " + std::to_string(value) + " at column " +
                            std::to_string(c) + " is no value of a cell");
            layer[cellIndex(rows, c)] = static_cast<int16_t>(value);
        }
        ++rows;
        return true;
    }

    // The range of 16 bits for all twelve numbers lets rows, columns and value be stored without
    // loss; the fields with a narrower meaning are checked one by one before a slot is taken.
    bool event(const std::vector<std::string_view>& w) {
        std::vector<long> v;
        if (!numbers(w, 1, kEventFields, -32768, 32767, v, "event")) return false;
        const auto within = [](long x, long low, long high) { return x >= low && x <= high; };
        if (!within(v[0], 0, kAfterTheRounds)) return fail("event: no round");
        if (!within(v[1], 1, kLastEventKind)) return fail("event: no kind of event");
        if (!within(v[2], 0, kMaxHouses) || !within(v[4], 0, kMaxHouses)) {
            return fail("event: no house");
        }
        if (!within(v[3], 0, kWizard) || !within(v[5], 0, kWizard)) {
            return fail("event: no kind of vassal");
        }
        if (!within(v[6], 0, 1)) return fail("event: won is 0 or 1");
        YearEvents& events = *book.events;
        // The events sit in a fixed array, so the count is checked before the slot is used.
        if (events.count >= kYearEvents) return fail("event: too many events");
        YearEvent& e = events.items[events.count++];
        e.round = static_cast<uint8_t>(v[0]);
        e.kind = static_cast<YearEventKind>(v[1]);
        e.house = static_cast<int8_t>(v[2]);
        e.vassalKind = static_cast<int8_t>(v[3]);
        e.other = static_cast<int8_t>(v[4]);
        e.otherKind = static_cast<int8_t>(v[5]);
        e.won = static_cast<int8_t>(v[6]);
        e.row = static_cast<int16_t>(v[7]);
        e.col = static_cast<int16_t>(v[8]);
        e.fromRow = static_cast<int16_t>(v[9]);
        e.fromCol = static_cast<int16_t>(v[10]);
        e.value = static_cast<int16_t>(v[11]);
        // For this kind value is a terrain code. The event is already counted here, which does no
        // harm because a failure discards the whole book.
        if (e.kind == YearEventKind::holdingTaken && !within(e.value, 0, kCastle)) {
            return fail("event: no terrain taken");
        }
        return true;
    }

    // Splits into at most four words so that the text keeps its blanks: "chronicle 7 2 Lost a
    // town" gives year 7, house 2 and "Lost a town".
    bool chronicleLine(std::string_view text) {
        const std::vector<std::string_view> w = wordsOf(text, 4);
        long year = 0;
        long house = 0;
        if (w.size() != 4 || !number(w[1], 1, 32767, year) || !number(w[2], 1, kMaxHouses, house)) {
            return fail("chronicle: a year, a house and the words belong there");
        }
        if (book.chronicle.size() >= static_cast<size_t>(kChronicleLines)) {
            return fail("chronicle: too many lines");
        }
        book.chronicle.push_back(
            {static_cast<int>(year), static_cast<int>(house), std::string(w[3])});
        return true;
    }

    // Checks what only the end of the text can show: that there was a first line and a houses
    // line, and that a year line was followed by all rows of both layers. For an empty text
    // lineNumber is set to 1 so that the message names a line that makes sense.
    bool finish() {
        if (lineNumber == 0) {
            lineNumber = 1;
            return fail("not a record of the years");
        }
        if (book.houseCount == 0) return fail("no houses line");
        if (book.lastYear != 0 && (terrainRows != book.mapRows || occupantRows != book.mapRows)) {
            return fail("the map before year " + std::to_string(book.lastYear) + " is not whole");
        }
        return true;
    }
};

}  // namespace

// Houses comes first, then totals, then year before its map and events, since Parser refuses them
// in another order. While lastYear is 0, no map or events are written.
std::string formatYearBook(const YearBook& book) {
    std::string out(kHeading);
    out += "\nhouses";
    appendNumber(out, book.houseCount);
    out += '\n';
    for (const YearTotals& t : book.totals) {
        out += "totals";
        appendNumber(out, t.gameYear);
        for (int h = 1; h <= book.houseCount; ++h) {
            const HouseYear& y = t.houses[h];
            for (const int v :
                 {y.total, y.fief, y.ducats, y.strength, y.villages, y.towns, y.castles})
                appendNumber(out, v);
        }
        out += '\n';
    }
    if (book.lastYear != 0) {
        out += "year";
        appendNumber(out, book.lastYear);
        appendNumber(out, book.mapRows);
        appendNumber(out, book.mapCols);
        out += '\n';
        for (const auto& [name, layer] :
             {std::pair<const char*, const MapLayer*>{"terrain", &book.terrainBefore},
              {"occupant", &book.occupantBefore}}) {
            for (int r = 0; r < book.mapRows; ++r) {
                out += name;
                appendNumber(out, r);
                for (int c = 0; c < book.mapCols; ++c) appendNumber(out, (*layer)[cellIndex(r, c)]);
                out += '\n';
            }
        }
        const YearEvents& events = *book.events;
        for (int i = 0; i < events.count; ++i) {
            const YearEvent& e = events.items[i];
            out += "event";
            // These twelve values must stay in the order of v[0] to v[11] in Parser::event().
            for (const int v :
                 {int{e.round}, static_cast<int>(e.kind), int{e.house}, int{e.vassalKind},
                  int{e.other}, int{e.otherKind}, int{e.won}, int{e.row}, int{e.col},
                  int{e.fromRow}, int{e.fromCol}, int{e.value}})
                appendNumber(out, v);
            out += '\n';
        }
    }
    for (const ChronicleLine& line : book.chronicle) {
        out += "chronicle";
        appendNumber(out, line.gameYear);
        appendNumber(out, line.house);
        out += ' ';
        // A line break inside the text would start a new record line and make the file unreadable,
        // so it becomes a blank.
        for (const char c : line.text) out += c == '\n' || c == '\r' ? ' ' : c;
        out += '\n';
    }
    return out;
}

bool parseYearBook(std::string_view text, YearBook& book, std::string& error) {
    book = YearBook{};
    Parser parser{book, error};
    while (!text.empty()) {
        // Without a newline, end is npos and substr takes the rest, so a last line lacking one is
        // still read. A newline at the very end adds no empty line.
        const size_t end = text.find('\n');
        if (!parser.line(text.substr(0, end))) {
            book = YearBook{};
            return false;
        }
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    if (!parser.finish()) {
        book = YearBook{};
        return false;
    }
    return true;
}

bool readYearBook(const std::string& gameState, YearBook& book, std::string& error) {
    book = YearBook{};
    const std::string path = yearBookPathFor(gameState);
    std::vector<uint8_t> bytes;
    FileFault fault;
    {
        // Opened only to tell a missing file, which is no error, from other faults. Those fall
        // through to readWholeFile, which tries again and supplies the reason.
        FileHandle probe = openRegularFile(path.c_str(), O_RDONLY, Links::refuse, fault);
        if (fault.kind == FileFault::Kind::missing) return true;
    }
    if (!readWholeFile(path, kMaxYearBookBytes, Links::refuse, bytes, error)) {
        error = path + ": " + error;
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!parseYearBook(text, book, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool writeYearBook(const std::string& gameState, const YearBook& book, std::string& error) {
    const std::string path = yearBookPathFor(gameState);
    const std::string text = formatYearBook(book);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    if (!writeFileAtomically(path, {bytes, text.size()}, error, Backup::keep, Links::refuse)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

void recordYear(YearBook& book, int gameYear, const GameState& before, const GameState& after,
                const YearEvents& events) {
    // The seven numbers a house in each totals line depend on houseCount, so records with a
    // different count cannot be continued.
    if (book.houseCount != after.houseCount) {
        // Another game's record, or none: this game's begins here.
        book = YearBook{};
        book.houseCount = after.houseCount;
    }
    // Removing this year and later ones keeps the totals strictly rising once this year is
    // appended. With years 1 to 8 on record and year 6 played again, 1 to 5 stay and 6 is added
    // anew.
    std::erase_if(book.totals, [gameYear](const YearTotals& t) { return t.gameYear >= gameYear; });
    std::erase_if(book.chronicle,
                  [gameYear](const ChronicleLine& l) { return l.gameYear >= gameYear; });
    YearTotals t;
    t.gameYear = gameYear;
    for (int h = 1; h <= after.houseCount; ++h) {
        // The totals come from the state after the year, the map further down from the state
        // before it; swapping the two would spoil the view of the year's events.
        const HouseCount n = countHouse(after, h);
        t.houses[h] = {totalOf(n, after.ducats[h]),
                       n.fief,
                       after.ducats[h],
                       n.strength,
                       n.villages,
                       n.towns,
                       n.castles};
    }
    book.totals.push_back(t);
    book.lastYear = gameYear;
    book.mapRows = before.mapRows;
    book.mapCols = before.mapCols;
    book.terrainBefore = before.terrain;
    book.occupantBefore = before.occupant;
    *book.events = events;
    // Chronicle lines that the caller adds afterwards are not covered by this trim, and
    // parseYearBook refuses a book with more than kChronicleLines of them.
    trimYearBook(book);
}

// Totals are cut to the newest kYearsKept: of 1003 years the first 3 go. The chronicle loses whole
// years, so no year is left with part of its lines: 60010 lines whose oldest year has 300 shrink
// to 59710. This relies on the chronicle being ordered by year; each pass removes at least the
// front line, so the loop ends.
void trimYearBook(YearBook& book) {
    if (book.totals.size() > static_cast<size_t>(kYearsKept)) {
        book.totals.erase(book.totals.begin(),
                          book.totals.end() - static_cast<std::ptrdiff_t>(kYearsKept));
    }
    while (book.chronicle.size() > static_cast<size_t>(kChronicleLines)) {
        const int oldest = book.chronicle.front().gameYear;
        std::erase_if(book.chronicle,
                      [oldest](const ChronicleLine& l) { return l.gameYear == oldest; });
    }
}

// The pointers lead into book.chronicle, so they hold only while the book lives and its chronicle
// is not changed.
std::vector<const ChronicleLine*> chronicleOf(const YearBook& book, int house) {
    std::vector<const ChronicleLine*> lines;
    for (const ChronicleLine& line : book.chronicle) {
        if (line.house == house) lines.push_back(&line);
    }
    return lines;
}

}  // namespace seneschal
