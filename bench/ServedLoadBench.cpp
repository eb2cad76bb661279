// The game server under load, on loopback alone: 50 games of six player
// houses, each played by six simulated pages at once (one WebSocket a house,
// all open from the start, as players who keep their tab open). Each game
// plays its year house by house: the page whose turn comes types the
// greeting's key, walks the cursor round a square twice, a key every 40 ms
// (25 a second, under the server's limit of 50), and ends the turn with Q.
// Everything is bounded: a reply waited for at most 30 s, the whole run at
// most 4 minutes, after which the server is killed and the row fails.
//
// Beside it, the same keys at the same pace on the same kind of game in the
// terminal, through a pseudo-terminal, for the ratios the page is held to.
//
// One row: the median key-to-screen time over the WebSocket (from the key's
// message sent to the screen's message read) as the time; counters p99_us;
// the terminal's median and the ratio (vs_terminal_latency); the bytes the
// page gets per key, WebSocket frames included, and the terminal's for the
// same keys (vs_terminal_bytes); the processor time per key of the server
// and the turns' processes together (cpu_us_per_key) and of the server
// alone; and at the busiest moment, the memory (proportional set size, so
// that shared libraries count once) and the open files of the server and
// its turns, per game, and apart for the server (per page connected) and a
// turn's process.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Boost's headers need the standard ones above first.
#include <boost/asio.hpp>
#include <boost/beast.hpp>

#include "Budget.h"
#include "PtyProgram.h"

extern char** environ;

namespace seneschal::bench {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
namespace fs = std::filesystem;
using tcp = net::ip::tcp;
using namespace std::chrono_literals;

constexpr int kGames = 50;
constexpr int kHouses = 6;
// The square walk of the latency benchmark, twice a turn.
const std::string kWalk = "6666888844442222";
constexpr int kWalks = 2;
constexpr auto kKeyEvery = 40ms;
constexpr auto kReplyLimit = 30s;
constexpr auto kRunLimit = 240s;
// Output that has paused this long is the terminal's whole screen.
constexpr int kQuietMs = 20;

// The targets: p99 at most 50 ms; the median at most twice the terminal's;
// the bytes at most 1.05 times the terminal's.
constexpr double kP99BudgetUs = 50000;
constexpr double kLatencyBudgetVsTerminal = 2.0;
constexpr double kBytesBudgetVsTerminal = 1.05;

double percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

std::vector<char*> pointers(const std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (const std::string& t : texts) out.push_back(const_cast<char*>(t.c_str()));
    out.push_back(nullptr);
    return out;
}

// Starts argv with its standard output on a pipe (returned in out) and its
// standard error thrown away; the process id, or 0.
pid_t spawnReading(const std::vector<std::string>& argv, int& out) {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::vector<char*> args = pointers(argv);
    pid_t pid = 0;
    if (::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    out = pipeEnds[0];
    return pid;
}

// Reads fd until a line ends (within limit) or, with line false, to its end.
std::string readFrom(int fd, bool line, std::chrono::milliseconds limit) {
    std::string text;
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        pollfd ready{fd, POLLIN, 0};
        if (left <= 0 || ::poll(&ready, 1, static_cast<int>(left)) <= 0) return text;
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, line ? 1 : sizeof buffer);
        if (n <= 0) return text;
        text.append(buffer, static_cast<size_t>(n));
        if (line && text.back() == '\n') return text;
    }
}

// Runs argv to its end; its standard output.
std::string outputOf(const std::vector<std::string>& argv) {
    int out = -1;
    const pid_t pid = spawnReading(argv, out);
    if (pid == 0) return {};
    std::string text = readFrom(out, false, 30000ms);
    ::close(out);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : std::string();
}

// The links' secrets that serve new printed, by house.
std::vector<std::string> secretsOf(const std::string& made) {
    std::vector<std::string> secrets;
    std::istringstream lines(made);
    for (std::string line; std::getline(lines, line);) {
        const size_t hash = line.rfind('#');
        if (line.rfind("house ", 0) == 0 && hash != std::string::npos)
            secrets.push_back(line.substr(hash + 1));
    }
    return secrets;
}

