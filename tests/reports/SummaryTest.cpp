/*
 * Drives showSummaryOrHelp through its prompt on page 1 and on to the terrain and vassal summary
 * or the help page. A capital T leads to the summary, the other keys tried lead to the help. The
 * help comes from helpc.bld in the game directory, so GameDir makes a private directory, helpFile
 * builds the bytes and HelpRun ties both to a Harness and runs the command. When the file cannot
 * be used, the built-in image appears with a message in row 25. The last tests check the command
 * loop around the reports and the built-in image itself.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "phase/CommandLoop.h"
#include "reports/HelpImage.h"
#include "reports/Summary.h"
#include "screen/Text.h"
#include "state/RuleTables.h"
#include "support/Harness.h"

namespace seneschal::test {
namespace {

constexpr int kPage = 1;
constexpr std::string_view kPrompt = "(T)errain & units or (C)ommands?";
const uint8_t kSummary = attribute(kBrightWhite, kBlack);

// A fresh game directory, removed again at the end of the test.
class GameDir {
  public:
    GameDir() {
        std::string name =
            (std::filesystem::temp_directory_path() / "seneschal-help-XXXXXX").string();
        // mkdtemp replaces the six X characters in place with a unique ending and creates the
        // directory, so it needs the string's own writable buffer. If it fails, path_ stays empty.
        if (mkdtemp(name.data()) != nullptr) path_ = name;
    }
    ~GameDir() {
        std::error_code ignored;
        // The check on path_ matters because an empty one means that no directory was made.
        // Passing an error code keeps remove_all from throwing out of the destructor on a file
        // system error.
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    // Each object removes its directory when it ends, so a copy would delete the files while the
    // other object still used them.
    GameDir(const GameDir&) = delete;
    GameDir& operator=(const GameDir&) = delete;

    [[nodiscard]] const std::string& path() const { return path_; }
    void writeHelp(const std::vector<uint8_t>& bytes) const {
        std::ofstream out(path_ + "/helpc.bld", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

  private:
    std::string path_;
};

// A help file: the header with the given length word, then count block bytes.
std::vector<uint8_t> helpFile(int lengthWord, int count, uint8_t marker = kHelpMarker) {
    // The length word stands low byte first at offsets 5 and 6: 100 is stored as 0x64, 0x00. It is
    // independent of count, so that a header can promise more or fewer bytes than follow it.
    std::vector<uint8_t> file{marker,
                              0x00,
                              0xB8,
                              0x00,
                              0x08,
                              static_cast<uint8_t>(lengthWord & 0xFF),
                              static_cast<uint8_t>(lengthWord >> 8)};
    // Even offsets hold the character of a cell and odd ones its attribute. The block starts A,
    // 0x1F, B, 0x21, C, 0x1E; since letters and attributes repeat at different lengths, a copy
    // that is off by some bytes shows up.
    for (int i = 0; i < count; ++i)
        file.push_back(static_cast<uint8_t>(i % 2 == 0 ? 'A' + i / 2 % 26 : 0x1E + i % 5));
    return file;
}

std::vector<uint8_t> pageBytes(const Harness& h, int p, int count = kPageBytes) {
    return {h.display.page(p), h.display.page(p) + count};
}

// Runs H with the keys in a game directory holding the given help file (none when empty).
// Or, with make, whatever make puts where the file would be.
struct HelpRun {
    explicit HelpRun(const std::vector<uint8_t>* file, std::string_view keys = "Cx",
                     void (*make)(const std::string& path) = nullptr)
        : h(makeGame(), dir.path()) {
        // The file or its substitute has to be in place before run, because the command looks for
        // it during the run. The colours are set first too, as the prompt page is drawn in them.
        if (file != nullptr) dir.writeHelp(*file);
        if (make != nullptr) make(dir.path() + "/helpc.bld");
        setColours(h.phase, kBlack, kCyan);
        exhausted = h.run(keys, showSummaryOrHelp);
    }
    // Must be declared before h, which is built from its path. It is also destroyed after h, so
    // the directory is there for the whole life of the harness.
    GameDir dir;
    Harness h;
    bool exhausted = false;
};

TEST(SummaryOrHelp, AsksOnPage1InTheColoursInForce) {
    Harness h;
    setColours(h.phase, kBlack, kRed);
    EXPECT_TRUE(h.run("", showSummaryOrHelp));
    EXPECT_EQ(h.display.shownPage(), kPage);
    EXPECT_EQ(h.display.activePage(), kPage);
    EXPECT_EQ(h.text(2, 1, 32, kPage), kPrompt);
    for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 40; ++c)
            EXPECT_EQ(h.attr(r, c, kPage), attribute(kBlack, kRed)) << r << "," << c;
    }
    EXPECT_EQ(h.text(2, 33, 40, kPage), std::string(8, ' '));
}

TEST(SummaryOrHelp, TheSummaryRows) {
    Harness h;
    // The price has three places, columns 21 to 23. 1000 is printed as %1000 in columns 21 to 25,
    // which moves the knight's sight from column 31 to column 33.
    h.game.recruitCost[kKnight] = 1000;
    EXPECT_TRUE(h.run("T", showSummaryOrHelp));
    EXPECT_EQ(h.text(1, 1, 40, kPage), "    Terrain and Vassal Summary          ");
    EXPECT_EQ(h.text(2, 1, 40, kPage), "   terrain        movement              ");
    EXPECT_EQ(h.text(3, 1, 40, kPage), "                % chance  cost          ");
    // Columns 1..30 of each terrain row; codes 7 and 8 have no row, row 11 stays empty.
    const std::pair<int, std::string> terrainRows[] = {
        {4, "    \xFA  clear         90     2 "},  {5, "    \xB0  forest        75     3 "},
        {6, "    ~  stream        45     4 "},     {7, "    \xEF  mountain      60     4 "},
        {8, "    \xD0  marsh         40     5 "},  {9, "    *  fire          50     4 "},
        {10, "    \"  stumps        80     2 "},   {11, std::string(30, ' ')},
        {12, "    \xFE  village       60     3 "}, {13, "    \x7F  town          50     4 "},
        {14, "    \x0F  castle        40     4 "},
    };
    // In the expected strings a hex escape takes in all hex digits that follow it. The blanks
    // after each sign are therefore needed to end the escape as well as to match the screen.
    for (const auto& [row, shown] : terrainRows) EXPECT_EQ(h.text(row, 1, 30, kPage), shown) << row;
    EXPECT_EQ(h.text(15, 1, 40, kPage), "   vassals                              ");
    EXPECT_EQ(h.text(16, 1, 40, kPage), "                   cost   sight         ");
    // Columns 1..32 of each vassal row: the prices of the game, the caravan left out,
    // the wizard right after the siege engine; a price of 1000 moves the sight right.
    const std::pair<int, std::string> vassalRows[] = {
        {17, "    \x06  duke         150       6   "},
        {18, "    \x03  baron        100       5   "},
        {19, "    \x04  knight       %1000       4 "},
        {20, "    \xEB  yeoman        10       2   "},
        {21, "    \xEE  archer        20       2   "},
        {22, "    \xFB  siege         40       1   "},
        {23, "    \x9D  wizard        60       5   "},
    };
    for (const auto& [row, shown] : vassalRows) EXPECT_EQ(h.text(row, 1, 34, kPage), shown) << row;
    for (int row : {24, 25}) EXPECT_EQ(h.text(row, 1, 40, kPage), std::string(40, ' '));
    // The forest row, column by column, in light green on black.
    EXPECT_EQ(h.ch(5, 5, kPage), 176);
    EXPECT_EQ(h.text(5, 6, 7, kPage), "  ");
    EXPECT_EQ(h.text(5, 8, 15, kPage), "forest  ");
    EXPECT_EQ(h.text(5, 21, 23, kPage), " 75");
    EXPECT_EQ(h.ch(5, 29, kPage), '3');
    for (int c = 2; c <= 30; ++c)
        EXPECT_EQ(h.attr(5, c, kPage), attribute(kLightGreen, kBlack)) << c;
    EXPECT_EQ(h.attr(5, 1, kPage), kSummary);
    EXPECT_EQ(h.attr(5, 31, kPage), kSummary);
    EXPECT_EQ(h.attr(6, 10, kPage), attribute(kLightBlue, kBlack));
    EXPECT_EQ(h.attr(7, 10, kPage), attribute(kBrightWhite, kBlack));
    EXPECT_EQ(h.attr(13, 10, kPage), attribute(kYellow, kBlack));
    // The colour of a terrain covers only its own row. The empty row 11 and the vassal rows, here
    // row 23, keep the colours of the summary.
    for (int c = 1; c <= 40; ++c) {
        EXPECT_EQ(h.attr(11, c, kPage), kSummary) << c;
        EXPECT_EQ(h.attr(23, c, kPage), kSummary) << c;
    }
    // The cursor waits at row 24, column 1.
    EXPECT_EQ(h.display.printRow(), 24);
    EXPECT_EQ(h.display.printCol(), 1);
    EXPECT_TRUE(h.display.cursorShown());
}

TEST(SummaryOrHelp, EveryKeyButCapitalTShowsTheHelp) {
    const std::vector<uint8_t> file = helpFile(kHelpPageBytes, kHelpPageBytes);
    // The first key answers the prompt and the x leaves the help page, so no run may end up short
    // of keys. A small t counts as any other key.
    for (const char* keys : {"tx", "Cx", " x", "\x1bx", "Hx"}) {
        HelpRun run(&file, keys);
        EXPECT_FALSE(run.exhausted) << keys;
        EXPECT_EQ(pageBytes(run.h, kPage, kHelpPageBytes),
                  std::vector<uint8_t>(file.begin() + kHelpHeaderBytes, file.end()))
            << keys;
    }
}

TEST(SummaryOrHelp, AWholePageReplacesThePromptAndTheCursorWaitsOnRow24) {
    const std::vector<uint8_t> file = helpFile(kHelpPageBytes, kHelpPageBytes);
    HelpRun run(&file, "C");
    EXPECT_TRUE(run.exhausted);  // waiting at the help page
    EXPECT_EQ(run.h.display.shownPage(), kPage);
    EXPECT_EQ(pageBytes(run.h, kPage, kHelpPageBytes),
              std::vector<uint8_t>(file.begin() + kHelpHeaderBytes, file.end()));
    EXPECT_EQ(run.h.display.printRow(), 24);
    EXPECT_EQ(run.h.display.printCol(), 1);
    EXPECT_TRUE(run.h.display.cursorShown());
}

TEST(SummaryOrHelp, AShortBlockCopiesJustItsBytes) {
    // 100 bytes: row 1 and the first ten cells of row 2.
    const std::vector<uint8_t> file = helpFile(100, 100);
    HelpRun run(&file);
    EXPECT_EQ(pageBytes(run.h, kPage, 100),
              std::vector<uint8_t>(file.begin() + kHelpHeaderBytes, file.end()));
    // The page is not cleared before the block is copied. A cell takes two bytes, so 100 bytes
    // cover 40 cells of row 1 and 10 of row 2; the prompt stays readable from its eleventh
    // character, in the old colours.
    EXPECT_EQ(run.h.text(2, 11, 32, kPage), kPrompt.substr(10));
    EXPECT_EQ(run.h.attr(2, 11, kPage), attribute(kBlack, kCyan));
    EXPECT_EQ(run.h.text(25, 1, 40, kPage), std::string(40, ' '));
    EXPECT_EQ(run.h.attr(25, 1, kPage), attribute(kBlack, kCyan));
}

TEST(SummaryOrHelp, ABlockOfAllPage1StaysInsidePage1) {
    const std::vector<uint8_t> file = helpFile(kPageBytes, kPageBytes);
    GameDir dir;
    dir.writeHelp(file);
    // Built by hand because HelpRun runs the command in its constructor, and page 2 has to be
    // filled before that to reveal a write past the end of page 1.
    Harness h(makeGame(), dir.path());
    h.display.fill(2, Rect{}, 'z', 0x5A);
    const std::vector<uint8_t> page2 = pageBytes(h, 2);
    h.run("Cx", showSummaryOrHelp);
    // kPageBytes is the longest block accepted: one byte more is refused as too long in the test
    // of damaged files.
    EXPECT_EQ(pageBytes(h, kPage),
              std::vector<uint8_t>(file.begin() + kHelpHeaderBytes, file.end()));
    EXPECT_EQ(pageBytes(h, 2), page2);
}

TEST(SummaryOrHelp, ADamagedHelpFileShowsTheBuiltInPage) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;  // empty: no file at all
        std::string message;
    };
    std::vector<uint8_t> badMarker = helpFile(kHelpPageBytes, kHelpPageBytes, 0xFE);
    // The header and the actual size are both checked. The last case has an acceptable length
    // word, but more bytes follow it than page 1 can hold, so it is refused like the one whose
    // length word itself is too large. In the third case the header promises a full help page and
    // only 1000 bytes follow.
    const Case cases[] = {
        {"missing", {}, "cannot read helpc.bld: built-in help"},
        {"shorter than a header", {kHelpMarker, 0, 0xB8, 0}, "helpc.bld cut short: built-in help"},
        {"shorter than its header says", helpFile(kHelpPageBytes, 1000),
         "helpc.bld cut short: built-in help"},
        {"a bad marker", badMarker, "helpc.bld damaged: built-in help"},
        {"a length beyond page 1", helpFile(kPageBytes + 1, kPageBytes + 1),
         "helpc.bld too long: built-in help"},
        {"a file beyond page 1", helpFile(kHelpPageBytes, kPageBytes + 1),
         "helpc.bld too long: built-in help"},
    };
    const auto builtIn = builtInHelpImage().subspan(kHelpHeaderBytes);
    // Compares rows 1 to 24 only, because the message takes the place of the image's row 25.
    const std::vector<uint8_t> expected(builtIn.begin(), builtIn.begin() + cellOffset(25, 1));
    const auto check = [&](const HelpRun& run, const std::string& message, const char* name) {
        EXPECT_EQ(pageBytes(run.h, kPage, cellOffset(25, 1)), expected) << name;
        // The message is padded with blanks to 38 columns. It may not be longer than that, since
        // the subtraction is unsigned and would wrap round to a huge count.
        const std::string line = message + std::string(38 - message.size(), ' ');
        EXPECT_EQ(run.h.text(25, 1, 38, kPage), line) << name;
        for (int col = 1; col <= 38; ++col) {
            EXPECT_EQ(run.h.attr(25, col, kPage), attribute(kLightGrey, kBlack))
                << name << " " << col;
        }
    };
    for (const Case& c : cases)
        check(HelpRun(c.file.empty() ? nullptr : &c.file), c.message, c.name);

    // What is not a regular file is never read, and a FIFO never blocks.
    struct Place {
        const char* name;
        void (*make)(const std::string& path);
    };
    // Each of these would go wrong if it were simply opened and read: opening a FIFO for reading
    // normally waits for a writer, and /dev/zero has no end. The lambdas capture nothing, so that
    // they convert to plain function pointers, and they return void, as ASSERT_EQ requires.
    const Place places[] = {
        {"a directory", [](const std::string& p) { std::filesystem::create_directory(p); }},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a link to a device",
         [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
    };
    for (const Place& place : places) {
        // The HelpRun is a temporary that lasts until check returns, so its directory is removed
        // before the next place is made. For the link, remove_all deletes the link itself and not
        // the device it points to.
        check(HelpRun(nullptr, "Cx", place.make), "helpc.bld not a file: built-in help",
              place.name);
    }
}

TEST(SummaryOrHelp, ReturnsToTheUntouchedPlayScreen) {
    const std::vector<uint8_t> file = helpFile(kHelpPageBytes, kHelpPageBytes);
    for (const char* keys : {"TQ", "CQ"}) {
        // With no keys the constructor's run stops at the prompt. The real run comes below, after
        // row 22 of the play screen has been marked and page 0 saved.
        HelpRun run(&file, "");
        Harness& h = run.h;
        for (int c = 1; c <= 40; ++c) h.display.putCell(0, 22, c, 'd', 0x3F);
        const std::vector<uint8_t> before = pageBytes(h, 0);
        EXPECT_FALSE(h.run(keys, showSummaryOrHelp)) << keys;
        EXPECT_EQ(h.turn.key, 'Q') << keys;
        EXPECT_EQ(h.display.shownPage(), 0) << keys;
        EXPECT_EQ(h.display.activePage(), 0) << keys;
        EXPECT_EQ(pageBytes(h, 0), before) << keys;
    }
}

// In the command loop: the key that leaves a report is not carried out, and
// the play screen comes back exactly as a command that does nothing leaves it.
TEST(Reports, TheKeyThatLeavesIsNotACommandAndThePlayScreenStays) {
    GameState g = makeGame(40, 60, 2);
    addVassal(g, 1, kKnight, 5, 5);
    g.difficulty = 3;
    auto playTurn = [&](uint8_t first, std::string_view keys, Harness& h) {
        h.beginTurn(1);
        // The first command is handed over in turn.key; the keyboard supplies only the keys after
        // it.
        h.turn.key = first;
        return h.run(keys, [](Phase& p) { commandLoop(p); });
    };
    Harness idle(g);
    EXPECT_FALSE(playTurn('L', "Q", idle));
    // The reference is the screen after a turn without a report, as the loop itself may draw on
    // page 0.
    const std::vector<uint8_t> playScreen = pageBytes(idle, 0);

    struct Case {
        uint8_t command;
        std::string_view keys;
    };
    // For D and U the first Q leaves the report and the second ends the loop. H needs one key
    // more, T or C, to answer its prompt.
    for (const Case& c : {Case{'D', "QQ"}, Case{'U', "QQ"}, Case{'H', "TQQ"}, Case{'H', "CQQ"}}) {
        Harness h(g);
        EXPECT_FALSE(playTurn(c.command, c.keys, h)) << c.command << c.keys;
        // If the Q that leaves the report were also carried out as a command, the loop would end
        // there and the last Q would remain unread.
        EXPECT_EQ(h.keyboard.keysRead(), c.keys.size()) << c.command << c.keys;
        EXPECT_EQ(h.display.shownPage(), 0);
        EXPECT_EQ(pageBytes(h, 0), playScreen) << c.command << c.keys;
    }
}

TEST(BuiltInHelp, IsAWholeHelpFileOfOnePage) {
    const auto image = builtInHelpImage();
    // An ASSERT, because the lines below index into the image and would read past the end of a
    // shorter one.
    ASSERT_EQ(image.size(), static_cast<size_t>(kHelpHeaderBytes + kHelpPageBytes));
    EXPECT_EQ(image[0], kHelpMarker);
    EXPECT_EQ(image[5] | (image[6] << 8), kHelpPageBytes);
    // cellOffset gives the place of a cell within the page and the header comes before it. The
    // byte found there is the character; the attribute is the byte after it.
    auto cell = [&](int row, int col) { return image[kHelpHeaderBytes + cellOffset(row, col)]; };
    // The text cursor waits at row 24, column 1; row 25 takes the line about a damaged file.
    EXPECT_EQ(cell(24, 1), ' ');
    for (int c = 1; c <= 40; ++c) EXPECT_EQ(cell(25, c), ' ') << c;
}

TEST(BuiltInHelp, IsTheHelpFileTheBuildInstalls) {
    // SENESCHAL_BINARY_DIR has to be defined by the build as a string literal, as it is joined to
    // the path at compile time. The test also needs the asset to have been built already.
    std::ifstream in(SENESCHAL_BINARY_DIR "/assets/helpc.bld", std::ios::binary);
    ASSERT_TRUE(in);
    // istreambuf_iterator delivers the raw bytes without skipping white space, which matters
    // because blanks are part of the page.
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
    const auto image = builtInHelpImage();
    // The comparison includes the header, so the installed file and the image compiled into the
    // program have to change together.
    EXPECT_EQ(file, std::vector<uint8_t>(image.begin(), image.end()));
}

}  // namespace
}  // namespace seneschal::test
