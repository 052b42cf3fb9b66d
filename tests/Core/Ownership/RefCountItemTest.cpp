// Reference-counted items: the last release deletes the item and its value.
#include "Wexel/Core/Ownership/RefCountItem.h"
#include "Core/Ownership/OwnershipTestSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace RefCountItemTest {

using namespace Wexel::Core;
using OwnershipTest::CTracked;

namespace {

// Checks that a counted item and its value live until the last reference goes, with references
// held by hand, by RefCountItemPtr and by several threads. CTracked counts live values, so a
// missed deletion leaves 1 and a double one gives -1.
TEST(RefCountItem, LastReleaseDeletesTheItemAndItsValue) {
    int alive = 0;
    auto *item = new RefCountItem<const CTracked &, OwnedPtr<CTracked>>(new CTracked(&alive));
    RefCountItemPtr<const CTracked &> first(item), second(item);
    // The creator's reference plus one for each pointer makes 3, and this release leaves 2.
    item->Release();
    EXPECT_EQ(2u, item->GetRefCount());
    first = RefCountItemPtr<const CTracked &>();
    EXPECT_EQ(1, alive);
    second.Set(nullptr);
    EXPECT_EQ(0, alive);
}

TEST(RefCountItem, MultiThreadItemClonesAReferenceAndCopiesText) {
    int alive = 0;
    CTracked original(&alive);
    auto *object = new MTRefCountItem<const CTracked &, OwnedPtr<CTracked>>(original);
    // Given a reference, the item clones the object. Given a pointer, as in the test above, it
    // takes that object over.
    EXPECT_EQ(2, alive);
    EXPECT_NE(&original, &object->GetValue());
    object->Release();
    EXPECT_EQ(1, alive);

    char text[] = "shared";
    auto *item = new MTRefCountItem<const char *, CCharString>(text);
    text[0] = 'X';
    EXPECT_STREQ("shared", item->GetValue());
    item->Release();
}

TEST(RefCountItem, MultiThreadItemIsDeletedOnceWhicheverThreadReleasesLast) {
    int alive = 0;
    auto *item = new MTRefCountItem<const CTracked &, OwnedPtr<CTracked>>(new CTracked(&alive));
    const int threads = 8;
    // References for all workers are taken before any of them starts, 1 + 8 = 9, so no worker can
    // find the item already deleted.
    for (int t = 0; t < threads; ++t)
        item->AddRef();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([item] {
            for (int i = 0; i < 20000; ++i) {
                // The pair is balanced and runs under the thread's own reference, so the count
                // cannot reach zero here.
                item->AddRef();
                item->Release();
            }
            item->Release();
        });
    // Released before the join, so the last release may fall to this thread or to any worker.
    item->Release();
    for (std::thread &worker : workers)
        worker.join();
    EXPECT_EQ(0, alive);
}

} // namespace

} // namespace RefCountItemTest
