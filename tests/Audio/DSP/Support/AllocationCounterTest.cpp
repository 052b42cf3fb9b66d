/*
 * Checks that the replaced allocation operators count each request and take the memory back. A
 * table pairs forms of new with a matching delete; one test runs each entry inside a
 * CThreadAllocationScope and expects a count of exactly one, and the other sends std::stable_sort
 * through the same operators.
 */
#include "Audio/DSP/Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace AllocationCounterTest {

namespace {

// An alignment of 128 is above what plain operator new promises on common platforms, so new
// expressions for this type pick the overloads that take std::align_val_t.
struct alignas(128) CWideBlock {
    unsigned char bytes[128];
};

// Far stricter than malloc's own alignment, so a form that ignored the argument would be very
// unlikely to pass by luck.
constexpr std::align_val_t kPageAlignment{4096};

bool IsAlignedTo(const void *memory, std::size_t alignment) {
    return reinterpret_cast<std::uintptr_t>(memory) % alignment == 0;
}

// Each form allocates once and gives the memory back through the delete that matches it; it
// answers whether the memory had the alignment asked for.
struct CAllocationForm {
    const char *name;
    bool (*allocateAndFree)();
};

// The lambdas capture nothing, which lets them convert to the plain function pointer in the table.
const CAllocationForm kAllocationForms[] = {
    {"new, delete", [] { int *p = new int(1); delete p; return true; }},
    {"new[], delete[]", [] { int *p = new int[3](); delete[] p; return true; }},
    {"nothrow new, delete", [] { int *p = new (std::nothrow) int(1); delete p; return p != nullptr; }},
    {"nothrow new[], delete[]",
     [] { int *p = new (std::nothrow) int[3](); delete[] p; return p != nullptr; }},
    {"nothrow operator new, nothrow operator delete",
     [] {
         // The operators are called by name because a delete expression would not select the
         // nothrow delete.
         void *p = ::operator new(24, std::nothrow);
         ::operator delete(p, std::nothrow);
         return p != nullptr;
     }},
    {"nothrow operator new[], nothrow operator delete[]",
     [] {
         void *p = ::operator new[](24, std::nothrow);
         ::operator delete[](p, std::nothrow);
         return p != nullptr;
     }},
    {"over-aligned new, sized delete",
     [] {
         auto *p = new CWideBlock();
         const bool aligned = IsAlignedTo(p, alignof(CWideBlock));
         delete p;
         return aligned;
     }},
    {"over-aligned new[], delete[]",
     [] {
         auto *p = new CWideBlock[3]();
         const bool aligned = IsAlignedTo(p, alignof(CWideBlock));
         delete[] p;
         return aligned;
     }},
    {"over-aligned nothrow new, delete",
     [] {
         auto *p = new (std::nothrow) CWideBlock();
         // The null test has to come first: address 0 is a multiple of any alignment, so a failed
         // allocation would otherwise pass as aligned.
         const bool aligned = p && IsAlignedTo(p, alignof(CWideBlock));
         delete p;
         return aligned;
     }},
    {"aligned operator new, aligned operator delete",
     [] {
         // The 24 bytes are no multiple of 4096, so size and alignment must be handled
         // independently of each other.
         void *p = ::operator new(24, kPageAlignment);
         const bool aligned = IsAlignedTo(p, 4096);
         ::operator delete(p, kPageAlignment);
         return aligned;
     }},
    {"aligned operator new[], sized aligned operator delete[]",
     [] {
         void *p = ::operator new[](24, kPageAlignment);
         const bool aligned = IsAlignedTo(p, 4096);
         ::operator delete[](p, 24, kPageAlignment);
         return aligned;
     }},
    {"aligned nothrow operator new, aligned nothrow operator delete",
     [] {
         void *p = ::operator new(24, kPageAlignment, std::nothrow);
         const bool aligned = p && IsAlignedTo(p, 4096);
         ::operator delete(p, kPageAlignment, std::nothrow);
         return aligned;
     }},
    {"aligned nothrow operator new[], aligned nothrow operator delete[]",
     [] {
         void *p = ::operator new[](24, kPageAlignment, std::nothrow);
         const bool aligned = p && IsAlignedTo(p, 4096);
         ::operator delete[](p, kPageAlignment, std::nothrow);
         return aligned;
     }},
};

} // namespace

// A form left to the runtime would go uncounted, and under AddressSanitizer its memory, freed by
// our delete, would abort the program as an allocation-deallocation mismatch.
TEST(AllocationCounter, EveryFormOfNewIsCountedAndGivenBackThroughItsDelete) {
    for (const CAllocationForm &form : kAllocationForms) {
        SCOPED_TRACE(form.name);
        // Opened after SCOPED_TRACE, so that whatever the trace allocates for its label is left
        // out of the count.
        DSPTest::CThreadAllocationScope scope;
        EXPECT_TRUE(form.allocateAndFree());
        EXPECT_EQ(1u, scope.GetCount());
    }
}

// The library's stable sort takes its temporary buffer through the nothrow form and gives it back
// through the sized delete.
TEST(AllocationCounter, StableSortThroughATemporaryBufferIsCountedAndSortsStably) {
    std::vector<std::pair<int, int>> items;
    // 7919 leaves 2 when divided by 13, so the keys run 0, 2, 4 and so on and repeat after 13
    // items. Each key therefore occurs many times, and the second member keeps the original
    // position.
    for (int i = 0; i < 1000; ++i)
        items.emplace_back((i * 7919) % 13, i);
    // Opened once the vector is filled, so its growth does not count and the allocation seen
    // belongs to the sort.
    DSPTest::CThreadAllocationScope scope;
    std::stable_sort(items.begin(), items.end(),
                     [](const std::pair<int, int> &a, const std::pair<int, int> &b) { return a.first < b.first; });
    EXPECT_GE(scope.GetCount(), 1u);
    for (std::size_t i = 1; i < items.size(); ++i) {
        ASSERT_LE(items[i - 1].first, items[i].first);
        // Among equal keys the original positions must still rise; an unstable sort could pass the
        // key check above and fail here.
        if (items[i - 1].first == items[i].first) {
            ASSERT_LT(items[i - 1].second, items[i].second);
        }
    }
}

} // namespace AllocationCounterTest
