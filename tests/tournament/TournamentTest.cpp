// Tournament games in the test suite, for soundness and sameness rather than
// strength: every player seated on small worlds, each game ending or reaching
// its cap with the state sound, the same seed giving the same CSV whatever the
// number of jobs, and the program's command line.
#include <gtest/gtest.h>

#include "app/Programs.h"
#include "tournament/CommandLine.h"
#include "tournament/Output.h"
#include "tournament/Table.h"
#include "tournament/Tournament.h"

namespace seneschal::tournament {
namespace {

// The cast walks the kinds from 0 to kPlayerKinds - 1, so a kind added to the enumeration is
// seated here without a change, as long as the values stay contiguous. Callers get a fresh plan by
// value and may alter it without touching another test's.
TournamentPlan everyPlayer() {
    TournamentPlan plan;
    for (int k = 0; k < kPlayerKinds; ++k) plan.players.push_back(static_cast<PlayerKind>(k));
    plan.games = 8;
    plan.fewestHouses = 2;
    plan.mostHouses = 6;
    plan.sizes = {{12, 18}, {20, 30}};
    plan.yearCap = 40;
    plan.seed = 5;
    return plan;
}

TEST(Tournament, EveryGameEndsOrReachesItsCapSound) {
    const std::vector<GameSetup> games = planGames(everyPlayer());
    ASSERT_EQ(games.size(), 8U);
    // And with a last year, in which the computer houses spend all they have.
    TournamentPlan limited = everyPlayer();
    // Well below the cap of 40, so the limit and not the cap must stop these games.
    limited.yearLimit = 6;
    std::vector<GameResult> results = playGames(games, 2);
    // The results come back as a temporary that lives as long as the loop, so each can be moved
    // out of it. The checks below then run over both batches together.
    for (GameResult& g : playGames(planGames(limited), 2)) {
        EXPECT_LE(g.years, 6);
        results.push_back(std::move(g));
    }
    for (const GameResult& g : results) {
        EXPECT_NE(g.end, GameEnd::unsound) << "game " << g.setup.index + 1 << ": " << g.problem;
        EXPECT_LE(g.years, 40);
        // The series opens with the new world before any year is played: a game of 6 years has 7
        // lines, and one of 40 years has 41.
        EXPECT_EQ(g.series.size(), static_cast<size_t>(g.years) + 1);
        // A game may be called unfinished only at the cap. A game of the limited batch can
        // therefore never be, since it has at most 6 years.
        if (g.end == GameEnd::unfinished) {
            EXPECT_EQ(g.years, 40);
        }
        if (g.end == GameEnd::unfinished || g.end == GameEnd::nobodyLeft) {
            EXPECT_EQ(g.winners, 0);
        }
        // A victory by alliance is left out of both winner checks, because several houses can
        // share it.
        if (g.end == GameEnd::oneHouse || g.end == GameEnd::lastYear) {
            EXPECT_EQ(g.winners, 1);
        }
    }
}

TEST(Tournament, TheSameSeedGivesTheSameGamesWhateverTheJobs) {
    TournamentPlan plan = everyPlayer();
    plan.yearLimit = 15;
    const std::vector<GameSetup> games = planGames(plan);
    // The whole text is compared, so results returned in another order fail as surely as results
    // that differ.
    const std::string one = gamesCsv(playGames(games, 1));
    EXPECT_EQ(gamesCsv(playGames(games, 2)), one);
    // Another seed must change the text; otherwise output that ignored the seed would pass the
    // comparison above.
    plan.seed = 6;
    EXPECT_NE(gamesCsv(playGames(planGames(plan), 2)), one);
}

TEST(Tournament, SeatsRotateSoThatEveryPlayerTakesEveryHouseEquallyOften) {
    TournamentPlan plan;
    plan.players = {PlayerKind::greedy, PlayerKind::classic, PlayerKind::passive};
    plan.games = 12;
    plan.fewestHouses = 2;
    plan.mostHouses = 6;
    // Houses count from 1, so row 0 stays at zero and is not looked at.
    std::array<std::array<int, kPlayerKinds>, kHouseSlots> seated{};
    for (const GameSetup& g : planGames(plan)) {
        for (int h = 1; h <= g.houses; ++h) ++seated[h][static_cast<int>(g.seats[h])];
    }
    for (int h = 1; h <= kMaxHouses; ++h) {
        const auto& row = seated[h];
        // Players are compared within one house, not across houses: a game of two houses seats
        // nobody in houses 3 to 6, so the later houses may have lower counts. Equal shares among
        // three players also need each house's number of games to be a multiple of three.
        const int greedy = row[static_cast<int>(PlayerKind::greedy)];
        EXPECT_EQ(row[static_cast<int>(PlayerKind::classic)], greedy) << "house " << h;
        EXPECT_EQ(row[static_cast<int>(PlayerKind::passive)], greedy) << "house " << h;
    }
}

TEST(Tournament, TheTableSplitsASharedVictoryAndCountsTheRichest) {
    GameResult shared;
    shared.setup.houses = 3;
    // Entry 0 belongs to no house and only fills the slot. House 1 is greedy, house 2 classic and
    // house 3 passive, and the winner flags below are indexed the same way.
    shared.setup.seats = {PlayerKind::greedy, PlayerKind::greedy, PlayerKind::classic,
                          PlayerKind::passive};
    shared.end = GameEnd::oneAlliance;
    shared.winner = {false, true, true, false};
    shared.winners = 2;
    shared.series.resize(1);
    // The copy keeps the seats and the series, so the two games differ only in how they ended and
    // who won.
    GameResult limit = shared;
    limit.end = GameEnd::lastYear;
    limit.winner = {false, false, false, true};
    limit.winners = 1;
    // House 3 is also the winner, which makes this the one limit game that the richest house won.
    limit.richest = 3;
    const Summary s =
        summarize({shared, limit}, {PlayerKind::greedy, PlayerKind::classic, PlayerKind::passive});
    ASSERT_EQ(s.players.size(), 3U);
    // Houses 1 and 2 share the first game at half a win each, and house 3 takes the second whole,
    // so the wins add up to the two games played.
    EXPECT_DOUBLE_EQ(s.players[0].wins, 0.5);
    EXPECT_DOUBLE_EQ(s.players[1].wins, 0.5);
    EXPECT_DOUBLE_EQ(s.players[2].wins, 1.0);
    EXPECT_EQ(s.limitGames, 1);
    EXPECT_EQ(s.richestWon, 1);
    EXPECT_EQ(s.ends[static_cast<int>(GameEnd::oneAlliance)], 1);
    EXPECT_NE(formatTable(s).find("the richest house won 1 of the 1 games"), std::string::npos);
}

TEST(Tournament, ACommandLineOfTheWrongShapeIsRefusedInOneLine) {
    struct Case {
        std::vector<std::string> args;
        const char* problem;
    };
    // The two chart cases fail at different checks: without --svg the pair is incomplete, while
    // with it the number 3 is held against the 2 games asked for.
    const Case cases[] = {
        {{}, "no player named"},
        {{"greedy", "wizard"}, "unknown player wizard"},
        {{"--houses", "7", "greedy"}, "bad value for --houses: 7"},
        {{"--houses", "5-3", "greedy"}, "bad value for --houses: 5-3"},
        {{"--size", "41x10", "greedy"}, "bad value for --size: 41x10"},
        {{"--size", "full,", "greedy"}, "bad value for --size: full,"},
        {{"--games", "0", "greedy"}, "bad value for --games: 0"},
        {{"--chart", "3", "greedy"}, "--chart and --svg go together"},
        {{"--games", "2", "--chart", "3", "--svg", "x.svg", "greedy"},
         "--chart 3: there are only 2 games"},
        {{"greedy", "--seed"}, "--seed needs a value"},
        {{"--frobnicate", "1", "greedy"}, "unknown option --frobnicate"},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_FALSE(parseCommandLine(c.args, problem));
        EXPECT_EQ(problem, c.problem);
    }
    std::string problem;
    const auto line = parseCommandLine(
        {"--houses", "2-6", "--size", "small,10x12", "--years", "30", "greedy", "level4"}, problem);
    ASSERT_TRUE(line) << problem;
    EXPECT_EQ(line->plan.fewestHouses, 2);
    EXPECT_EQ(line->plan.mostHouses, 6);
    ASSERT_EQ(line->plan.sizes.size(), 2U);
    // Sizes keep the order given and read rows by columns, so 10x12 is the second entry with 12
    // columns.
    EXPECT_EQ(line->plan.sizes[1].cols, 12);
    EXPECT_EQ(line->plan.yearLimit, 30);
    EXPECT_EQ(line->plan.players.size(), 2U);
}

TEST(Tournament, TheProgramWritesItsTableAndFiles) {
    test::TempDir dir;
    const test::ProgramRun run =
        test::runProgram(SENESCHAL_TOURNAMENT_BIN,
                         {"--games", "2", "--size", "12x16", "--years", "10", "--csv",
                          dir.file("games.csv"), "--json", dir.file("games.json"), "--chart", "2",
                          "--svg", dir.file("game.svg"), "classic", "outward"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("classic"), std::string::npos);
    EXPECT_EQ(run.err, "");  // no progress bar off a terminal
    for (const char* name : {"games.csv", "games.json", "game.svg"}) {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(readWholeFile(dir.file(name), 1 << 24, Links::follow, bytes, error)) << name;
        // The size floor catches a file that was created but left empty or nearly so.
        EXPECT_GT(bytes.size(), 100U) << name;
    }
    // The directory does not exist under the temporary one, so the CSV cannot be written. The
    // program must then exit with 1 and name the path in its error.
    const test::ProgramRun bad =
        test::runProgram(SENESCHAL_TOURNAMENT_BIN,
                         {"--games", "1", "--csv", dir.file("no/such/dir.csv"), "passive"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("no/such/dir.csv"), std::string::npos);
}

}  // namespace
}  // namespace seneschal::tournament
