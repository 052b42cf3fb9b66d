#pragma once
// Counts the heap allocations of the DSP test program (global operator new replaced), so a test
// can show that a block path allocates nothing.

#include <cstddef>

namespace DSPTest {

long long GetAllocationsCount();
// The allocations of the calling thread alone.
long long GetThreadAllocationsCount();
// The bytes the calling thread has asked for, all its allocations together.
long long GetThreadAllocatedBytes();
// The largest single allocation of the calling thread since it last called this, in bytes.
std::size_t TakeThreadLargestAllocation();

// Allocations made since the scope opened.
class CAllocationScope {
public:
    CAllocationScope() : m_start(GetAllocationsCount()) {}
    std::size_t GetCount() const { return static_cast<std::size_t>(GetAllocationsCount() - m_start); }

private:
    long long m_start;
};

// Allocations the calling thread made since the scope opened, whatever other threads do.
class CThreadAllocationScope {
public:
    CThreadAllocationScope() : m_start(GetThreadAllocationsCount()) {}
    std::size_t GetCount() const { return static_cast<std::size_t>(GetThreadAllocationsCount() - m_start); }

private:
    long long m_start;
};

} // namespace DSPTest
