// The locale of a terminal that shows UTF-8, as the benchmarks' terminals are
// (LANG=C.UTF-8) and as the game takes it from the environment: without it
// the screen finds no character beyond ASCII one column wide and draws the
// plain ones instead, which are fewer bytes than the game really sends.
#pragma once

#include <clocale>
#include <string>

namespace seneschal::bench {

class Utf8Locale {
  public:
    Utf8Locale() : before_(std::setlocale(LC_CTYPE, nullptr)) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    ~Utf8Locale() { std::setlocale(LC_CTYPE, before_.c_str()); }
    Utf8Locale(const Utf8Locale&) = delete;
    Utf8Locale& operator=(const Utf8Locale&) = delete;

  private:
    std::string before_;
};

}  // namespace seneschal::bench
