#include "Audio/DSP/Support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> allocations{0};
thread_local long long threadAllocations = 0;

void *Allocate(std::size_t size) {
    ++allocations;
    ++threadAllocations;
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
