// A program on a pseudo-terminal of its own (80 x 30): keys typed into it,
// what it writes read back with the time of its last byte, and the processor
// time it has used so far.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace seneschal::bench {

using Clock = std::chrono::steady_clock;

class PtyProgram {
  public:
    static constexpr int kRows = 30;
    static constexpr int kCols = 80;

    // Starts argv[0] with exactly the environment env, in directory.
    PtyProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env,
               const std::string& directory);
    // Runs body in the child instead of a program (the child's standard
    // streams are the terminal).
    explicit PtyProgram(const std::function<void()>& body);
    ~PtyProgram();
    PtyProgram(const PtyProgram&) = delete;
    PtyProgram& operator=(const PtyProgram&) = delete;

    [[nodiscard]] bool started() const { return pid_ > 0 && master_ >= 0; }
    [[nodiscard]] pid_t pid() const { return pid_; }
    bool type(std::string_view keys) const;

    // Reads until one of the texts has been written (within limitMs) and the
    // output has then settled; which text, or -1.
    int waitFor(std::initializer_list<std::string_view> texts, int limitMs = 5000);
    // Reads until the output has been quiet for quietMs, after a first byte
    // that may take up to firstMs; false when nothing came.
    bool settle(int quietMs, int firstMs = 1000);
    [[nodiscard]] Clock::time_point lastByte() const { return lastByte_; }
    [[nodiscard]] size_t bytesRead() const { return bytes_; }

    // Processor time used by every thread of the program so far.
    [[nodiscard]] std::chrono::nanoseconds processorTime() const;

    // Ends the program with signal and waits for it; its exit status.
    int stop(int signal);

  private:
    bool readOnce(std::string* seen);

    pid_t pid_ = -1;
    int master_ = -1;
    size_t bytes_ = 0;
    Clock::time_point lastByte_{};
};

}  // namespace seneschal::bench
