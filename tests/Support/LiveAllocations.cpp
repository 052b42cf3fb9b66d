/*
 * Counts the blocks and bytes that are live through the global operator new and delete, so that a
 * caller can compare two snapshots. The operators at the end forward to two pairs of helpers, one
 * for plain and one for over-aligned blocks. Each pair must add and subtract the same size for a
 * block, or the byte total drifts. The totals are atomic because threads may allocate at the same
 * time.
 */
#include "Support/LiveAllocations.h"

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

// Every form of the global operator new and delete is replaced. A block is the C runtime's own, as
// the runtime's operator new makes it, so a block that passes to another module is still freed
// there as before; its size is the runtime's (_msize). An over-aligned block keeps its size in front
// of it, one alignment's length.
namespace {

std::atomic<long long> liveBlocks{0};
std::atomic<long long> liveBytes{0};

// Passes a null block through uncounted, so a failed allocation leaves the totals as they were.
void *Counted(void *block, std::size_t size) {
    if (block) {
        ++liveBlocks;
        liveBytes += static_cast<long long>(size);
    }
    return block;
}

void Uncount(std::size_t size) {
    --liveBlocks;
    liveBytes -= static_cast<long long>(size);
}

void *AllocateOrNull(std::size_t size) {
    // The C standard lets malloc(0) return null, which OrThrow would take for a failure; one byte
    // gives a zero-sized request a block of its own.
    void *block = std::malloc(size != 0 ? size : 1);
    return Counted(block, block ? _msize(block) : 0);
}

void *AllocateAlignedOrNull(std::size_t size, std::align_val_t alignment) {
    const std::size_t align = static_cast<std::size_t>(alignment);
    // Without this test the sum below could wrap round and yield a block far smaller than asked
    // for.
    if (size > SIZE_MAX - align)
        return nullptr;
    // For 100 bytes aligned to 64, 164 are allocated: the size is stored at the start, the caller
    // gets the address 64 bytes in, still aligned, and 100 is counted. The front part must be
    // large enough for a size_t.
    auto *raw = static_cast<char *>(_aligned_malloc(size + align, align));
    if (!raw)
        return nullptr;
    *reinterpret_cast<std::size_t *>(raw) = size;
    return Counted(raw + align, size);
}

void *OrThrow(void *block) {
    if (!block)
        throw std::bad_alloc();
    return block;
}

void Free(void *block) {
    if (!block)
        return;
    // The size has to be read before the block is freed.
    Uncount(_msize(block));
    std::free(block);
}

void FreeAligned(void *block, std::align_val_t alignment) {
    if (!block)
        return;
    // Steps back to the true start of the block, so the alignment must be the one it was allocated
    // with.
    char *raw = static_cast<char *>(block) - static_cast<std::size_t>(alignment);
    Uncount(*reinterpret_cast<std::size_t *>(raw));
    _aligned_free(raw);
}

} // namespace

namespace WexelTest {

CLiveAllocations GetLiveAllocations() {
    // Two separate loads: the pair belongs together only while no other thread allocates or frees.
    return {liveBlocks.load(), liveBytes.load()};
}

} // namespace WexelTest

void *operator new(std::size_t size) {
    return OrThrow(AllocateOrNull(size));
}
void *operator new[](std::size_t size) {
    return OrThrow(AllocateOrNull(size));
}
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
    return AllocateOrNull(size);
}
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept {
    return AllocateOrNull(size);
}
void *operator new(std::size_t size, std::align_val_t alignment) {
    return OrThrow(AllocateAlignedOrNull(size, alignment));
}
void *operator new[](std::size_t size, std::align_val_t alignment) {
    return OrThrow(AllocateAlignedOrNull(size, alignment));
}
void *operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept {
    return AllocateAlignedOrNull(size, alignment);
}
void *operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept {
    return AllocateAlignedOrNull(size, alignment);
}
void operator delete(void *block) noexcept {
    Free(block);
}
void operator delete[](void *block) noexcept {
    Free(block);
}
// The size passed in is ignored, as the count was made with the runtime's own size.
void operator delete(void *block, std::size_t) noexcept {
    Free(block);
}
void operator delete[](void *block, std::size_t) noexcept {
    Free(block);
}
void operator delete(void *block, const std::nothrow_t &) noexcept {
    Free(block);
}
void operator delete[](void *block, const std::nothrow_t &) noexcept {
    Free(block);
}
void operator delete(void *block, std::align_val_t alignment) noexcept {
    FreeAligned(block, alignment);
}
void operator delete[](void *block, std::align_val_t alignment) noexcept {
    FreeAligned(block, alignment);
}
void operator delete(void *block, std::size_t, std::align_val_t alignment) noexcept {
    FreeAligned(block, alignment);
}
void operator delete[](void *block, std::size_t, std::align_val_t alignment) noexcept {
    FreeAligned(block, alignment);
}
void operator delete(void *block, std::align_val_t alignment, const std::nothrow_t &) noexcept {
    FreeAligned(block, alignment);
}
void operator delete[](void *block, std::align_val_t alignment, const std::nothrow_t &) noexcept {
    FreeAligned(block, alignment);
}
