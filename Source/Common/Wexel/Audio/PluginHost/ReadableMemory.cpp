#include "Wexel/Audio/PluginHost/ReadableMemory.h"

#include <windows.h>

#include <cstdint>

namespace Wexel::Audio::PluginHost {

namespace {

constexpr DWORD ReadableProtections = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                                      PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;

} // namespace

bool IsReadableMemory(const void *data, std::size_t size) {
    if (size == 0)
        return true;
    auto at = reinterpret_cast<std::uintptr_t>(data);
    if (!data || size - 1 > UINTPTR_MAX - at)
        return false;
    const std::uintptr_t last = at + (size - 1);
    for (;;) {
        MEMORY_BASIC_INFORMATION region{};
        if (VirtualQuery(reinterpret_cast<const void *>(at), &region, sizeof region) != sizeof region)
            return false;
        if (region.State != MEM_COMMIT || (region.Protect & PAGE_GUARD) || !(region.Protect & ReadableProtections))
            return false;
        const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize;
        if (end == 0 || end > last)
            return true;
        at = end;
    }
}

} // namespace Wexel::Audio::PluginHost
