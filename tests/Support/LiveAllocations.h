#pragma once
// Counts the blocks of the test program's own operator new that are not yet deleted (the global
// operator new and delete replaced): the program's code and the framework linked into it, not a
// plug-in module's, which has its own, nor the system's. A test that repeats something checks that
// what stays allocated does not grow with the repeats.

#include <cstddef>

namespace WexelTest {

struct CLiveAllocations {
    long long blocks;
    long long bytes;
};

CLiveAllocations GetLiveAllocations();

} // namespace WexelTest
