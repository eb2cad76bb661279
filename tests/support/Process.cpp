#include "support/Process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace seneschal::test {

namespace {

std::vector<char*> argvOf(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

int statusOf(int raw) {
    if (WIFEXITED(raw)) return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
    return -1;
}

int waitFor(pid_t pid) {
    int raw = 0;
    while (::waitpid(pid, &raw, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return statusOf(raw);
}

// Starts the program with its standard input and error on the given pipes' ends.
pid_t spawn(const std::string& program, const std::vector<std::string>& args, int in, int err) {
    std::vector<char*> argv = argvOf(program, args);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in, STDIN_FILENO);
        if (err >= 0) ::dup2(err, STDERR_FILENO);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    return pid;
}

}  // namespace

int runProgram(const std::string& program, const std::vector<std::string>& args,
               const std::string& input, std::string* errors) {
    int in[2];
    int err[2];
    if (::pipe(in) != 0 || ::pipe(err) != 0) throw std::runtime_error("pipe");
    const pid_t pid = spawn(program, args, in[0], err[1]);
    ::close(in[0]);
    ::close(err[1]);
    std::signal(SIGPIPE, SIG_IGN);
    size_t done = 0;
    while (done < input.size()) {
        const ssize_t n = ::write(in[1], input.data() + done, input.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(in[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    ::close(err[0]);
    if (errors != nullptr) *errors = text;
    return waitFor(pid);
}

RunningProgram::RunningProgram(const std::string& program, const std::vector<std::string>& args) {
    int in[2];
    if (::pipe(in) != 0) throw std::runtime_error("pipe");
    const int devNull = ::open("/dev/null", O_WRONLY);
    pid_ = spawn(program, args, in[0], devNull);
    ::close(devNull);
    ::close(in[0]);
    input_ = in[1];
    std::signal(SIGPIPE, SIG_IGN);
}

RunningProgram::~RunningProgram() {
    if (input_ >= 0) ::close(input_);
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        waitFor(pid_);
    }
}

void RunningProgram::type(const std::string& keys) {
    if (::write(input_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
        throw std::runtime_error("typing into the program failed");
    }
}

int RunningProgram::stop(int signal) {
    ::kill(pid_, signal);
    const int status = waitFor(pid_);
    pid_ = -1;
    return status;
}

TempDir::TempDir() {
    char pattern[] = "/tmp/seneschal-test-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (made == nullptr) throw std::runtime_error("mkdtemp");
    path_ = made;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace seneschal::test
