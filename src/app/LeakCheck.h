// Included once by each program's main file. In a build with the leak
// checker, a process whose group or user ids differ (a player's game started
// by the setgid seneschal-host) cannot be looked into by the checker, which
// then fails at exit however clean the program: the check is left out for it.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sys/prctl.h>

extern "C" int __lsan_is_turned_off() {
    return ::prctl(PR_GET_DUMPABLE) == 0 ? 1 : 0;
}
#endif
