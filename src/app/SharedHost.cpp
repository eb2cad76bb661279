/*
 * Turns a caller's command line into a single execve of the seneschal program, or into a refusal
 * on stderr with an exit status. The process and its environment are reset first; then the request
 * is parsed, the directories are checked for root's ownership, and the game's admin file is read
 * to match the caller's user name to a house. Each step relies on the ones before it: paths are
 * joined only from a directory already checked and a name already parsed. On success nothing here
 * returns, since the started program takes the process over.
 */
#include "app/SharedHost.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "app/GameAdmin.h"
#include "app/Installation.h"
#include "app/Options.h"

namespace seneschal {

namespace {

constexpr const char* kHostUsage =
    "Usage: seneschal-host GAME [HOUSE] [--quiet] [--wide | --narrow] [--resume | --fresh]\n"
    "                      [--wait]\n"
    "  or:  seneschal-host GAME --whose-turn\n"
    "Play your house's turn in the game GAME of this host, when it is due (with\n"
    "--wait, each of its turns as they come), or say whose turn it is. The host's administrator "
    "binds each house to a user; HOUSE\n"
    "chooses among yours when you lead more than one.\n";

// Where the games lie, from the programs' directory: PREFIX/bin to PREFIX/var/games/seneschal.
constexpr const char* kGamesFromBin = "/../var/games/seneschal";

// A word of the environment that may be passed on: letters, digits and . _ - @ +.
bool plainWord(const char* value) {
    // Unset, empty and overlong values all count as not plain, so the caller can pass getenv's
    // result straight in. A locale such as en_US.UTF-8 passes; a value with a slash or a space
    // does not.
    if (value == nullptr || *value == '\0' || std::strlen(value) > 64) return false;
    for (const char* c = value; *c != '\0'; ++c) {
        const bool ok = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') ||
                        (*c >= '0' && *c <= '9') || std::strchr("._-@+", *c) != nullptr;
        if (!ok) return false;
    }
    return true;
}

// The process as the caller left it is put right before anything is read.
void cleanProcess() {
    ::umask(007);  // the game's files for its group alone
    // Both the soft and the hard limit are zero, and limits outlast execve, so this holds for the
    // started program too.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    // Ignored signals and the blocked mask are inherited through execve, so both are reset here.
    // The system refuses the change for SIGKILL and SIGSTOP, which is why the results are not
    // looked at.
    for (int s = 1; s < NSIG; ++s) ::sigaction(s, &plain, nullptr);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // A standard descriptor left closed would be the next file opened: the
    // state, written to as output.
    for (int fd = 0; fd <= 2; ++fd) {
        // Going up from 0 matters: open gives the lowest free number, so with 0 open and 1 closed
        // it must return 1. Any other result, a failed open included, ends the process before
        // anything else is opened.
        if (::fcntl(fd, F_GETFD) < 0) {
            const int opened = ::open("/dev/null", O_RDWR);
            if (opened != fd) ::_exit(kExitBadFile);
        }
    }
    ::close_range(3, ~0U, 0);
}

// Returns the status as well as printing, so that a caller can leave with "return refuse(...)".
int refuse(const std::string& why) {
    std::fprintf(stderr, "seneschal-host: %s\n", why.c_str());
    return kExitBadFile;
}

// The house the caller leads in the game, or 0 with why set.
int callersHouse(const GameAdmin& admin, const std::string& user, std::optional<int> asked,
                 std::string& why) {
    int found = 0;
    int count = 0;
    for (int h = 1; h <= kMaxHouses; ++h) {
        if (admin.players[h] != user) continue;
        ++count;
        // The lowest matching house is kept, while count takes in every house of the user's. With
        // houses 2 and 5 and none asked for, found is 2 and count 2, which is refused below as
        // ambiguous; asked for 5, found is 5.
        if (!asked || *asked == h) found = found == 0 ? h : found;
    }
    if (count == 0) {
        why = "you (" + user + ") lead no house in this game";
    } else if (found == 0) {
        // Reading asked is valid here: with count above zero, found can stay 0 only when a house
        // was asked for and did not match.
        why = "you (" + user + ") do not lead house " + std::to_string(*asked);
    } else if (count > 1 && !asked) {
        why = "you (" + user + ") lead more than one house here: name the one to play";
        found = 0;
    }
    return found;
}

}  // namespace

// Neither a slash nor a dot gets through, so a name joined to the games directory can only mean an
// entry directly in it. The bar on a leading hyphen keeps names apart from options.
bool gameName(const std::string& name) {
    if (name.empty() || name.size() > 32 || name[0] == '-') return false;
    for (const char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) {
            return false;
        }
    }
    return true;
}

