/*
 * Starts a program in a child process, feeds its input and collects what it writes in files of a
 * temporary directory made for that one run. The constructor prepares arguments and environment,
 * forks, and the child turns itself into the program; the parent keeps the writing end of the
 * input. A positive pid_ means a child not yet reaped, and it becomes -1 once its status is taken,
 * so no later signal can hit a reused id. On a terminal, a thread copies the output to the file
 * and is joined only after the program is reaped. Output has to be read before the object goes,
 * since its destructor deletes the files.
 */
#include "support/Process.h"

#include <fcntl.h>
#include <grp.h>
#include <pty.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

extern char** environ;

#include "platform/FileIo.h"
#include "support/TempDir.h"

namespace seneschal::test {

namespace {

// A wait broken off by a signal is taken up again. Death by signal gives 128 plus its number, so
// SIGKILL (9) reads as 137; -1 means that no status could be had.
int waitFor(pid_t pid) {
    int raw = 0;
    while (::waitpid(pid, &raw, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(raw)) return WEXITSTATUS(raw);
    return WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : -1;
}

std::string textOf(const std::string& path) {
    const std::vector<uint8_t> bytes = readBytes(path);
    return {bytes.begin(), bytes.end()};
}

// Everything the child needs, made before the fork: after it, in a test
// process that may have threads, the child only makes system calls.
struct Launch {
    // Borrowed pointers into the caller's program and args, which must outlive the launch.
    std::vector<char*> argv;
    std::vector<std::string> envStrings;
    // Points into envStrings. Moving a Launch keeps these pointers good, but a copy's would still
    // refer to the strings of the original.
    std::vector<char*> envp;
    std::string inputPath;  // standard input from this file; empty: from the pipe
    std::optional<gid_t> group;
};

Launch prepare(const std::string& program, const std::vector<std::string>& args,
               const RunOptions& options) {
    Launch launch;
    launch.argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) launch.argv.push_back(const_cast<char*>(a.c_str()));
    launch.argv.push_back(nullptr);
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string setting = *e;
        // The '=' stays in the name so that only whole names match: a given TERM=x replaces TERM
        // but leaves TERMINFO alone.
        const std::string name = setting.substr(0, setting.find('=') + 1);
        bool replaced = false;
        for (const std::string& mine : options.env) replaced = replaced || mine.starts_with(name);
        if (!replaced) launch.envStrings.push_back(setting);
    }
    for (const std::string& mine : options.env) launch.envStrings.push_back(mine);
    // Pointers are taken only once the list is complete, as growing it would move the strings.
    for (std::string& e : launch.envStrings) launch.envp.push_back(e.data());
    launch.envp.push_back(nullptr);
    if (options.user) {
        // Looked up here because getpwuid is no plain system call. A user without an entry gets a
        // group of the same number.
        const passwd* who = ::getpwuid(*options.user);
        launch.group = who != nullptr ? who->pw_gid : static_cast<gid_t>(*options.user);
    }
    return launch;
}

// Standard output a pipe whose reading end is closed already: the first
// write raises SIGPIPE, or fails with EPIPE where that is ignored.
int pipeNobodyReads() {
    int ends[2];
    if (::pipe(ends) != 0) return -1;
    ::close(ends[0]);
    return ends[1];
}

// Runs in the child and never returns: a failed step exits with 127, the status a shell gives for
// a command it can't find. It leaves by _exit, so the test's exit handlers and buffered output are
// not run twice.
[[noreturn]] void becomeProgram(const std::string& program, Launch& launch,
                                const RunOptions& options, int pipeInput, int terminal,
                                const std::string& outPath, const std::string& errPath) {
    if (terminal >= 0) {
        // The terminal's session leader, as a login shell's child is.
        if (::setsid() < 0 || ::ioctl(terminal, TIOCSCTTY, 0) != 0) ::_exit(127);
    }
    const int input = terminal >= 0              ? terminal
                      : launch.inputPath.empty() ? pipeInput
                                                 : ::open(launch.inputPath.c_str(), O_RDONLY);
    const int out = terminal >= 0 ? terminal
                    : options.closedOutput
                        ? pipeNobodyReads()
                        : ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    // Merged output shares one descriptor and so one file position, which keeps both streams in
    // the order written; opening the file twice would let them overwrite each other.
    const int err = terminal >= 0 || options.mergeOutput
                        ? (terminal >= 0 ? terminal : out)
                        : ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (input < 0 || out < 0 || err < 0) ::_exit(127);
    ::dup2(input, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    // Comes after the output files are opened, so their paths are still taken from the test's
    // directory. A relative program path, though, is looked up from the new one.
    if (!options.directory.empty() && ::chdir(options.directory.c_str()) != 0) ::_exit(127);
    // The limit also covers the collected output, which the child writes to files itself unless it
    // is on a terminal.
    if (options.fileSizeMax) {
        const auto max = static_cast<rlim_t>(*options.fileSizeMax);
        const rlimit limit{max, max};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(127);
    }
    // Groups go first, because after setuid the process may no longer change them. The files are
    // open by now, so the new user needs no access to the private directory.
    if (options.user) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(*launch.group) != 0 ||
            ::setuid(*options.user) != 0)
            ::_exit(127);
    }
    ::execve(program.c_str(), launch.argv.data(), launch.envp.data());
    ::_exit(127);
}

}  // namespace

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const RunOptions& options) {
    // The output is copied while running still exists, for its destructor removes the files.
    RunningProgram running(program, args, options);
    ProgramRun run;
    run.status = running.finish();
    run.out = running.out();
    run.err = running.err();
    return run;
}

