#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "reports/Dispatches.h"
#include "screen/Text.h"
#include "support/Harness.h"

namespace seneschal::test {
namespace {

// A fresh game directory for one test, removed afterwards.
struct GameDir {
    GameDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "seneschal-news-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~GameDir() { std::filesystem::remove_all(path); }
    GameDir(const GameDir&) = delete;
    GameDir& operator=(const GameDir&) = delete;

    void writeMessages(std::string_view text) const {
        std::ofstream(std::filesystem::path(path) / "msg.dat", std::ios::binary) << text;
    }

    std::string path;
};

// A game of three houses, none with a vassal, so a turn is dispatches and greeting.
GameState newsGame(int dispatchCount) {
    GameState g = makeGame(40, 60, 3);
    g.dispatchCount = static_cast<int16_t>(dispatchCount);
    return g;
}

// The screen as each wait for a key found it.
struct Wait {
    std::vector<std::string> rows;  // rows 1..25, index 0 is row 1
    std::vector<std::vector<uint8_t>> attrs;
    int border = 0;
};

// Answers every wait with "x" and keeps a copy of the screen; ends the phase
// after the given number of waits.
struct ScreenProbe final : Keyboard {
    ScreenProbe(Harness& harness, int waitsWanted) : h(harness), left(waitsWanted) {}
    uint8_t readKey() override {
        Wait w;
        for (int r = 1; r <= kScreenRows; ++r) {
            w.rows.push_back(h.text(r));
            std::vector<uint8_t> a;
            for (int c = 1; c <= kScreenCols; ++c) a.push_back(h.attr(r, c));
            w.attrs.push_back(a);
        }
        w.border = h.display.border();
        waits.push_back(w);
        if (--left < 0) throw KeysExhausted{};
        return 'x';
    }
    std::optional<uint8_t> pollKey() override { return std::nullopt; }