// Walks from the directory up to the root, cutting one component at a time: /usr/local/bin,
// /usr/local, /usr, then the empty string, which stands for /. The path must be absolute. It stops
// at the first failure with why naming that directory; lstat makes a symbolic link on the way
// count as no directory.
bool rootsOwn(const std::string& directory, bool stickyAbove, std::string& why) {
    std::string path = directory;
    bool last = true;
    for (;;) {
        struct stat st {};
        if (::lstat(path.empty() ? "/" : path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            why = (path.empty() ? "/" : path) + " is not a directory";
            return false;
        }
        const bool othersWrite = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
        const bool sticky = (st.st_mode & S_ISVTX) != 0;
        // Write permission for group or others is forgiven only with the sticky bit, with
        // stickyAbove, and above the starting directory. An owner other than root is never
        // forgiven.
        if (st.st_uid != 0 || (othersWrite && !(sticky && stickyAbove && !last))) {
            why = (path.empty() ? "/" : path) + " may be changed by others than root";
            return false;
        }
        if (path.empty() || path == "/") return true;
        path.resize(path.rfind('/'));
        last = false;
    }
}

// Options may stand anywhere, but the first word that fits a game's name is the game, and a house
// digit counts only after it. So "3 2" means house 2 of the game called 3, and a second house or a
// second name is an error.
std::optional<HostRequest> parseHostRequest(int argc, const char* const* argv, std::string& error) {
    HostRequest r;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--whose-turn") {
            r.whoseTurn = true;
        } else if (a == "--quiet" || a == "--wide" || a == "--narrow" || a == "--resume" ||
                   a == "--fresh" || a == "--wait") {
            r.display.push_back(a);
        } else if (r.game.empty() && gameName(a)) {
            r.game = a;
        } else if (!r.game.empty() && !r.house && a.size() == 1 && a[0] >= '1' && a[0] <= '6') {
            r.house = a[0] - '0';
        } else {
            error = "\"" + a + "\" is no game of this host, house or option";
            return std::nullopt;
        }
    }
    if (r.game.empty()) {
        error = "which game? Name it";
        return std::nullopt;
    }
    if (r.whoseTurn && (r.house || !r.display.empty())) {
        error = "--whose-turn takes the game alone";
        return std::nullopt;
    }
    return r;
}

int runSharedHost(int argc, char** argv) {
    cleanProcess();
    // Kept only when they are plain words; everything else of the caller's goes.
    const char* kept[] = {"TERM", "LANG", "LC_ALL", "LC_CTYPE"};
    // putenv keeps the pointer and does not copy, so these strings must stay alive and unchanged
    // until execve. They are filled before clearenv, while getenv's values can still be read.
    std::string settings[4];
    int keptCount = 0;
    for (const char* name : kept) {
        const char* value = std::getenv(name);
        if (plainWord(value)) settings[keptCount++] = std::string(name) + "=" + value;
    }
    ::clearenv();
    ::setenv("PATH", "/usr/bin:/bin", 1);
    for (int i = 0; i < keptCount; ++i) ::putenv(settings[i].data());

    std::string error;
    const std::optional<HostRequest> request = parseHostRequest(argc, argv, error);
    if (!request) {
        std::fprintf(stderr, "seneschal-host: %s\n%s", error.c_str(), kHostUsage);
        return kExitUsage;
    }
    // The programs and the games where the installation put them, in
    // directories only root may change: a link of this program made in a
    // directory of the caller's leads nowhere.
    const std::string bin = ownDirectory();
    if (bin.empty() || !rootsOwn(bin, true, error)) {
        return refuse("this program is not installed where only root may change it: " + error);
    }
    std::string games = bin + kGamesFromBin;
    char real[PATH_MAX];
    if (::realpath(games.c_str(), real) == nullptr) {
        return refuse("the games directory " + games + " cannot be found: " + std::strerror(errno));
    }
    // realpath has taken out the ".." and any links, so the walk in rootsOwn meets the actual
    // directories.
    games = real;
    if (!rootsOwn(games, true, error)) return refuse("the games directory: " + error);
    const std::string directory = games + "/" + request->game;
    const std::string state = directory + "/game.state";
    struct stat st {};
    // lstat does not follow links, so a link in the games directory is not accepted as a game.
    if (::lstat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return refuse("there is no game " + request->game + " on this host");
    }
    GameAdmin admin;
    if (!readGameAdmin(state, admin, error)) return refuse(error);
    // Only root binds players to houses, in a file of root's alone.
    struct stat adminFile {};
    // Checked apart from reading: the file must be present and belong to root before its names
    // decide who plays which house.
    if (!admin.present || ::lstat(adminPathFor(state).c_str(), &adminFile) != 0 ||
        adminFile.st_uid != 0) {
        return refuse("the game " + request->game + " has no players' file of root's (" +
                      adminPathFor(state) + ")");
    }
    // The real user id is the caller's own; setgid changes the effective group only. The name is
    // copied at once, since getpwuid's result may be overwritten by a later call.
    const passwd* who = ::getpwuid(::getuid());
    if (who == nullptr) return refuse("you have no user name on this host");
    const std::string user = who->pw_name;
    const std::string seneschal = bin + "/seneschal";
    if (::chdir(directory.c_str()) != 0) return refuse(directory + ": " + std::strerror(errno));

    std::vector<std::string> args{"seneschal"};
    if (request->whoseTurn) {
        args.insert(args.end(), {"--whose-turn", state});
    } else {
        // The house is always passed on by number, even when the caller named none, so the started
        // program gets the one found here.
        const int house = callersHouse(admin, user, request->house, error);
        if (house == 0) return refuse(error);
        args.insert(args.end(), request->display.begin(), request->display.end());
        args.insert(args.end(), {"--house", std::to_string(house), state});
    }
    // These pointers lead into the strings of args, so args must not change from here until
    // execve.
    std::vector<char*> argvOut;
    for (std::string& a : args) argvOut.push_back(a.data());
    argvOut.push_back(nullptr);
    std::fflush(nullptr);
    ::execve(seneschal.c_str(), argvOut.data(), environ);
    // Reached only when execve failed, since on success it does not return.
    return refuse("cannot start " + seneschal + ": " + std::strerror(errno));
}

}  // namespace seneschal
