#include "app/Notify.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "app/GameAdmin.h"

namespace seneschal {

namespace {

// In the child, between fork and exec: only calls that are safe there.
[[noreturn]] void runCommand(const char* path, char* const argv[]) {
    // The game's group, if the program has one, stays with the game.
    const gid_t gid = ::getgid();
    const uid_t uid = ::getuid();
    if (::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0) ::_exit(127);
    ::setsid();  // no signal of the player's terminal reaches it
    const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nothing < 0) ::_exit(127);
    for (int fd = 0; fd <= 2; ++fd) ::dup2(nothing, fd);
    ::close_range(3, ~0U, 0);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    for (int s = 1; s < NSIG; ++s) ::sigaction(s, &plain, nullptr);
    ::umask(022);
    char path_[] = "PATH=/usr/bin:/bin";
    char* const environment[] = {path_, nullptr};
    ::execve(path, argv, environment);
    ::_exit(127);
}

}  // namespace

bool notifyTurn(const std::string& gameState, int house, std::string& error) {
    GameAdmin admin;
    if (!readGameAdmin(gameState, admin, error)) return false;
    if (admin.notify.empty()) return true;
    struct stat st {};
    if (::stat(admin.notify.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "the notify command " + admin.notify + " is not a program";
        return false;
    }
    const std::string houseWord = std::to_string(house);
    // Made before the fork: the child allocates nothing.
    char* const argv[] = {const_cast<char*>(admin.notify.c_str()),
                          const_cast<char*>(houseWord.c_str()),
                          const_cast<char*>(gameState.c_str()), nullptr};
    const pid_t child = ::fork();
    if (child < 0) {
        error = std::string("the notify command could not be started: ") + std::strerror(errno);
        return false;
    }
    if (child == 0) {
        // Once more, so that the command is nobody's child here and the game
        // neither waits for it nor leaves it a zombie.
        const pid_t grandchild = ::fork();
        if (grandchild == 0) runCommand(admin.notify.c_str(), argv);
        ::_exit(grandchild < 0 ? 127 : 0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "the notify command " + admin.notify + " could not be started";
        return false;
    }
    return true;
}

}  // namespace seneschal
