// seneschal-tournament: seeded games of computer houses and reference
// players, played to their end with no screen, and the table of what they say.
#include <unistd.h>

#include <cstdio>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/FileIo.h"
#include "tournament/CommandLine.h"
#include "tournament/Output.h"
#include "tournament/Table.h"

namespace {

using namespace seneschal;
using namespace seneschal::tournament;

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
constexpr int kBarWidth = 40;

// The progress bar, redrawn in place on a terminal's standard error.
void showProgress(int done, int total) {
    // Multiplies before dividing so that integer division keeps the progress: 25 of 100 games fill
    // 10 of the 40 cells. With no games the bar is full.
    const int filled = total > 0 ? kBarWidth * done / total : kBarWidth;
    std::string bar(static_cast<size_t>(filled), '#');
    bar.resize(kBarWidth, '.');
    std::fprintf(stderr, "\r[%s] %d/%d games", bar.c_str(), done, total);
    // Wipes the bar after the last game, so the messages and the table start on a clean line.
    if (done == total) std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
}

// Reports a failure on standard error and returns false, so main can go on to the next file and
// still exit with kFailed.
bool writeOut(const std::string& path, const std::string& text) {
    std::string error;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    if (writeFileAtomically(path, std::span(bytes, text.size()), error, Backup::none)) return true;
    std::fprintf(stderr, "seneschal-tournament: %s: %s\n", path.c_str(), error.c_str());
    return false;
}

}  // namespace

// A bad command line ends with kUsage before any game is planned; an unsound game or a file that
// cannot be written ends with kFailed, but only after the table is printed and the other files are
// tried.
int main(int argc, char** argv) {
    std::string problem;
    const std::optional<CommandLine> line =
        parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), problem);
    if (!line) {
        std::fprintf(stderr, "seneschal-tournament: %s\n%s", problem.c_str(), kUsageText);
        return kUsage;
    }
    if (line->help) {
        std::fputs(kUsageText, stdout);
        return kOk;
    }
    if (line->version) {
        std::printf("seneschal-tournament %s\n", SENESCHAL_VERSION);
        return kOk;
    }
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown, hence the fallback to one job.
    const int jobs = line->jobs > 0 ? line->jobs : static_cast<int>(cores > 0 ? cores : 1);
    std::vector<GameSetup> games = planGames(line->plan);
    // The chart option counts games from 1 and the index from 0: chart 3 keeps the series of index
    // 2. JSON output keeps it for every game.
    for (GameSetup& g : games) g.keepSeries = !line->json.empty() || g.index + 1 == line->chart;
    const bool bar = !line->quiet && isatty(STDERR_FILENO) == 1;
    const std::vector<GameResult> results =
        playGames(games, jobs, bar ? showProgress : std::function<void(int, int)>{});

    int status = kOk;
    for (const GameResult& g : results) {
        // An unsound game is named with its seed and fails the run, yet it stays in the results
        // that the table counts.
        if (g.end != GameEnd::unsound) continue;
        std::fprintf(stderr, "seneschal-tournament: game %d (seed %u) is unsound after %s\n",
                     g.setup.index + 1, g.setup.seed, g.problem.c_str());
        status = kFailed;
    }
    std::fputs(formatTable(summarize(results, line->plan.players)).c_str(), stdout);
    if (!line->csv.empty() && !writeOut(line->csv, gamesCsv(results))) status = kFailed;
    if (!line->json.empty() && !writeOut(line->json, gamesJson(results))) status = kFailed;
    if (line->chart > 0 && !writeOut(line->svg, gameChartSvg(results[line->chart - 1])))
        status = kFailed;
    return status;
}
