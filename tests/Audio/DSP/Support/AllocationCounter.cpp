/*
 * Replaces the global allocation operators with ones built on malloc and free that count what is
 * asked for. The new forms lead through the Allocate functions to CountAllocation, which updates a
 * process-wide total and three tallies of the calling thread, and the DSPTest getters read these.
 * Plain blocks go back through free and aligned ones through FreeAligned, so the two kinds must
 * not be mixed. Deletes change no count: the figures are requests made, not memory in use.
 */
#include "Audio/DSP/Support/AllocationCounter.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

// Every form of the global operator new and delete is replaced, so that memory never passes
// between ours and the runtime's (the library's temporary buffers take the nothrow form and give
// back through the sized one; AddressSanitizer calls such a pair a mismatch).
namespace {

// Atomic because allocations from different threads add to it. Its constant initialisation means
// it is ready even for allocations made while other globals are being constructed.
std::atomic<long long> allocations{0};
// Per-thread tallies need no synchronisation, and a test reading them is not disturbed by work on
// other threads.
thread_local long long threadAllocations = 0;
thread_local std::size_t threadLargestAllocation = 0;
thread_local long long threadAllocatedBytes = 0;

// Runs inside operator new, so it must not allocate through new itself, or it would call itself
// without end. It runs before malloc, so a request that then fails is counted too.
void CountAllocation(std::size_t size) {
    ++allocations;
    ++threadAllocations;
    threadAllocatedBytes += static_cast<long long>(size);
    if (size > threadLargestAllocation)
        threadLargestAllocation = size;
}

void *AllocateOrNull(std::size_t size) {
    CountAllocation(size);
    // malloc(0) may return null, which callers would take for a failure, while operator new has to
    // give a real address even for size 0.
    return std::malloc(size != 0 ? size : 1);
}

void *Allocate(std::size_t size) {
    if (void *memory = AllocateOrNull(size))
        return memory;
    throw std::bad_alloc();
}

// An aligned block lies inside a larger malloc'ed one, whose address is kept just before it.
void *AllocateAlignedOrNull(std::size_t size, std::align_val_t alignment) {
    CountAllocation(size);
    const std::size_t align = static_cast<std::size_t>(alignment);
    // Without this check the sum below could wrap around, and malloc would deliver a small block
    // for a huge request.
    if (size > SIZE_MAX - align - sizeof(void *))
        return nullptr;
    void *raw = std::malloc(size + align + sizeof(void *));
    if (!raw)
        return nullptr;
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(raw) + sizeof(void *);
    // Rounds up to a multiple of align, which must be a power of two for the mask to work. With
    // 8-byte pointers, align 64 and raw at 0x1008, start is 0x1010, and adding 63 and masking
    // gives 0x1040. Starting past one pointer's width leaves room for the raw address at 0x1038.
    void *aligned = reinterpret_cast<void *>((start + align - 1) & ~(std::uintptr_t(align) - 1));
    static_cast<void **>(aligned)[-1] = raw;
    return aligned;
}

void *AllocateAligned(std::size_t size, std::align_val_t alignment) {
    if (void *memory = AllocateAlignedOrNull(size, alignment))
        return memory;
    throw std::bad_alloc();
}

void FreeAligned(void *memory) {
    // Deleting null is allowed, and there is no stored address in front of it to read.
    if (memory)
        std::free(static_cast<void **>(memory)[-1]);
}

} // namespace

namespace DSPTest {

long long GetAllocationsCount() {
    return allocations.load();
}

long long GetThreadAllocationsCount() {
    return threadAllocations;
}

long long GetThreadAllocatedBytes() {
    return threadAllocatedBytes;
}

std::size_t TakeThreadLargestAllocation() {
    // Reading also resets, so a second call reports only what was allocated after the first.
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
// Being noexcept, the nothrow forms must answer null on failure; an exception leaving them would
// end the program.
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
    return AllocateOrNull(size);
}
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept {
    return AllocateOrNull(size);
}
void *operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void *operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void *operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept {
    return AllocateAlignedOrNull(size, alignment);
}
void *operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept {
    return AllocateAlignedOrNull(size, alignment);
}

void operator delete(void *memory) noexcept {
    std::free(memory);
}
void operator delete[](void *memory) noexcept {
    std::free(memory);
}
// The size is not needed, as free knows its blocks. The sized forms exist here so that a block
// from malloc cannot reach another library's delete.
void operator delete(void *memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void *memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void *memory, const std::nothrow_t &) noexcept {
    std::free(memory);
}
void operator delete[](void *memory, const std::nothrow_t &) noexcept {
    std::free(memory);
}
void operator delete(void *memory, std::align_val_t) noexcept {
    FreeAligned(memory);
}
void operator delete[](void *memory, std::align_val_t) noexcept {
    FreeAligned(memory);
}
void operator delete(void *memory, std::size_t, std::align_val_t) noexcept {
    FreeAligned(memory);
}
void operator delete[](void *memory, std::size_t, std::align_val_t) noexcept {
    FreeAligned(memory);
}
// Delete expressions do not choose the nothrow forms; the language calls them when a constructor
// throws inside a nothrow new expression.
void operator delete(void *memory, std::align_val_t, const std::nothrow_t &) noexcept {
    FreeAligned(memory);
}
void operator delete[](void *memory, std::align_val_t, const std::nothrow_t &) noexcept {
    FreeAligned(memory);
}