// ---- what the kernel says of a process

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Its proportional set size in KiB.
double pssKiB(pid_t pid) {
    const std::string text = readText("/proc/" + std::to_string(pid) + "/smaps_rollup");
    const size_t at = text.find("\nPss:");
    return at == std::string::npos ? 0 : std::atof(text.c_str() + at + 5);
}

int openFiles(pid_t pid) {
    DIR* dir = ::opendir(("/proc/" + std::to_string(pid) + "/fd").c_str());
    if (dir == nullptr) return 0;
    int n = 0;
    while (const dirent* entry = ::readdir(dir)) n += entry->d_name[0] != '.';
    ::closedir(dir);
    return n;
}

// The fields of /proc/PID/stat after the command's name, from field 3 on.
std::vector<std::string> statFields(pid_t pid) {
    const std::string text = readText("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = text.rfind(')');
    std::vector<std::string> fields;
    if (close == std::string::npos) return fields;
    std::istringstream words(text.substr(close + 2));
    for (std::string w; words >> w;) fields.push_back(w);
    return fields;
}

std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> children;
    DIR* dir = ::opendir("/proc");
    if (dir == nullptr) return children;
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t pid = std::atoi(entry->d_name);
        if (pid <= 0) continue;
        const std::vector<std::string> f = statFields(pid);
        if (f.size() > 1 && std::atoi(f[1].c_str()) == parent) children.push_back(pid);
    }
    ::closedir(dir);
    return children;
}

