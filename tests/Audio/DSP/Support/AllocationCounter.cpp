#include "Audio/DSP/Support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> allocations{0};
thread_local long long threadAllocations = 0;
thread_local std::size_t threadLargestAllocation = 0;

void *Allocate(std::size_t size) {
    ++allocations;
    ++threadAllocations;
    if (size > threadLargestAllocation)
        threadLargestAllocation = size;
    if (void *memory = std::malloc(size != 0 ? size : 1))
        return memory;
    throw std::bad_alloc();
}

} // namespace

namespace DSPTest {

long long GetAllocationsCount() {
    return allocations.load();
}

long long GetThreadAllocationsCount() {
    return threadAllocations;
}

std::size_t TakeThreadLargestAllocation() {
    const std::size_t largest = threadLargestAllocation;
    threadLargestAllocation = 0;
    return largest;
}

} // namespace DSPTest

void *operator new(std::size_t size) {
    return Allocate(size);
}
void *operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void *memory) noexcept {
    std::free(memory);
}
void operator delete[](void *memory) noexcept {
    std::free(memory);
}
void operator delete(void *memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void *memory, std::size_t) noexcept {
    std::free(memory);
}
