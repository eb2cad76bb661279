#include "server/Children.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "frontend/served/ServedFrontEnd.h"

extern char** environ;

namespace seneschal {

namespace {

Child spawn(const std::string& program, const std::vector<std::string>& args, int socketFd,
            bool toLog) {
    Child child;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (toLog) posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    if (socketFd >= 0) posix_spawn_file_actions_adddup2(&actions, socketFd, kServedSocket);
    // Nothing else of the server's: Asio opens its sockets without
    // close-on-exec, and a turn holding the listening socket or other players'
    // connections would keep them open after the server closed them.
    posix_spawn_file_actions_addclosefrom_np(&actions, socketFd >= 0 ? kServedSocket + 1 : 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The server's signals stay its own: the child starts with the usual ones.
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attributes, &all);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    const int failed =
        ::posix_spawn(&child.pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) {
        child.pid = 0;
        child.error = "cannot start " + program + ": " + std::strerror(failed);
    }
    return child;
}

}  // namespace

Child startProgram(const std::string& program, const std::vector<std::string>& args, bool toLog) {
    return spawn(program, args, -1, toLog);
}

Child startTurn(const std::string& seneschal, const std::string& statePath, int house) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
        Child child;
        child.error = std::string("cannot make a socket: ") + std::strerror(errno);
        return child;
    }
    // The child's end must not already be descriptor 3: a dup2 onto itself
    // would keep it closed on exec.
    int theirs = ends[1];
    if (theirs == kServedSocket) {
        theirs = ::fcntl(ends[1], F_DUPFD_CLOEXEC, kServedSocket + 1);
        ::close(ends[1]);
    }
    Child child =
        spawn(seneschal, {"--served", "--house", std::to_string(house), statePath}, theirs, true);
    ::close(theirs);
    if (child.pid == 0) {
        ::close(ends[0]);
        return child;
    }
    child.socket = ends[0];
    return child;
}

int runProgram(const std::string& program, const std::vector<std::string>& args,
               std::string& error) {
    const Child child = startProgram(program, args);
    if (child.pid == 0) {
        error = child.error;
        return -1;
    }
    int status = 0;
    while (::waitpid(child.pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace seneschal
