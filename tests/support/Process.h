// Running a program from a test, the one way the tests do it: without a shell
// (unless the test asks for one), its standard input from a string or a pipe
// the test types into, its output collected, and, where a test needs it, in
// another directory, as another user or under a file size limit, on a
// terminal of its own or writing into a pipe that nobody reads.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace seneschal::test {

// How the program runs.
struct RunOptions {
    std::string input;                // standard input's bytes (none: empty)
    std::vector<std::string> env;     // NAME=value, set over the test's own environment
    std::string directory;            // where it runs (empty: where the test runs)
    std::optional<uid_t> user;        // run as this user, with its group (the test as root)
    std::optional<long> fileSizeMax;  // the largest file it may write, in bytes
    bool mergeOutput = false;         // standard error into standard output
    // Standard output a pipe whose reader has gone, as `program | true` leaves it.
    bool closedOutput = false;
    // On a pseudo-terminal of its own (80 x 30), as its controlling terminal and
    // its standard input, output and error; what it writes there is its output.
    bool terminal = false;
};

struct ProgramRun {
    int status = -1;  // the exit status; 128 + the signal for a program killed by one
    std::string out;
    std::string err;
};

// Runs program with args and waits for it.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const RunOptions& options = {});

// Runs a shell command line, standard error with standard output.
ProgramRun runShell(const std::string& command);

// A program started with a pipe to its standard input, for tests that type
// into it and then stop it on purpose (a crash, a hang-up).
class RunningProgram {
  public:
    RunningProgram(const std::string& program, const std::vector<std::string>& args,
                   const RunOptions& options = {});
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // Types keys into its standard input: the pipe, or its terminal.
    void type(const std::string& keys);
    // Whether it has ended, without waiting; its exit status then in status.
    bool ended(int& status);
    // Closes its standard input and waits: the exit status.
    int finish();
    // Sends the signal and waits; the exit status, 128 + the signal when it killed it.
    int stop(int signal);
    // Its process id, while it runs.
    [[nodiscard]] pid_t pid() const { return pid_; }
    // What it wrote so far, once it has ended.
    [[nodiscard]] std::string out() const;
    [[nodiscard]] std::string err() const;

  private:
    int wait();

    pid_t pid_ = -1;
    int endStatus_ = -1;
    int input_ = -1;
    std::thread terminalReader_;  // copies a terminal's output to the output file
    std::string outPath_;
    std::string errPath_;
    std::string directory_;  // of the output files
};

}  // namespace seneschal::test
