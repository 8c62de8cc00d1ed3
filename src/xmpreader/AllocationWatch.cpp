/*
 * Replaces the process's malloc, calloc and realloc with wrappers around the C library's own entry
 * points. Each null result for a nonzero size sets a flag that is never cleared, and failed()
 * reads that flag.
 */
#include "xmpreader/AllocationWatch.h"

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
}

namespace {

std::atomic<bool> g_failed{false};

// A zero-size request may return null without having failed, so it is not counted.
void* noted(void* result, std::size_t size) {
    if (!result && size != 0)
        g_failed.store(true, std::memory_order_relaxed);
    return result;
}

} // namespace

bool AllocationWatch::failed() {
    return g_failed.load(std::memory_order_relaxed);
}

extern "C" {

void* malloc(std::size_t size) {
    return noted(__libc_malloc(size), size);
}

void* calloc(std::size_t count, std::size_t size) {
    return noted(__libc_calloc(count, size), count * size);
}

void* realloc(void* pointer, std::size_t size) {
    return noted(__libc_realloc(pointer, size), size);
}

} // extern "C"
