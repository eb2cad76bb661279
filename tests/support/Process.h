// Running the built programs from a test: arguments, standard input, exit status.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace seneschal::test {

// Runs program with args (no shell) and the given standard input; returns the
// exit status, or 128 + signal when it was killed. Its standard error goes to
// *errors when given.
int runProgram(const std::string& program, const std::vector<std::string>& args,
               const std::string& input = {}, std::string* errors = nullptr);

// A program started with a pipe to its standard input, for tests that type into
// it and stop it on purpose.
class RunningProgram {
public:
    RunningProgram(const std::string& program, const std::vector<std::string>& args);
    ~RunningProgram();
    void type(const std::string& keys);
    // Sends the signal and waits; returns the exit status as runProgram does.
    int stop(int signal);

private:
    pid_t pid_ = -1;
    int input_ = -1;
};

// A fresh temporary directory, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

}  // namespace seneschal::test