ProgramRun runShell(const std::string& command) {
    RunOptions options;
    options.mergeOutput = true;
    return runProgram("/bin/sh", {"-c", command}, options);
}

RunningProgram::RunningProgram(const std::string& program, const std::vector<std::string>& args,
                               const RunOptions& options) {
    // mkdtemp writes the chosen name over the X's, so the string must be its own and modifiable.
    std::string pattern = temporaryDirectory() + "/seneschal-run-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    directory_ = pattern;
    outPath_ = directory_ + "/out";
    errPath_ = directory_ + "/err";
    Launch launch = prepare(program, args, options);
    if (!options.input.empty()) {
        // From a file, so that no input is too long for a pipe the program may not read.
        launch.inputPath = directory_ + "/in";
        if (!writeText(launch.inputPath, options.input)) throw std::runtime_error("input");
    }
    int in[2];
    if (::pipe(in) != 0) throw std::runtime_error("pipe");
    int terminal = -1;
    int screen = -1;
    if (options.terminal) {
        winsize size{};
        size.ws_row = 30;
        size.ws_col = 80;
        if (::openpty(&screen, &terminal, nullptr, nullptr, &size) != 0) {
            throw std::runtime_error("openpty");
        }
    }
    // Typing into a program that has gone then fails with an error instead of killing the test.
    // The setting holds for the whole test process, and an ignored signal stays ignored through
    // fork and execve, so the program inherits it.
    std::signal(SIGPIPE, SIG_IGN);
    pid_ = ::fork();
    // The child gives up its copy of the writing end, or it would never see the end of its input
    // when the parent closes its own.
    if (pid_ == 0) {
        ::close(in[1]);
        if (screen >= 0) ::close(screen);
        becomeProgram(program, launch, options, in[0], terminal, outPath_, errPath_);
    }
    ::close(in[0]);
    input_ = in[1];
    // While the parent held this end open, the reader thread would never get its EIO and joining
    // it would hang.
    if (terminal >= 0) ::close(terminal);
    if (pid_ < 0) throw std::runtime_error("fork");
    if (screen >= 0) {
        // Keys typed go to the terminal, as a player's do.
        ::close(input_);
        // A duplicate, so that closing input_ leaves the reader's descriptor alone. It also means
        // that closing input_ does not hang up the terminal.
        input_ = ::dup(screen);
        // Read off as it comes, so that the program never waits on a full terminal.
        terminalReader_ = std::thread([screen, path = outPath_] {
            const FileHandle out(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666));
            char buffer[4096];
            for (;;) {
                const ssize_t n = ::read(screen, buffer, sizeof buffer);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;  // EIO: the terminal's last user has gone
                (void)writeAll(out.get(),
                               {reinterpret_cast<const uint8_t*>(buffer), static_cast<size_t>(n)});
            }
            ::close(screen);
        });
    }
}

RunningProgram::~RunningProgram() {
    if (input_ >= 0) ::close(input_);
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        // Reaped before the join below, because the reader stops only when nobody has the terminal
        // open any more.
        waitFor(pid_);
    }
    if (terminalReader_.joinable()) terminalReader_.join();
    // Not every run makes all three files; a missing one is passed over, and the directory must be
    // empty to be removed.
    for (const char* name : {"/out", "/err", "/in"}) ::unlink((directory_ + name).c_str());
    ::rmdir(directory_.c_str());
}

void RunningProgram::type(const std::string& keys) {
    // A partial write counts as a failure too, so a test never goes on with half its keys typed.
    if (::write(input_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
        throw std::runtime_error("typing into the program failed");
    }
}

bool RunningProgram::ended(int& status) {
    if (pid_ <= 0) return false;
    int raw = 0;
    if (::waitpid(pid_, &raw, WNOHANG) != pid_) return false;
    pid_ = -1;
    if (terminalReader_.joinable()) terminalReader_.join();
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    // Kept because a child can be reaped only once: a later finish() or stop() returns this value.
    endStatus_ = status;
    return true;
}

int RunningProgram::wait() {
    if (pid_ <= 0) return endStatus_;  // seen to end already
    const int status = waitFor(pid_);
    pid_ = -1;
    // Once the program has gone, its terminal has nothing more to give.
    if (terminalReader_.joinable()) terminalReader_.join();
    return status;
}

int RunningProgram::finish() {
    if (input_ >= 0) ::close(input_);
    // Marks it closed, so the destructor does not close a number that may since belong to another
    // file.
    input_ = -1;
    return wait();
}

int RunningProgram::stop(int signal) {
    // Never kill(-1): that would be every process the tests may signal.
    if (pid_ > 0) ::kill(pid_, signal);
    return wait();
}

std::string RunningProgram::out() const {
    return textOf(outPath_);
}

std::string RunningProgram::err() const {
    return textOf(errPath_);
}

}  // namespace seneschal::test