    Harness& h;
    int left;
    std::vector<Wait> waits;
};

// Runs the whole phase, answering waits until the given number have been seen.
std::vector<Wait> runWaits(Harness& h, int waits) {
    ScreenProbe probe(h, waits - 1);
    Platform io = h.with(probe, h.speaker);
    Phase phase{h.game, h.turn, io};
    try {
        (void)runOrdersPhase(phase);
    } catch (const KeysExhausted&) {
    }
    return probe.waits;
}

std::string padded(std::string_view text) {
    std::string s(text);
    s.resize(kScreenCols, ' ');
    return s;
}

constexpr std::string_view kGreetingAlpha = " Alpha, thy seneschal awaits orders";
constexpr std::string_view kGreetingBravo = " Bravo, thy seneschal awaits orders";
constexpr std::string_view kGreetingCharlie = " Charlie, thy seneschal awaits orders";

bool isGreeting(const Wait& w, std::string_view greeting) {
    return w.rows[21].substr(0, greeting.size()) == greeting;
}

TEST(Dispatches, ACaptureIsShownToBothHousesInTheirColours) {
    GameDir dir;
    dir.writeMessages("1,1,3,2,5,12,34\n");
    Harness h(newsGame(1), dir.path);
    const std::vector<Wait> waits = runWaits(h, 5);
    ASSERT_EQ(waits.size(), 5U);
    // House 1: its news, its greeting; house 2 the same; house 3 only its greeting.
    const std::string line = padded("A knight captured B archer at  12  34 ");
    for (int i : {0, 2}) {
        const Wait& w = waits[i];
        EXPECT_EQ(w.rows[0], padded(i == 0 ? "Alpha, runners bring messages...."
                                           : "Bravo, runners bring messages...."));
        EXPECT_EQ(w.attrs[0][0], attribute(i == 0 ? kLightBlue : kLightGreen, kBlack));
        EXPECT_EQ(w.border, i == 0 ? kBlue : kGreen);
        EXPECT_EQ(w.rows[1], line);
        for (int c = 1; c <= 18; ++c)
            EXPECT_EQ(w.attrs[1][c - 1], attribute(kLightBlue, kBlack)) << c;
        for (int c = 19; c <= 38; ++c)
            EXPECT_EQ(w.attrs[1][c - 1], attribute(kLightGreen, kBlack)) << c;
        EXPECT_EQ(w.rows[2], padded(""));
    }
    EXPECT_TRUE(isGreeting(waits[1], kGreetingAlpha));
    EXPECT_TRUE(isGreeting(waits[3], kGreetingBravo));
    EXPECT_TRUE(isGreeting(waits[4], kGreetingCharlie));
    // The news is cleared away before the greeting.
    EXPECT_EQ(waits[1].rows[0], padded(""));
    EXPECT_EQ(waits[1].rows[1], padded(""));
    // Nothing for house 3: no heading, straight to the greeting.
    EXPECT_EQ(waits[4].rows[0], padded(""));
}

TEST(Dispatches, LinesOfEachKind) {
    struct Case {
        const char* record;
        std::vector<std::string_view> lines;  // rows 2.. at the wait
    };
    for (const Case& c : {
             // An archer's shot names the archer's house, the fourth number, first.
             Case{"2,1,3,2,0,5,6", {"B archer shot A knight at  5  6 "}},
             Case{"3,2,1,1,11,0,0", {"B duke captured A castle at  0  0 "}},
             Case{"3,1,8,2,9,-1,7", {"A wizard captured B village at -1  7 "}},
             Case{"4,1,120,3,4,9,9",
                  {"Urban areas need 4 more fief.", " Cost 120 ducats for urban areas"}},
             // Any other kind gives the heading and no line.
             Case{"5,1,1,1,1,1,1", {""}},
             Case{"0,2,1,1,1,1,1", {""}},
             // Shown once although both houses are the same.
             Case{"1,1,1,1,3,2,2", {"A duke captured A knight at  2  2 ", ""}},
         }) {
        GameDir dir;
        dir.writeMessages(c.record);
        Harness h(newsGame(1), dir.path);
        const std::vector<Wait> waits = runWaits(h, 1);
        ASSERT_EQ(waits.size(), 1U) << c.record;
        EXPECT_EQ(waits[0].rows[0], padded("Alpha, runners bring messages....")) << c.record;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(waits[0].rows[1 + i], padded(c.lines[i])) << c.record << " line " << i;
        }
    }
}

TEST(Dispatches, ColoursOfAShotAndOfTheUpkeep) {
    GameDir dir;
    dir.writeMessages("2,1,3,2,0,5,6\n4,2,120,1,4,9,9\n");
    Harness h(newsGame(2), dir.path);
    const Wait w = runWaits(h, 1).at(0);
    // The shot: "B archer shot " in house 2's colour, the rest in house 1's.
    for (int c = 1; c <= 14; ++c) EXPECT_EQ(w.attrs[1][c - 1], attribute(kLightGreen, kBlack)) << c;
    for (int c = 15; c <= 32; ++c) EXPECT_EQ(w.attrs[1][c - 1], attribute(kLightBlue, kBlack)) << c;
    // The upkeep, seen by house 1 as the second house: both rows in the colour
    // of the house concerned, the first blanked to column 38.
    for (int c = 1; c <= 38; ++c) EXPECT_EQ(w.attrs[2][c - 1], attribute(kLightGreen, kBlack)) << c;
    EXPECT_EQ(w.rows[3].substr(0, 32), " Cost 120 ducats for urban areas");
    for (int c = 1; c <= 32; ++c) EXPECT_EQ(w.attrs[3][c - 1], attribute(kLightGreen, kBlack)) << c;
}

TEST(Dispatches, NumbersOutsideTheNameTablesShowAsAPlainQuestionMark) {
    GameDir dir;
    // Kind 9 and kind 0 are no vassal kinds, house 7 is no house of a 3-house
    // game, terrain 12 is no terrain.
    dir.writeMessages("1,1,9,7,0,3,4\n3,1,2,2,12,5,5\n");
    Harness h(newsGame(2), dir.path);
    const Wait w = runWaits(h, 1).at(0);
    const uint8_t plain = attribute(kLightGrey, kBlack);
    const uint8_t alpha = attribute(kLightBlue, kBlack);
    EXPECT_EQ(w.rows[1], padded("A ? captured ? ? at  3  4 "));
    EXPECT_EQ(w.attrs[1][0], alpha);
    EXPECT_EQ(w.attrs[1][2], plain);
    EXPECT_EQ(w.attrs[1][3], alpha);
    for (int c = 14; c <= 26; ++c) EXPECT_EQ(w.attrs[1][c - 1], plain) << c;
    EXPECT_EQ(w.rows[2], padded("A baron captured B ? at  5  5 "));
    EXPECT_EQ(w.attrs[2][18], attribute(kLightGreen, kBlack));
    EXPECT_EQ(w.attrs[2][19], plain);
    EXPECT_EQ(w.attrs[2][20], attribute(kLightGreen, kBlack));
}

TEST(Dispatches, EachHouseSeesItsOwnRecordsInFileOrder) {
    GameDir dir;
    // Two records for house 2, one of them also for house 3, none for house 1;
    // the numbers spread over lines and blanks as freely as the file allows.
    dir.writeMessages("1 2 3\n3 4 1 1\n\n2, 2 , 8 ,\n2\r\n0 7 7\n5,2,0,2,0,0,0,\n");
    Harness h(newsGame(3), dir.path);
    const std::vector<Wait> waits = runWaits(h, 5);
    ASSERT_EQ(waits.size(), 5U);
    EXPECT_TRUE(isGreeting(waits[0], kGreetingAlpha));
    EXPECT_EQ(waits[0].rows[0], padded(""));
    EXPECT_EQ(waits[1].rows[0], padded("Bravo, runners bring messages...."));
    EXPECT_EQ(waits[1].rows[1], padded("B knight captured C yeoman at  1  1 "));
    EXPECT_EQ(waits[1].rows[2], padded("B archer shot B wizard at  7  7 "));
    EXPECT_EQ(waits[1].rows[3], padded(""));
    EXPECT_EQ(waits[3].rows[0], padded("Charlie, runners bring messages...."));
    EXPECT_EQ(waits[3].rows[1], padded("B knight captured C yeoman at  1  1 "));
    EXPECT_EQ(waits[3].rows[2], padded(""));
}

TEST(Dispatches, ManyLinesScrollTheWholeScreen) {
    GameDir dir;
    std::string text;
    for (int i = 1; i <= 30; ++i) text += "1,1,3,2,4," + std::to_string(i) + ",0\n";
    dir.writeMessages(text);
    Harness h(newsGame(30), dir.path);
    const Wait w = runWaits(h, 1).at(0);
    // The heading and the first six lines have gone off the top; the last line
    // stands on row 24 above the row the line end opened.
    EXPECT_EQ(w.rows[0], padded("A knight captured B yeoman at  7  0 "));
    EXPECT_EQ(w.rows[23], padded("A knight captured B yeoman at  30  0 "));
    EXPECT_EQ(w.rows[24], padded(""));
}

TEST(Dispatches, NothingForTheHouseMeansNoWaitAndAnUntouchedScreen) {
    GameDir dir;
    dir.writeMessages("1,2,3,3,5,1,1\n");
    Harness h(newsGame(1), dir.path);
    h.turn.currentHouse = 1;
    h.display.putCell(0, 5, 5, 'Z', 0x1E);
    EXPECT_FALSE(h.run("", [](Phase& p) { showDispatches(p); }));
    EXPECT_EQ(h.keyboard.keysRead(), 0U);
    EXPECT_EQ(h.ch(5, 5), 'Z');
    EXPECT_EQ(h.attr(5, 5), 0x1E);
}

TEST(Dispatches, TheKeyIsStoredAndTheScreenCleared) {
    GameDir dir;
    dir.writeMessages("5,1,1,1,1,1,1\n");
    Harness h(newsGame(1), dir.path);
    h.turn.currentHouse = 1;
    EXPECT_FALSE(h.run("k", [](Phase& p) { showDispatches(p); }));
    EXPECT_EQ(h.turn.key, 'k');
    EXPECT_EQ(h.text(1), padded(""));
}

TEST(Dispatches, NoDispatchesAnnouncedNeverOpensTheFile) {
    GameDir dir;
    dir.writeMessages("1,1,3,2,5,12,34\n");
    Harness h(newsGame(0), dir.path);
    const std::vector<Wait> waits = runWaits(h, 1);
    EXPECT_TRUE(isGreeting(waits.at(0), kGreetingAlpha));
    EXPECT_EQ(waits[0].rows[0], padded(""));
    EXPECT_FALSE(h.files.dispatchFileOpen());
}

TEST(Dispatches, ADamagedFileSaysWhatIsWrongAndTheTurnGoesOn) {
    struct Case {
        const char* name;
        // null: no msg.dat; "/", "|": msg.dat is a directory, a FIFO;
        // "@path": a link to path
        const char* file;
        int count;
        std::vector<std::string_view> lines;  // rows 2.. at house 1's wait
    };
    const std::string_view capture = "A knight captured B archer at  1  1 ";
    for (const Case& c : {
             Case{"missing", nullptr, 2, {"msg.dat cannot be opened: no news"}},
             Case{"a directory", "/", 1, {"msg.dat not a file: no news"}},
             Case{"a FIFO, never opened", "|", 1, {"msg.dat not a file: no news"}},
             Case{"a link to a device", "@/dev/zero", 1, {"msg.dat not a file: no news"}},
             // A file of the system whose first bytes cannot be read.
             Case{"unreadable", "@/proc/self/mem", 1, {"msg.dat could not be read"}},
             Case{"empty", "", 2, {"msg.dat: only 0 of 2 dispatches"}},
             Case{"short", "1,1,3,2,5,1,1\n1,1,3", 3, {capture, "msg.dat: only 1 of 3 dispatches"}},
             Case{"not a number",
                  "1,1,3,2,5,1,1\n1,1,x,2,5,1,1",
                  2,
                  {capture, "msg.dat: item 10 is not a number"}},
             Case{"too large", "1,1,3,2,5,1,40000", 1, {"msg.dat: item 7 is not a number"}},
             Case{"two commas",
                  "1,1,3,2,5,1,1,,1,1,3,2,5,1,1",
                  2,
                  {capture, "msg.dat: item 8 is not a number"}},
             // Nothing for house 1 was read, yet it is told why the news stops.
             Case{"short, nothing shown", "1,2,3,3,5,1,1", 2, {"msg.dat: only 1 of 2 dispatches"}},
         }) {
        GameDir dir;
        const std::string file = dir.path + "/msg.dat";
        if (c.file != nullptr && std::string_view(c.file) == "/") {
            std::filesystem::create_directory(file);
        } else if (c.file != nullptr && std::string_view(c.file) == "|") {
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        } else if (c.file != nullptr && c.file[0] == '@') {
            std::filesystem::create_symlink(c.file + 1, file);
        } else if (c.file != nullptr) {
            dir.writeMessages(c.file);
        }
        Harness h(newsGame(c.count), dir.path);
        const std::vector<Wait> waits = runWaits(h, 6);
        ASSERT_EQ(waits.size(), 6U) << c.name;
        const Wait& w = waits[0];
        EXPECT_EQ(w.rows[0], padded("Alpha, runners bring messages....")) << c.name;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(w.rows[1 + i], padded(c.lines[i])) << c.name;
        }
        const size_t faultRow = c.lines.size();
        for (size_t col = 0; col < c.lines.back().size(); ++col) {
            EXPECT_EQ(w.attrs[faultRow][col], attribute(kLightGrey, kBlack))
                << c.name << " " << col;
        }
        // Every house is told, and each turn goes on to its greeting.
        EXPECT_TRUE(isGreeting(waits[1], kGreetingAlpha)) << c.name;
        EXPECT_EQ(waits[2].rows[0], padded("Bravo, runners bring messages....")) << c.name;
        EXPECT_TRUE(isGreeting(waits[3], kGreetingBravo)) << c.name;
        EXPECT_TRUE(isGreeting(waits[5], kGreetingCharlie)) << c.name;
    }
}

}  // namespace
}  // namespace seneschal::test
