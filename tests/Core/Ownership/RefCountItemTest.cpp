// Reference-counted items and ownership holders: who deletes what, and when.
#include "Wexel/Core/Ownership/RefCountItem.h"
#include "Wexel/Core/Ownership/Ownership.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Wexel::Core;

namespace {

// Counts live instances, so a test sees exactly when one is deleted.
class CTracked {
public:
    explicit CTracked(int *alive) : m_alive(alive) { ++*m_alive; }
    virtual ~CTracked() { --*m_alive; }
    CTracked *Clone() const { return new CTracked(m_alive); }

private:
    int *m_alive;
};

TEST(RefCountItem, LastReleaseDeletesTheItemAndItsValue) {
    int alive = 0;
    auto *item = new RefCountItem<const CTracked &, OwnedPtr<CTracked>>(new CTracked(&alive));
    RefCountItemPtr<const CTracked &> first(item), second(item);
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
    for (int t = 0; t < threads; ++t)
        item->AddRef();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([item] {
            for (int i = 0; i < 20000; ++i) {
                item->AddRef();
                item->Release();
            }
            item->Release();
        });
    item->Release();
    for (std::thread &worker : workers)
        worker.join();
    EXPECT_EQ(0, alive);
}

TEST(Ownership, SettingTheHeldObjectAgainKeepsItAlive) {
    int alive = 0;
    CTracked *object = new CTracked(&alive);
    {
        TOwnership<CTracked> holder(object, 1);
        holder.Set(object, 1);
        EXPECT_EQ(1, alive);
        holder.Set(new CTracked(&alive), 1);
        EXPECT_EQ(1, alive);
        CTracked borrowed(&alive);
        holder.Set(&borrowed, 0);
        EXPECT_EQ(1, alive);
    }
    EXPECT_EQ(0, alive);
}

TEST(Ownership, CopyWithCloneOwnsAClone) {
    int alive = 0;
    TOwnershipWithClone<CTracked> holder(new CTracked(&alive), 1);
    TOwnershipWithClone<CTracked> copy(holder);
    EXPECT_EQ(2, alive);
    EXPECT_NE(holder.Get(), copy.Get());
    EXPECT_TRUE(copy.IsOwner());
    TOwnershipWithClone<CTracked> empty;
    TOwnershipWithClone<CTracked> emptyCopy(empty);
    EXPECT_EQ(nullptr, emptyCopy.Get());
    emptyCopy = holder;
    EXPECT_EQ(3, alive);
    copy = holder;
    EXPECT_EQ(3, alive);
    EXPECT_NE(holder.Get(), copy.Get());
    copy = empty;
    EXPECT_EQ(nullptr, copy.Get());
    EXPECT_EQ(2, alive);
}

} // namespace