// The processor time, in microseconds, of the process and of its children
// that it has waited for (fields 14 to 17).
double processorUs(pid_t pid, bool withChildren) {
    const std::vector<std::string> f = statFields(pid);
    if (f.size() < 15) return 0;
    double ticks = std::atof(f[11].c_str()) + std::atof(f[12].c_str());
    if (withChildren) ticks += std::atof(f[13].c_str()) + std::atof(f[14].c_str());
    return ticks * 1e6 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// ---- a simulated page

struct Message {
    std::string bytes;
    bool binary = false;
    Clock::time_point at;
};

// One page's WebSocket. A read is always waiting; next() runs the
// connection's own event loop until a message has come or time is up.
class Page {
  public:
    bool open(unsigned short port, const std::string& secret) {
        beast::error_code ec;
        beast::get_lowest_layer(ws_).connect(
            tcp::endpoint(net::ip::make_address("127.0.0.1"), port), ec);
        if (ec) return false;
        const std::string host = "127.0.0.1:" + std::to_string(port);
        ws_.set_option(websocket::stream_base::decorator(
            [host](websocket::request_type& r) { r.set(http::field::origin, "http://" + host); }));
        ws_.handshake(host, "/play", ec);
        if (ec) return false;
        ws_.binary(true);
        if (!send("A" + secret)) return false;
        readNext();
        return true;
    }

    bool send(const std::string& bytes) {
        bool done = false;
        beast::error_code error;
        ws_.async_write(net::buffer(bytes), [&](beast::error_code ec, size_t) {
            error = ec;
            done = true;
        });
        while (!done && !closed_) runUntil(Clock::now() + kReplyLimit);
        return done && !error;
    }

    // The next message, or nothing by until.
    std::optional<Message> next(Clock::time_point until) {
        while (messages_.empty() && !closed_ && Clock::now() < until) runUntil(until);
        if (messages_.empty()) return std::nullopt;
        Message m = std::move(messages_.front());
        messages_.pop_front();
        return m;
    }

    // Reads until nothing has come for quiet.
    void settle(Clock::duration quiet) {
        while (next(Clock::now() + quiet)) {
        }
    }

  private:
    void runUntil(Clock::time_point until) {
        if (io_.stopped()) io_.restart();
        io_.run_one_until(until);
    }
    void readNext() {
        ws_.async_read(buffer_, [this](beast::error_code ec, size_t) {
            if (ec) {
                closed_ = true;
                return;
            }
            const auto data = buffer_.cdata();
            messages_.push_back(
                Message{std::string(net::buffers_begin(data), net::buffers_end(data)),
                        ws_.got_binary(), Clock::now()});
            buffer_.consume(buffer_.size());
            readNext();
        });
    }

    net::io_context io_{1};
    websocket::stream<beast::tcp_stream> ws_{io_};
    beast::flat_buffer buffer_;
    std::deque<Message> messages_;
    bool closed_ = false;
};

// A message's bytes on the wire: the server's frames are unmasked.
size_t wireBytes(const std::string& payload) {
    return payload.size() + (payload.size() < 126 ? 2 : payload.size() < 65536 ? 4 : 10);
}

struct Tally {
    std::vector<double> latencyUs;
    double bytes = 0;
    int keys = 0;  // every key sent, the greeting's and Q too
    std::string error;
};

// One game: its six pages open at once, then each house's turn in order.
void playGame(unsigned short port, const std::vector<std::string>& secrets, Tally& tally) {
    std::vector<std::unique_ptr<Page>> pages;
    for (const std::string& secret : secrets) {
        pages.push_back(std::make_unique<Page>());
        if (!pages.back()->open(port, secret)) {
            tally.error = "a page could not open";
            return;
        }
    }
    auto lastKey = Clock::now();
    auto key = [&](Page& page, char k, bool timed) {
        std::this_thread::sleep_until(lastKey + kKeyEvery);
        const auto sent = Clock::now();
        lastKey = sent;
        ++tally.keys;
        if (!page.send(std::string("K") + k)) return false;
        bool screen = false;
        // A key that is not timed may bring no screen (Q ends the turn).
        const auto replyBy = timed ? sent + kReplyLimit : sent + 500ms;
        while (auto m = page.next(screen ? sent + kKeyEvery : replyBy)) {
            if (timed) tally.bytes += static_cast<double>(wireBytes(m->bytes));
            if (!screen && m->binary && !m->bytes.empty() && m->bytes[0] == 'S') {
                screen = true;
                if (timed) {
                    tally.latencyUs.push_back(
                        std::chrono::duration<double, std::micro>(m->at - sent).count());
                }
            }
        }
        return screen || !timed;
    };
    for (auto& pagePtr : pages) {
        Page& page = *pagePtr;
        // The turn starts with its first screen.
        const auto comesBy = Clock::now() + kReplyLimit;
        bool started = false;
        while (auto m = page.next(comesBy)) {
            if (m->binary && !m->bytes.empty() && m->bytes[0] == 'S') {
                started = true;
                break;
            }
        }
        if (!started) {
            tally.error = "a house's turn did not come";
            return;
        }
        page.settle(200ms);
        // The greeting's key, and 5, which leaves the cursor where it is.
        if (!key(page, ' ', false) || !key(page, '5', false)) {
            tally.error = "the page went";
            return;
        }
        page.settle(200ms);
        for (int round = 0; round < kWalks; ++round) {
            for (const char k : kWalk) {
                if (!key(page, k, true)) {
                    tally.error = "a key brought no screen";
                    return;
                }
            }
        }
        if (!key(page, 'Q', false)) {
            tally.error = "the page went at the turn's end";
            return;
        }
    }
}

// ---- the terminal's figures for the same keys

struct TerminalTally {
    std::vector<double> latencyUs;
    double bytes = 0;
    int keys = 0;
    std::string error;
};

TerminalTally measureTerminal(const fs::path& work, const std::string& state) {
    TerminalTally t;
    const std::string home = (work / "home").string();
    fs::create_directories(home);
    PtyProgram p({SENESCHAL_BIN, "--house", "1", "--quiet", "--narrow", state},
                 {"TERM=xterm-256color", "LANG=C.UTF-8", "HOME=" + home, "TMPDIR=" + home,
                  "PATH=/usr/bin:/bin"},
                 work.string());
    if (!p.started() || p.waitFor({"awaits orders"}, 15000) != 0 || !p.type(" ") ||
        p.waitFor({"Ducats"}, 15000) != 0 || !p.type("5")) {
        t.error = "the game did not start on a pseudo-terminal";
        return t;
    }
    p.settle(200, 2000);
    auto lastKey = Clock::now();
    for (int round = 0; round < kWalks * kHouses; ++round) {
        for (const char k : kWalk) {
            std::this_thread::sleep_until(lastKey + kKeyEvery);
            const size_t before = p.bytesRead();
            const auto sent = Clock::now();
            lastKey = sent;
            if (!p.type(std::string_view(&k, 1)) || !p.settle(kQuietMs)) continue;
            t.latencyUs.push_back(
                std::chrono::duration<double, std::micro>(p.lastByte() - sent).count());
            t.bytes += static_cast<double>(p.bytesRead() - before);
            ++t.keys;
        }
    }
    p.stop(SIGHUP);
    return t;
}

// ---- the run

struct Peak {
    double kib = 0;  // the server's and its turns'
    int files = 0;
    int turns = 0;  // turns being played at that moment
    double serverKib = 0;
    int serverFiles = 0;
};

void sample(pid_t server, Peak& peak) {
    const std::vector<pid_t> children = childrenOf(server);
    const double serverKib = pssKiB(server);
    const int serverFiles = openFiles(server);
    double kib = serverKib;
    int files = serverFiles;
    for (const pid_t c : children) {
        kib += pssKiB(c);
        files += openFiles(c);
    }
    if (kib > peak.kib)
        peak = Peak{kib, files, static_cast<int>(children.size()), serverKib, serverFiles};
}

void BM_servedGames(benchmark::State& state) {
    const fs::path work =
        fs::temp_directory_path() / ("seneschal-load-" + std::to_string(::getpid()) + "-" +
                                     std::to_string(Clock::now().time_since_epoch().count()));
    const fs::path games = work / "games";
    fs::create_directories(games);
    struct Cleanup {
        fs::path path;
        ~Cleanup() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } cleanup{work};
    auto fail = [&](const std::string& why) {
        state.SkipWithError(why.c_str());
        for (auto _ : state) {
        }
    };
    auto makeGame = [&](const std::string& name) {
        return secretsOf(
            outputOf({SENESCHAL_BIN, "serve", "new", "--games", games.string(), name, "--houses",
                      "6", "--players", "6", "--seed", "7", "--url", "http://127.0.0.1/"}));
    };
    std::vector<std::vector<std::string>> secrets;
    for (int g = 0; g < kGames; ++g) {
        secrets.push_back(makeGame("game-" + std::to_string(g)));
        if (secrets.back().size() != kHouses) return fail("seneschal serve new made no game");
    }
    // The terminal's game, of the same making, beside the served ones.
    const fs::path alone = work / "terminal";
    fs::create_directories(alone);
    if (outputOf({SENESCHAL_BIN, "serve", "new", "--games", alone.string(), "game", "--houses", "6",
                  "--players", "6", "--seed", "7"})
            .empty())
        return fail("seneschal serve new made no game");
    const TerminalTally terminal = measureTerminal(alone, (alone / "game" / "game.state").string());
    if (!terminal.error.empty() || terminal.latencyUs.empty())
        return fail("terminal: " + (terminal.error.empty() ? "no key answered" : terminal.error));

    int out = -1;
    const pid_t server = spawnReading(
        {SENESCHAL_BIN, "serve", "--games", games.string(), "--listen", "127.0.0.1:0"}, out);
    const std::string first = server != 0 ? readFrom(out, true, 30000ms) : std::string();
    const size_t colon = first.rfind(':');
    const auto port = static_cast<unsigned short>(
        colon == std::string::npos ? 0 : std::atoi(first.c_str() + colon + 1));
    std::atomic<bool> done{false};
    // The bound on the whole run: the server is killed, and every page's wait ends.
    std::thread watchdog([&] {
        const auto until = Clock::now() + kRunLimit;
        while (!done && Clock::now() < until) std::this_thread::sleep_for(50ms);
        if (!done && server != 0) ::kill(server, SIGKILL);
    });
    std::vector<Tally> tallies(kGames);
    Peak peak;
    double cpuUs = 0;
    double serverCpuUs = 0;
    if (port != 0) {
        std::vector<std::thread> players;
        for (int g = 0; g < kGames; ++g) {
            players.emplace_back(playGame, port, std::cref(secrets[static_cast<size_t>(g)]),
                                 std::ref(tallies[static_cast<size_t>(g)]));
        }
        std::atomic<bool> playing{true};
        std::thread sampler([&] {
            while (playing) {
                sample(server, peak);
                std::this_thread::sleep_for(250ms);
            }
        });
        for (std::thread& t : players) t.join();
        playing = false;
        sampler.join();
        // The turns whose pages have gone end; the server waits for them.
        for (int i = 0; i < 600 && !childrenOf(server).empty(); ++i)
            std::this_thread::sleep_for(50ms);
        cpuUs = processorUs(server, true);
        serverCpuUs = processorUs(server, false);
    }
    done = true;
    watchdog.join();
    if (server != 0) {
        ::kill(server, SIGTERM);
        int status = 0;
        ::waitpid(server, &status, 0);
        ::close(out);
    }
    if (port == 0) return fail("the server did not start: " + first);
    std::vector<double> latencies;
    double bytes = 0;
    int keys = 0;
    for (const Tally& t : tallies) {
        if (!t.error.empty()) return fail("a game: " + t.error);
        latencies.insert(latencies.end(), t.latencyUs.begin(), t.latencyUs.end());
        bytes += t.bytes;
        keys += t.keys;
    }
    const double median = percentile(latencies, 0.5);
    for (auto _ : state) state.SetIterationTime(median / 1e6);
    const double p99 = percentile(latencies, 0.99);
    const double terminalMedian = percentile(terminal.latencyUs, 0.5);
    const double bytesPerKey = bytes / static_cast<double>(latencies.size());
    const double terminalBytesPerKey = terminal.bytes / terminal.keys;
    state.SetLabel(std::to_string(kGames) + " games of " + std::to_string(kHouses) +
                   " houses on loopback");
    state.counters["p99_us"] = p99;
    state.counters["terminal_median_us"] = terminalMedian;
    state.counters["vs_terminal_latency"] = median / terminalMedian;
    state.counters["bytes_per_key"] = bytesPerKey;
    state.counters["terminal_bytes_per_key"] = terminalBytesPerKey;
    state.counters["vs_terminal_bytes"] = bytesPerKey / terminalBytesPerKey;
    state.counters["cpu_us_per_key"] = cpuUs / keys;
    state.counters["server_cpu_us_per_key"] = serverCpuUs / keys;
    state.counters["kib_per_game"] = peak.kib / kGames;
    state.counters["files_per_game"] = static_cast<double>(peak.files) / kGames;
    state.counters["turns_at_peak"] = peak.turns;
    // Apart: the server's per page connected, and a turn's process.
    constexpr double kPages = kGames * kHouses;
    state.counters["server_kib_per_page"] = peak.serverKib / kPages;
    state.counters["server_files_per_page"] = peak.serverFiles / kPages;
    if (peak.turns > 0) {
        state.counters["kib_per_turn"] = (peak.kib - peak.serverKib) / peak.turns;
        state.counters["files_per_turn"] =
            static_cast<double>(peak.files - peak.serverFiles) / peak.turns;
    }
    state.counters["keys"] = static_cast<double>(latencies.size());
    holdToBudget(state, "p99_us", p99, kP99BudgetUs);
    holdToBudget(state, "vs_terminal_latency", median / terminalMedian, kLatencyBudgetVsTerminal);
    holdToBudget(state, "vs_terminal_bytes", bytesPerKey / terminalBytesPerKey,
                 kBytesBudgetVsTerminal);
}
BENCHMARK(BM_servedGames)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace seneschal::bench
