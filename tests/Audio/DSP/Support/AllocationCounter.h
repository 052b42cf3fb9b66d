#pragma once
// Counts the heap allocations of the DSP test program (global operator new replaced), so a test
// can show that a block path allocates nothing.

namespace DSPTest {

long long GetAllocationsCount();

} // namespace DSPTest
