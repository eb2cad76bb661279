/*
 * Turns the command line of seneschal serve into one of three jobs: running the server, making a
 * game, or renewing one house's link. runServe reads the verb and lets parse fill a Words, which
 * the chosen job then works from. Making a game runs the separate seneschal-state program, reads
 * the state file it wrote to learn which houses have players, and gives each of them a secret
 * through newLink. Hashes go to the game's directory, while the secrets themselves are only
 * printed, so a link is shown after its hash is stored and cannot be shown again.
 */
#include "server/ServeCommand.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/HouseTurns.h"
#include "app/Installation.h"
#include "app/Options.h"
#include "server/Children.h"
#include "server/GameFolder.h"
#include "server/GameServer.h"
#include "server/Secrets.h"
#include "state/StateFile.h"
#include "state/TurnFields.h"

namespace seneschal {

const char* const kServeUsage =
    "Usage: seneschal serve --games DIR [--listen ADDR:PORT] [--origin URL]...\n"
    "  or:  seneschal serve new --games DIR NAME [--url URL] [OPTION]...\n"
    "  or:  seneschal serve link --games DIR NAME --house N [--url URL]\n"
    "Serve the games under DIR to web browsers: each player opens their house's\n"
    "link and plays its turns in the page, the houses one after another; the\n"
    "year is played when the last orders are in, and a turn past its deadline\n"
    "is played by the computer or skipped.\n"
    "\n"
    "  --listen ADDR:PORT  where to listen (default 127.0.0.1:8080; port 0 for\n"
    "                      any free one); put a TLS proxy in front for others\n"
    "  --origin URL        a page address the proxy serves the game at\n"
    "                      (https://games.example.org), besides the server's own\n"
    "\n"
    "serve new makes the game NAME (lower-case letters, digits and '-') with a new\n"
    "world, played house by house, and prints each player house's link; the\n"
    "links are kept only as hashes, so keep them. Its options are those of\n"
    "seneschal-state new: --houses 1..6, --players 0..6 (the others computer\n"
    "houses), --level 1..4 (how well they play), --years N (the last year),\n"
    "--turn-hours H (the turn deadline) and --late computer|skip, --seed N,\n"
    "--rows, --cols, --difficulty. --url is the address players reach the\n"
    "server at (default http://127.0.0.1:8080/).\n"
    "serve link gives house N a new link; its old one stops working.\n";

namespace {

constexpr const char* kDefaultUrl = "http://127.0.0.1:8080/";

// What parse found on the command line, with the defaults for what was not given. One struct
// serves all three verbs, and each job reads just the fields it needs.
struct Words {
    std::string games;
    std::string listen = "127.0.0.1:8080";
    std::vector<std::string> origins;
    std::string name;
    std::string url = kDefaultUrl;
    // 0 means that no --house was given; parse stores only 1..6.
    int house = 0;
    std::vector<std::string> stateOptions;  // handed to seneschal-state new
};

// Returns the exit status, so that a caller can report a bad command line and leave in one
// statement.
int usage(const std::string& error) {
    std::fprintf(stderr, "seneschal serve: %s\n%s", error.c_str(), kServeUsage);
    return kExitUsage;
}

// The options of seneschal-state new that a served game may set.
bool stateOption(std::string_view word) {
    for (const char* o : {"--houses", "--players", "--level", "--years", "--turn-hours", "--late",
                          "--seed", "--rows", "--cols", "--difficulty"}) {
        if (word == o) return true;
    }
    return false;
}

// Reads the words from index from on into w and stops at the first fault, with error set. making
// is true for serve link as well as serve new: it admits a game's name and the options of
// seneschal-state. An option given twice keeps its last value, except --origin, which collects
// them.
bool parse(int argc, const char* const* argv, int from, bool making, Words& w, std::string& error) {
    for (int i = from; i < argc; ++i) {
        const std::string_view a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--games" || a == "--listen" || a == "--origin" || a == "--url" ||
            a == "--house" || (making && stateOption(a))) {
            if (!hasValue) {
                error = std::string(a) + " needs a value";
                return false;
            }
            // The next word is the value whatever it looks like, so a negative number after --seed
            // is not taken for an option.
            const std::string v = argv[++i];
            if (a == "--games")
                w.games = v;
            else if (a == "--listen")
                w.listen = v;
            else if (a == "--origin")
                w.origins.push_back(v);
            else if (a == "--url")
                w.url = v;
            else if (a == "--house") {
                const std::optional<long long> n = wholeNumber(v, 1, kMaxHouses);
                if (!n) {
                    error = "--house takes a house number, 1..6";
                    return false;
                }
                w.house = static_cast<int>(*n);
            } else {
                // Option and value go on as two separate words, in the order given. Their values
                // are not checked here; that is left to seneschal-state.
                w.stateOptions.emplace_back(a);
                w.stateOptions.push_back(v);
            }
        } else if (!a.empty() && a[0] != '-' && w.name.empty() && making) {
            // The first word without a leading dash is the name; a second one falls through to the
            // error below.
            w.name = std::string(a);
        } else {
            error = "unexpected " + std::string(a);
            return false;
        }
    }
    if (w.games.empty()) {
        error = "--games DIR names the directory of the games";
        return false;
    }
    // The links are printed as url, '#', secret, so a URL given without its final slash gets one
    // here.
    if (!w.url.empty() && w.url.back() != '/') w.url += '/';
    return true;
}

// The house's link: a new secret, its hash written in place of the old.
bool newLink(LinkHashes& hashes, int house, std::string& secret, std::string& error) {
    const std::optional<std::string> made = newSecret();
    if (!made) {
        error = "the system gives no random numbers for a secret";
        return false;
    }
    secret = *made;
    hashes[static_cast<size_t>(house)] = secretHash(secret);
    return true;
}

// Two parallel lists: names[i] belongs to the house numbered houses[i], which need not be i + 1
// when computer houses lie between.
struct PlayerHouses {
    std::vector<int> houses;
    std::vector<std::string> names;
};

// Reads the state file and appends the houses that takesOrdersTurn accepts, in rising order.
// housesInPlay bounds the loop to 6 whatever count the file claims.
bool playerHouses(const std::string& statePath, PlayerHouses& out, std::string& error) {
    // A GameState takes some 25 kilobytes, so it is held on the heap.
    auto game = std::make_unique<GameState>();
    StateFileLayout layout;
    if (!readStateFile(statePath, *game, layout, error)) return false;
    for (int house = 1; house <= housesInPlay(*game); ++house) {
        if (!takesOrdersTurn(*game, house)) continue;
        out.houses.push_back(house);
        out.names.push_back(houseNameText(*game, house));
    }
    return true;
}

// The steps depend on each other: the directory must exist before the tool writes the state into
// it, and the state must be readable before the houses needing links are known.
int makeGame(const Words& w) {
    if (!goodGameName(w.name)) {
        return usage("a game's name is 1 to 40 lower-case letters, digits and '-'");
    }
    const std::string directory = w.games + "/" + w.name;
    // mkdir fails when the directory is already there, so a game that exists is never made over.
    // Mode 0700 keeps other users of the machine out.
    if (::mkdir(directory.c_str(), 0700) != 0) {
        std::fprintf(stderr, "seneschal serve: cannot make %s: %s\n", directory.c_str(),
                     std::strerror(errno));
        return kExitBadFile;
    }
    const std::string statePath = directory + "/" + kGameStateFile;
    std::vector<std::string> args{"new", "--by-house"};
    args.insert(args.end(), w.stateOptions.begin(), w.stateOptions.end());
    // The output path comes last, after the user's options. With --seed 7 the tool gets: new
    // --by-house --seed 7 -o and the path.
    args.insert(args.end(), {"-o", statePath});
    std::string error;
    const std::string tool = ownDirectory() + "/seneschal-state";
    if (runProgram(tool, args, error) != 0) {
        if (!error.empty()) std::fprintf(stderr, "seneschal serve: %s\n", error.c_str());
        ::rmdir(directory.c_str());  // nothing was made in it
        return kExitBadFile;
    }
    PlayerHouses players;
    if (!playerHouses(statePath, players, error)) {
        std::fprintf(stderr, "seneschal serve: %s: %s\n", statePath.c_str(), error.c_str());
        return kExitBadFile;
    }
    LinkHashes hashes;
    std::vector<std::string> secrets;
    for (const int house : players.houses) {
        std::string secret;
        if (!newLink(hashes, house, secret, error)) {
            std::fprintf(stderr, "seneschal serve: %s\n", error.c_str());
            return kExitBadFile;
        }
        secrets.push_back(secret);
    }
    // All hashes are written in one go before any link is printed; if this fails, no player is
    // handed a link the server does not know.
    if (!writeLinkHashes(directory, hashes, error)) {
        std::fprintf(stderr, "seneschal serve: %s\n", error.c_str());
        return kExitBadFile;
    }
    std::printf("The game %s is made. Each player's link plays their house alone:\n",
                w.name.c_str());
    for (size_t i = 0; i < players.houses.size(); ++i) {
        // The secret stands after '#', in the URL's fragment, which a browser does not send with
        // its request for the page.
        std::printf("house %d (%s): %s#%s\n", players.houses[i], players.names[i].c_str(),
                    w.url.c_str(), secrets[i].c_str());
    }
    return kExitOk;
}

// Changes one house's hash and leaves the others as they were read, so the other players' links go
// on working.
int makeLink(const Words& w) {
    if (!goodGameName(w.name) || w.house == 0) return usage("serve link needs NAME and --house N");
    const std::string directory = w.games + "/" + w.name;
    LinkHashes hashes;
    std::string error;
    PlayerHouses players;
    if (!readLinkHashes(directory, hashes, error) ||
        !playerHouses(directory + "/" + kGameStateFile, players, error)) {
        std::fprintf(stderr, "seneschal serve: %s\n", error.c_str());
        return kExitBadFile;
    }
    // A number within 1..6 may still be a computer house or one this game lacks; such a house gets
    // no link.
    if (std::find(players.houses.begin(), players.houses.end(), w.house) == players.houses.end()) {
        std::fprintf(stderr, "seneschal serve: house %d of %s is led by no player\n", w.house,
                     w.name.c_str());
        return kExitBadFile;
    }
    std::string secret;
    // The old link stays good until the new hash is written, and the new secret is printed only
    // after that.
    if (!newLink(hashes, w.house, secret, error) || !writeLinkHashes(directory, hashes, error)) {
        std::fprintf(stderr, "seneschal serve: %s\n", error.c_str());
        return kExitBadFile;
    }
    std::printf("house %d: %s#%s\n", w.house, w.url.c_str(), secret.c_str());
    return kExitOk;
}

}  // namespace

