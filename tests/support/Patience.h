// How long a test waits for what a program does in its own time: a window, a
// screen, a file. The suite runs on loaded machines of two cores, where a
// program can take many times longer than alone; a wait ends as soon as what
// it waits for is there, so a long limit costs nothing but in a failure.
#pragma once

#include <chrono>
#include <thread>

namespace seneschal::test {

inline constexpr std::chrono::seconds kPatience{90};

// Polls done every step until it holds or patience runs out: whether it held.
template <class Done>
bool eventually(Done&& done, std::chrono::milliseconds step = std::chrono::milliseconds(20)) {
    const auto give = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > give) return false;
        std::this_thread::sleep_for(step);
    }
    return true;
}

}  // namespace seneschal::test
