// The heap of the allocation tests: malloc, calloc, realloc, the aligned
// forms (posix_memalign, aligned_alloc, memalign, valloc) and every operator
// new are replaced, so that what is allocated while counting is on can be
// counted. Sanitized builds keep their own allocator and count nothing.
#pragma once

#include <atomic>

#if !defined(__SANITIZE_ADDRESS__)
#define SENESCHAL_COUNTS_ALLOCATIONS 1
#endif

namespace seneschal::test {

extern std::atomic<bool> countingAllocations;
extern std::atomic<long> allocationsCounted;

// From now on, each allocation counted also writes where it was made (a
// stack trace) to fd; -1 for none.
void traceAllocationsTo(int fd);

}  // namespace seneschal::test
