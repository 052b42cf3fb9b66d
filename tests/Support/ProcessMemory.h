#pragma once
// What the process holds, as a test that repeats something compares before and after: the blocks
// in use on every heap of the process (every module's C runtime and the system's), and the
// committed private memory of its address space. Under Wine GetProcessMemoryInfo reports no
// private usage at all, so both are read from the heaps and the memory map themselves.

#include <windows.h>

#include <vector>

namespace WexelTest {

struct SHeapUse {
    long long blocks = 0;
    long long bytes = 0;
};

inline SHeapUse GetHeapUse() {
    std::vector<HANDLE> heaps(64);
    for (;;) {
        const DWORD count = GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
        if (count <= heaps.size()) {
            heaps.resize(count);
            break;
        }
        heaps.resize(count);
    }
    SHeapUse use;
    for (HANDLE heap : heaps) {
        if (!HeapLock(heap))
            continue;
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heap, &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) {
                ++use.blocks;
                use.bytes += entry.cbData;
            }
        HeapUnlock(heap);
    }
    return use;
}

inline long long CommittedPrivateBytes() {
    long long total = 0;
    MEMORY_BASIC_INFORMATION region{};
    const char *address = nullptr;
    while (VirtualQuery(address, &region, sizeof region) == sizeof region) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            total += static_cast<long long>(region.RegionSize);
        const char *next = static_cast<const char *>(region.BaseAddress) + region.RegionSize;
        if (next <= address)
            break;
        address = next;
    }
    return total;
}

} // namespace WexelTest
