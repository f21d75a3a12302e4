#pragma once
// Counts the heap allocations of a benchmark program, so a walk can show that it
// allocates nothing per stitch. Include it in one source of a program only: it
// replaces the global allocation functions.
#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long> gAllocations {0};

void* operator new(std::size_t n)
{
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// GCC cannot see that the replaced new above is malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
