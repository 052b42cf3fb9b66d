#include "Wexel/Audio/PluginHost/ReadableMemory.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>

namespace ReadableMemoryTest {

using Wexel::Audio::PluginHost::IsReadableMemory;

// Four pages: read-write, read-only, guarded, without access; then one only reserved.
class CPages {
public:
    CPages() {
        SYSTEM_INFO system;
        GetSystemInfo(&system);
        page = system.dwPageSize;
        base = static_cast<char *>(VirtualAlloc(nullptr, 5 * page, MEM_RESERVE, PAGE_NOACCESS));
        VirtualAlloc(base, 4 * page, MEM_COMMIT, PAGE_READWRITE);
        DWORD previous = 0;
        VirtualProtect(base + page, page, PAGE_READONLY, &previous);
        VirtualProtect(base + 2 * page, page, PAGE_READWRITE | PAGE_GUARD, &previous);
        VirtualProtect(base + 3 * page, page, PAGE_NOACCESS, &previous);
    }
    ~CPages() { VirtualFree(base, 0, MEM_RELEASE); }
    char *base;
    std::size_t page;
};

TEST(ReadableMemoryTest, ARangeIsReadableOnlyWhenEveryPageIsCommittedReadableAndUnguarded) {
    CPages pages;
    const std::size_t page = pages.page;
    const struct {
        std::size_t offset;
        std::size_t size;
        bool readable;
    } cases[] = {{0, 1, true},
                 {0, page, true},
                 {0, 2 * page, true},           // read-write, then read-only
                 {page - 8, 16, true},          // across the two
                 {2 * page - 1, 1, true},       // the read-only page's last byte
                 {2 * page - 1, 2, false},      // into the guard page
                 {2 * page, 1, false},          // the guard page
                 {3 * page + 5, 1, false},      // no access
                 {4 * page, 1, false},          // reserved, not committed
                 {0, 5 * page, false},
                 {page, 0, true}};              // nothing to read
    for (const auto &c : cases)
        EXPECT_EQ(c.readable, IsReadableMemory(pages.base + c.offset, c.size)) << c.offset << " " << c.size;
    EXPECT_FALSE(IsReadableMemory(nullptr, 16));
    EXPECT_TRUE(IsReadableMemory(nullptr, 0));
    // A size that runs past the end of the address space.
    EXPECT_FALSE(IsReadableMemory(pages.base, SIZE_MAX));
    static const char text[] = "readable";
    EXPECT_TRUE(IsReadableMemory(text, sizeof text));
}

} // namespace ReadableMemoryTest