int runServe(int argc, const char* const* argv) {
    if (argc >= 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::fputs(kServeUsage, stdout);
        return kExitOk;
    }
    // argv[0] is the word serve, so a verb can only be argv[1]. Without one the options start
    // there, and parse begins at 1 instead of 2.
    const std::string_view verb = argc >= 2 ? argv[1] : "";
    const bool making = verb == "new";
    const bool linking = verb == "link";
    Words w;
    std::string error;
    if (!parse(argc, argv, making || linking ? 2 : 1, making || linking, w, error)) {
        return usage(error);
    }
    if (making) return makeGame(w);
    if (linking) return makeLink(w);
    ServeConfig config;
    config.gamesDirectory = w.games;
    config.origins = w.origins;
    // The last colon parts address from port, since an IPv6 address has colons of its own:
    // [::1]:8080 splits into [::1] and 8080.
    const size_t colon = w.listen.rfind(':');
    const std::optional<long long> port = colon == std::string::npos
                                              ? std::nullopt
                                              : wholeNumber(w.listen.substr(colon + 1), 0, 65535);
    if (!port) return usage("--listen takes ADDR:PORT, such as 127.0.0.1:8080 or [::1]:8080");
    config.address = w.listen.substr(0, colon);
    // The brackets only fence off an IPv6 address from the port, so [::1] is passed on as ::1.
    if (config.address.size() >= 2 && config.address.front() == '[' &&
        config.address.back() == ']') {
        config.address = config.address.substr(1, config.address.size() - 2);
    }
    // wholeNumber was given the range 0..65535, so the port fits.
    config.port = static_cast<unsigned short>(*port);
    config.seneschal = ownDirectory() + "/seneschal";
    struct stat info {};
    // The directory is checked before the server starts, so that a mistyped --games is reported at
    // once; stat follows a symbolic link to a directory.
    if (::stat(config.gamesDirectory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        std::fprintf(stderr, "seneschal serve: %s is not a directory\n",
                     config.gamesDirectory.c_str());
        return kExitBadFile;
    }
    return serveGames(config);
}

}  // namespace seneschal
