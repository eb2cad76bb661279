// A built program started with a pipe to its standard input, for tests that
// type into it and then stop it on purpose (a crash, a hang-up).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace seneschal::test {

class RunningProgram {
  public:
    RunningProgram(const std::string& program, const std::vector<std::string>& args);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    void type(const std::string& keys);
    // Sends the signal and waits; the exit status, 128 + the signal when it killed it.
    int stop(int signal);

  private:
    pid_t pid_ = -1;
    int input_ = -1;
};

}  // namespace seneschal::test
