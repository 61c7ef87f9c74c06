// Heap accounting for tests: the test binary that links HeapLimit.cpp
// replaces the global operator new and delete. While a HeapLimit lives,
// the bytes the heap holds beyond what it held when the limit began are
// counted, and an allocation that would pass the limit throws
// std::bad_alloc, as a process under a memory limit would see it.
#pragma once

#include <cstddef>

class HeapLimit {
public:
    explicit HeapLimit(std::size_t growthBytes);
    ~HeapLimit();
    HeapLimit(const HeapLimit&) = delete;
    HeapLimit& operator=(const HeapLimit&) = delete;
    // The largest growth seen so far.
    std::size_t Peak() const;
};
