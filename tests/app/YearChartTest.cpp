// The chart of the years as a picture, and the chronicle as a web page: what
// each shows of whom (the fog of war until the end), the names made safe in
// markup, and the files the end and seneschal-state chronicle --html write.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/ChronicleHtml.h"
#include "app/Programs.h"
#include "app/YearChart.h"
#include "platform/Cp437.h"
#include "state/StateFile.h"
#include "state/YearFields.h"

namespace seneschal::test {
namespace {

// The search resumes one character after each match, so overlapping matches would count too.
size_t countOf(const std::string& text, std::string_view what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

std::string asText(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

TEST(MarkupText, IsUtf8WithTheMarkupCharactersAndControlsMadeSafe) {
    // Each pair is the CP437 text and the UTF-8 bytes expected for it. Both kinds of quote are
    // escaped as well as the angle brackets and the ampersand.
    const struct {
        std::string cp437;
        std::string markup;
    } cases[] = {
        {"Arden", "Arden"},
        {"<b>&\"'", "&lt;b&gt;&amp;&quot;&#39;"},
        {"\x82t\xE9", "\xC3\xA9t\xCE\x98"},  // e acute, theta
        {"\x01!", "\xE2\x98\xBA!"},          // a control byte is its picture, as on the screen
    };
    for (const auto& c : cases) {
        std::string out;
        appendMarkupText(out, c.cp437);
        EXPECT_EQ(out, c.markup) << c.cp437;
    }
}

// Three houses, three years; house 2's name needs escaping.
struct ChartFixture {
    std::unique_ptr<GameState> game = std::make_unique<GameState>();
    YearBook book;
    ChartFixture() {
        game->houseCount = 3;
        game->houseName[1].assign("Arden");
        game->houseName[2].assign("B<e>l");
        game->houseName[3].assign("Corwen");
        book.houseCount = 3;
        for (int y = 1; y <= 3; ++y) {
            YearTotals t;
            t.gameYear = y;
            // The total is 100 x house + year, so house 3 in year 3 has the highest, 303, which
            // the axis label is checked against. The second figure, 10 x house, stays the same in
            // every year.
            for (int h = 1; h <= 3; ++h) t.houses[h] = {100 * h + y, 10 * h, 0, 0, 0, 0, 0};
            book.totals.push_back(t);
        }
    }
};

TEST(YearChart, ChartsEveryHousesTotalAndTheLandItsSightAllows) {
    ChartFixture f;
    // Seen from house 2, the chart has three lines of totals and one of land. A default ChartSight
    // hides nothing and gives three of each.
    const std::string one = yearChartSvg(*f.game, f.book, ChartSight{2});
    EXPECT_EQ(countOf(one, "<polyline"), 3U + 1U) << "every total, house 2's land alone";
    EXPECT_NE(one.find("Land of B&lt;e&gt;l"), std::string::npos);
    EXPECT_EQ(one.find("B<e>l"), std::string::npos) << "no name goes into the markup as it is";
    const std::string all = yearChartSvg(*f.game, f.book, ChartSight{});
    EXPECT_EQ(countOf(all, "<polyline"), 6U);
    EXPECT_NE(all.find(">303</text>"), std::string::npos) << "the highest total labels its axis";
    EXPECT_NE(all.find(">year 1</text>"), std::string::npos);

    // One point makes no line, so each of the six series has to become a circle or it would not be
    // seen at all.
    f.book.totals.resize(1);
    const std::string single = yearChartSvg(*f.game, f.book, ChartSight{});
    EXPECT_EQ(countOf(single, "<circle"), 6U) << "a single year is a dot a house";
    // Two books with nothing to draw: an empty one, and one that has a year of totals but counts
    // two houses where the game has three. Both must give the notice instead of a chart.
    for (const YearBook& nothing : {YearBook{}, [] {
                                        YearBook b;
                                        b.houseCount = 2;  // another game's record
                                        b.totals.resize(1);
                                        return b;
                                    }()}) {
        const std::string none = yearChartSvg(*f.game, nothing, ChartSight{});
        EXPECT_NE(none.find("No record of the years to chart."), std::string::npos);
        // Lines and circles are added up because a series may be drawn as either, depending on the
        // number of years.
        EXPECT_EQ(countOf(none, "<polyline") + countOf(none, "<circle"), 0U);
    }
}

TEST(ChronicleHtml, IsOnePageWithTheChartAndTheHousesLines) {
    ChartFixture f;
    // An entry saying just "Year 1" opens a year and becomes a heading; the entries after it
    // become the list under that heading. House 3 is given none, for the empty case below.
    f.book.chronicle = {{1, 1, "Year 1"},
                        {1, 1, "Arden's knight took a village at 3 4."},
                        {1, 2, "Year 1"},
                        {1, 2, "B<e>l's archer shot & missed."}};
    const std::string one = chronicleHtml(*f.game, f.book, 1, ChartSight{1});
    // A reverse search from position 0 can match only at the very start, so this checks what the
    // page begins with.
    EXPECT_EQ(one.rfind("<!DOCTYPE html>", 0), 0U);
    EXPECT_NE(one.find("<h3>Year 1</h3>\n<ul>\n<li>Arden&#39;s knight took a village at 3 4.</li>"),
              std::string::npos)
        << one;
    EXPECT_EQ(one.find("archer"), std::string::npos) << "house 2's lines are its own";
    EXPECT_EQ(countOf(one, "<svg"), 1U);
    EXPECT_EQ(countOf(one, "src="), 0U) << "nothing to fetch";
    // House 0 asks for every house's chronicle on one page.
    const std::string all = chronicleHtml(*f.game, f.book, 0, ChartSight{});
    EXPECT_NE(all.find("<li>B&lt;e&gt;l&#39;s archer shot &amp; missed.</li>"), std::string::npos);
    EXPECT_NE(all.find("<h2>The chronicle of Corwen</h2>\n<p>Nothing is told yet"),
              std::string::npos);
}

// A game of computer houses played to its end by the built programs: the
// page out of the game before and after the end, the chart beside the state.
TEST(ChronicleHtml, OutOfTheGameKeepsTheFogOfWarUntilTheEndAndTheEndLeavesItsChart) {
    TempDir dir;
    const std::string state = dir.file("game.state");
    // Two years is the whole length of this game, so the first playYear leaves it running and the
    // second ends it.
    ASSERT_EQ(runProgram(kStateTool, {"new", "--seed", "3", "--houses", "3", "--players", "0",
                                      "--rows", "20", "--cols", "20", "--years", "2", "-o", state})
                  .status,
              0);
    // One full turn: the orders phase hands the state over, then the year is played with the given
    // seed.
    const auto playYear = [&](const char* seed) {
        ASSERT_EQ(runProgram(kGame, {"--headless", "--keys", "/dev/null", state}).status, 0);
        const ProgramRun r = runProgram(kYearProgram, {"--once", "--seed", seed, state});
        ASSERT_EQ(r.status, 0) << r.err;
    };
    playYear("4");
    const std::string page = dir.file("arden.html");
    ProgramRun r = runProgram(kStateTool, {"chronicle", state, "--house", "2", "--html", page});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string midGame = asText(readBytes(page));
    // Only one year is recorded so far, so the marks are circles; counting both kinds keeps the
    // check on the number of series.
    EXPECT_EQ(countOf(midGame, "<polyline") + countOf(midGame, "<circle"), 3U + 1U)
        << "the others' land is not told before the end";
    // The whole chronicle would show every house's secrets, so it is refused while the game runs,
    // and no file may be left behind.
    r = runProgram(kStateTool, {"chronicle", state, "--all", "--html", dir.file("all.html")});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("all.html")));
    // A bad command line gives status 2, while a request refused because of the state gives 1.
    r = runProgram(kStateTool, {"chronicle", state, "--house", "2", "--html"});
    EXPECT_EQ(r.status, 2) << "--html needs a FILE";
    EXPECT_FALSE(std::filesystem::exists(state + ".chart.svg")) << "the game goes on";

    // A link at the chart's name and at the page's: replaced, never written through.
    const std::string precious = dir.file("precious");
    ASSERT_TRUE(writeText(precious, "precious"));
    std::filesystem::create_symlink(precious, state + ".chart.svg");
    // The page written earlier must make way before a link can take its name.
    std::filesystem::remove(page);
    std::filesystem::create_symlink(precious, page);
    playYear("5");
    auto game = std::make_unique<GameState>();
    StateFileLayout layout;
    std::string error;
    ASSERT_TRUE(readStateFile(state, *game, layout, error)) << error;
    // Everything below holds for an ended game only, so the test stops here if the second year did
    // not end it.
    ASSERT_EQ(readYearRecord(layout).phaseDue, PhaseDue::ended);
    EXPECT_FALSE(std::filesystem::is_symlink(state + ".chart.svg"));
    const std::string chart = asText(readBytes(state + ".chart.svg"));
    // As a file of its own the chart starts with an XML declaration.
    EXPECT_EQ(chart.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg", 0), 0U);
    EXPECT_EQ(countOf(chart, "<polyline"), 6U) << "every house's total and land, two years";
    // The same request that was refused after the first year is now granted.
    r = runProgram(kStateTool, {"chronicle", state, "--all", "--html", page});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(std::filesystem::is_symlink(page));
    // Both the chart and the page had links to this file, so one check covers both writers.
    EXPECT_EQ(asText(readBytes(precious)), "precious");
    const std::string ended = asText(readBytes(page));
    EXPECT_EQ(countOf(ended, "<h2>The chronicle of "), 3U);
    EXPECT_EQ(countOf(ended, "<polyline"), 6U);
}

}  // namespace
}  // namespace seneschal::test
