/*
 * Runs a program as a child process and collects its output through files in a private temporary
 * directory. The RunningProgram constructor prepares arguments and environment, then forks; the
 * child redirects its streams, applies the options and calls execve, while the parent keeps the
 * write end of the input pipe. finish or stop then reaps the child, and out and err read the
 * files, which the destructor removes. runProgram and runShell wrap that sequence in one call.
 */
#include "support/Process.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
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

// Turns the wait status into one number: the exit code, or 128 plus the signal, so SIGKILL (9)
// gives 137. Returns -1 when waitpid fails.
int waitFor(pid_t pid) {
    int raw = 0;
    while (::waitpid(pid, &raw, 0) < 0) {
        // A signal handled by the test can interrupt the wait, which is then simply repeated.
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
    std::vector<char*> argv;
    std::vector<std::string> envStrings;
    std::vector<char*> envp;
    std::string inputPath;  // standard input from this file; empty: from the pipe
    std::optional<gid_t> group;
};

Launch prepare(const std::string& program, const std::vector<std::string>& args,
               const RunOptions& options) {
    Launch launch;
    // argv points into the caller's strings, so program and args must stay alive until the fork.
    launch.argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) launch.argv.push_back(const_cast<char*>(a.c_str()));
    launch.argv.push_back(nullptr);
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string setting = *e;
        // The name keeps its "=", so PATH= is not taken for a setting such as PATHEXT=.
        const std::string name = setting.substr(0, setting.find('=') + 1);
        bool replaced = false;
        for (const std::string& mine : options.env) replaced = replaced || mine.starts_with(name);
        if (!replaced) launch.envStrings.push_back(setting);
    }
    for (const std::string& mine : options.env) launch.envStrings.push_back(mine);
    // Pointers are taken once envStrings is complete, as a later push_back could move the strings.
    for (std::string& e : launch.envStrings) launch.envp.push_back(e.data());
    launch.envp.push_back(nullptr);
    if (options.user) {
        const passwd* who = ::getpwuid(*options.user);
        // A user without a passwd entry gets the group with the same number as the user id.
        launch.group = who != nullptr ? who->pw_gid : static_cast<gid_t>(*options.user);
    }
    return launch;
}

[[noreturn]] void becomeProgram(const std::string& program, Launch& launch,
                                const RunOptions& options, int pipeInput,
                                const std::string& outPath, const std::string& errPath) {
    // The files are opened before the changes of directory and user below: mkdtemp makes a
    // directory that only its owner may enter, and a relative path would otherwise resolve
    // elsewhere.
    const int input =
        launch.inputPath.empty() ? pipeInput : ::open(launch.inputPath.c_str(), O_RDONLY);
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    // Sharing one descriptor shares the file offset, so merged output keeps its order instead of
    // overwriting itself.
    const int err =
        options.mergeOutput ? out : ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    // A failed setup step exits with 127, the same status as a failed execve. _exit skips the exit
    // handlers and stream buffers copied from the test.
    if (input < 0 || out < 0 || err < 0) ::_exit(127);
    ::dup2(input, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    if (!options.directory.empty() && ::chdir(options.directory.c_str()) != 0) ::_exit(127);
    if (options.fileSizeMax) {
        const auto max = static_cast<rlim_t>(*options.fileSizeMax);
        const rlimit limit{max, max};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(127);
    }
    if (options.user) {
        // Groups go first and the user last, because after setuid the process has lost the right
        // to change its groups.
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
    RunningProgram running(program, args, options);
    ProgramRun run;
    // finish closes the pipe, so a program reading it sees end of input. The output is copied
    // below before running is destroyed and its files go.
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
    std::string pattern = temporaryDirectory() + "/seneschal-run-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern then holds the real path.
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
    // Writing to a program that has ended then fails with an error that type can report, instead
    // of killing the test.
    std::signal(SIGPIPE, SIG_IGN);
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(in[1]);
        // Does not return, so what follows runs in the parent only.
        becomeProgram(program, launch, options, in[0], outPath_, errPath_);
    }
    ::close(in[0]);
    input_ = in[1];
    if (pid_ < 0) throw std::runtime_error("fork");
}

RunningProgram::~RunningProgram() {
    if (input_ >= 0) ::close(input_);
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        // Reaps the killed child so that no zombie is left, and its files are removed after it has
        // ended.
        waitFor(pid_);
    }
    for (const char* name : {"/out", "/err", "/in"}) ::unlink((directory_ + name).c_str());
    ::rmdir(directory_.c_str());
}

void RunningProgram::type(const std::string& keys) {
    // A partial write counts as a failure too.
    if (::write(input_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
        throw std::runtime_error("typing into the program failed");
    }
}

int RunningProgram::wait() {
    const int status = waitFor(pid_);
    // Marks the child as reaped, so the destructor does not signal a process id that may be in use
    // again.
    pid_ = -1;
    return status;
}

int RunningProgram::finish() {
    if (input_ >= 0) ::close(input_);
    // Keeps the destructor from closing the descriptor a second time.
    input_ = -1;
    return wait();
}

int RunningProgram::stop(int signal) {
    ::kill(pid_, signal);
    // The input pipe is still open here, so the program meets the signal without first seeing end
    // of input.
    return wait();
}

std::string RunningProgram::out() const {
    return textOf(outPath_);
}

std::string RunningProgram::err() const {
    return textOf(errPath_);
}

}  // namespace seneschal::test
