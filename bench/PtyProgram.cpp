/*
 * Forks a child onto a pseudo-terminal and drives it from the master side. Output is read through
 * one function, which also keeps the byte count and the time of the last read; the waiting methods
 * poll around it and decide when the output has ended. Ending the child relies on the same
 * reading, so the master stays open until the child is reaped. After that the pid is -1, and a
 * second stop does nothing.
 */
#include "PtyProgram.h"

#include <dirent.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>

namespace seneschal::bench {

namespace {

winsize terminalSize() {
    winsize size{};
    size.ws_row = PtyProgram::kRows;
    size.ws_col = PtyProgram::kCols;
    return size;
}

// The pointers borrow the strings' storage, so texts must outlive the result; execve needs the
// closing null.
std::vector<char*> pointers(const std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (const std::string& t : texts) out.push_back(const_cast<char*>(t.c_str()));
    out.push_back(nullptr);
    return out;
}

}  // namespace

PtyProgram::PtyProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                       const std::string& directory) {
    const std::vector<char*> args = pointers(argv);
    const std::vector<char*> environment = pointers(env);
    winsize size = terminalSize();
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
        // A relative argv[0] is looked up from directory, as the change comes before execve. If
        // either fails, the child exits with 127.
        if (::chdir(directory.c_str()) != 0) ::_exit(127);
        ::execve(args[0], args.data(), environment.data());
        ::_exit(127);
    }
}

PtyProgram::PtyProgram(const std::function<void()>& body) {
    winsize size = terminalSize();
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
        body();
        ::_exit(0);
    }
}

PtyProgram::~PtyProgram() {
    if (pid_ > 0) stop(SIGKILL);
    if (master_ >= 0) ::close(master_);
}

// Returns waitpid's encoded status, to be read with WIFEXITED and WEXITSTATUS, or -1 when there is
// no child to stop.
int PtyProgram::stop(int signal) {
    if (pid_ <= 0) return -1;
    ::kill(pid_, signal);
    // What it writes on its way out is read, so that it never blocks on a full terminal.
    int status = 0;
    // A silent child with its terminal open gets about 500 x 10 ms = 5 s to obey before SIGKILL.
    for (int i = 0; i < 500; ++i) {
        settle(10, 10);
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return status;
        }
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
}

bool PtyProgram::type(std::string_view keys) const {
    return ::write(master_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
}

bool PtyProgram::readOnce(std::string* seen) {
    char buffer[16384];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    lastByte_ = Clock::now();
    bytes_ += static_cast<size_t>(n);
    if (seen != nullptr) seen->append(buffer, static_cast<size_t>(n));
    return true;
}

// Output is gathered across reads, so a text split between two is still found. When several are
// present, the earliest in the list wins.
int PtyProgram::waitFor(std::initializer_list<std::string_view> texts, int limitMs) {
    std::string seen;
    const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
    while (Clock::now() < end) {
        int i = 0;
        for (const std::string_view text : texts) {
            if (seen.find(text) != std::string::npos) {
                settle(50, 0);
                return i;
            }
            ++i;
        }
        pollfd fd{master_, POLLIN, 0};
        if (::poll(&fd, 1, 20) > 0 && !readOnce(&seen)) break;
    }
    return -1;
}

bool PtyProgram::settle(int quietMs, int firstMs) {
    bool heard = false;
    for (;;) {
        pollfd fd{master_, POLLIN, 0};
        // The first wait is the longer of the two limits: settle(50) allows 1000 ms for a first
        // byte, then 50 ms after each read, while settle(50, 0) waits 50 ms throughout.
        const int ready = ::poll(&fd, 1, heard ? quietMs : std::max(firstMs, quietMs));
        if (ready <= 0) return heard;
        if (!readOnce(nullptr)) return heard;
        heard = true;
    }
}

std::chrono::nanoseconds PtyProgram::processorTime() const {
    // The scheduler's own count, in nanoseconds, for each thread.
    long long total = 0;
    const std::string tasks = "/proc/" + std::to_string(pid_) + "/task";
    DIR* dir = ::opendir(tasks.c_str());
    if (dir == nullptr) return {};
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream in(tasks + "/" + entry->d_name + "/schedstat");
        long long ns = 0;
        // The first field is the time spent running; a thread that ends before its file is read
        // adds nothing.
        if (in >> ns) total += ns;
    }
    ::closedir(dir);
    return std::chrono::nanoseconds(total);
}

}  // namespace seneschal::bench
