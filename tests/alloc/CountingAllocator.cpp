/*
 * Puts counting replacements in front of glibc's heap: a request passes through note(), which
 * raises the shared counter if counting is on, and then goes to glibc's own entry point. The count
 * is taken before the memory is fetched, so a request that glibc then fails is still counted.
 * Releases are passed on uncounted. Tracing is optional and sits inside note(), so it covers just
 * the requests that were counted.
 */
#include "CountingAllocator.h"

#include <execinfo.h>
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <new>

// glibc's allocator under its internal names. The replacements must call these, since calling
// malloc from here would come back into the replacement.
extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void* __libc_memalign(size_t, size_t);
extern "C" void __libc_free(void*);

namespace seneschal::test {

std::atomic<bool> countingAllocations{false};
std::atomic<long> allocationsCounted{0};

namespace {

std::atomic<int> traceFd{-1};
// Guards against recursion: if taking a trace allocates, the nested note() still counts but
// returns before tracing again.
thread_local bool tracing = false;

[[maybe_unused]] void note() {
    if (!countingAllocations.load(std::memory_order_relaxed)) return;
    allocationsCounted.fetch_add(1, std::memory_order_relaxed);
    const int fd = traceFd.load(std::memory_order_relaxed);
    if (fd < 0 || tracing) return;
    tracing = true;
    void* frames[32];
    const int n = ::backtrace(frames, 32);
    ::backtrace_symbols_fd(frames, n, fd);
    (void)!::write(fd, "--\n", 3);
    tracing = false;
}

// n & (n - 1) clears the lowest set bit: 16 & 15 is 0, while 24 & 23 leaves 16. Zero is ruled out
// separately.
[[maybe_unused]] bool powerOfTwo(size_t n) {
    return n != 0 && (n & (n - 1)) == 0;
}

}  // namespace

void traceAllocationsTo(int fd) {
    // The first stack trace loads what it needs from the heap: done now.
    void* frames[4];
    (void)::backtrace(frames, 4);
    traceFd = fd;
}

}  // namespace seneschal::test

#ifdef SENESCHAL_COUNTS_ALLOCATIONS
using seneschal::test::note;

namespace {

// Raises small alignments to pointer size, and a size of 0 to 1 so that the caller gets a real
// block.
void* aligned(size_t alignment, size_t n) {
    return __libc_memalign(alignment < sizeof(void*) ? sizeof(void*) : alignment, n == 0 ? 1 : n);
}

}  // namespace

extern "C" void* malloc(size_t n) {
    note();
    return __libc_malloc(n);
}
extern "C" void* calloc(size_t n, size_t m) {
    note();
    return __libc_calloc(n, m);
}
extern "C" void* realloc(void* p, size_t n) {
    note();
    return __libc_realloc(p, n);
}
// Fits blocks from every replacement here, the aligned ones included, because they all come from
// glibc's heap.
extern "C" void free(void* p) {
    __libc_free(p);
}
// A refused alignment returns before note() and is not counted. With 8-byte pointers, 4 fails as
// too small and 24 as no power of two. On either error *out is left alone.
extern "C" int posix_memalign(void** out, size_t alignment, size_t n) {
    if (!seneschal::test::powerOfTwo(alignment) || alignment % sizeof(void*) != 0) return EINVAL;
    note();
    void* p = aligned(alignment, n);
    if (p == nullptr) return ENOMEM;
    *out = p;
    return 0;
}
extern "C" void* aligned_alloc(size_t alignment, size_t n) {
    note();
    return aligned(alignment, n);
}
extern "C" void* memalign(size_t alignment, size_t n) {
    note();
    return aligned(alignment, n);
}
extern "C" void* valloc(size_t n) {
    note();
    return aligned(static_cast<size_t>(::sysconf(_SC_PAGESIZE)), n);
}
// Rounds up to whole pages: with pages of 4096, 1 gives 4096 and 4097 gives 8192.
extern "C" void* pvalloc(size_t n) {
    note();
    const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    return aligned(page, (n + page - 1) / page * page);
}

// Goes to glibc directly, not through malloc above, so one new counts once; the array forms
// forward here for the same reason.
void* operator new(size_t n) {
    note();
    if (void* p = __libc_malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc{};
}
void* operator new[](size_t n) {
    return operator new(n);
}
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    note();
    return __libc_malloc(n == 0 ? 1 : n);
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
    return operator new(n, std::nothrow);
}
void* operator new(size_t n, std::align_val_t a) {
    note();
    if (void* p = aligned(static_cast<size_t>(a), n)) return p;
    throw std::bad_alloc{};
}
void* operator new[](size_t n, std::align_val_t a) {
    return operator new(n, a);
}
void* operator new(size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    note();
    return aligned(static_cast<size_t>(a), n);
}
void* operator new[](size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return operator new(n, a, std::nothrow);
}
void operator delete(void* p) noexcept {
    __libc_free(p);
}
void operator delete[](void* p) noexcept {
    __libc_free(p);
}
void operator delete(void* p, size_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, size_t) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    __libc_free(p);
}
#endif
