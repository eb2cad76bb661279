#include "platform/Clock.h"

#include <ctime>

namespace seneschal {

int SystemClock::secondsOfMinute() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_sec % 60;  // a leap second counts as 0
}

}  // namespace seneschal
