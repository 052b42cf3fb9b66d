/*
 * Checks the setter and getter of the current draw surface, where the setter returns the surface
 * it replaces. Callers nest draws by keeping that return value and setting it back, and each
 * thread has its own current surface. Both tests leave the main thread with no current surface,
 * which the nesting test also expects when it starts.
 */
#include "Wexel/Graphics/Surface/CurrentDrawSurface.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace CurrentDrawSurfaceTest {

using namespace Wexel::Graphics;

TEST(CurrentDrawSurface, NestedDrawsGiveTheOuterSurfaceBack) {
    // Only the addresses matter: the current surface is never used here.
    int outerStorage = 0, innerStorage = 0;
    IDrawSurface *outer = reinterpret_cast<IDrawSurface *>(&outerStorage);
    IDrawSurface *inner = reinterpret_cast<IDrawSurface *>(&innerStorage);

    EXPECT_EQ(nullptr, GetCurrentDrawSurface());
    IDrawSurface *beforeOuter = SetCurrentDrawSurface(outer);
    IDrawSurface *beforeInner = SetCurrentDrawSurface(inner);
    EXPECT_EQ(inner, GetCurrentDrawSurface());
    // Setting the saved pointer back returns the one being replaced, so restores must run in
    // reverse order: inner, outer, null.
    EXPECT_EQ(inner, SetCurrentDrawSurface(beforeInner));
    EXPECT_EQ(outer, GetCurrentDrawSurface());
    SetCurrentDrawSurface(beforeOuter);
    EXPECT_EQ(nullptr, GetCurrentDrawSurface());
}

// Two editors drawing on two GUI threads: each thread sees only the surface it made current, while
// the other's is current too.
TEST(CurrentDrawSurface, EachThreadHasItsOwnCurrentSurface) {
    int firstStorage = 0, secondStorage = 0;
    IDrawSurface *first = reinterpret_cast<IDrawSurface *>(&firstStorage);
    IDrawSurface *second = reinterpret_cast<IDrawSurface *>(&secondStorage);
    // Goes 0, 1, 2: at 1 the second thread has set its surface, at 2 the main thread has finished
    // looking.
    std::atomic<int> step{0};
    // Starts as a non-null value, so the null expected later can only come from the thread's own
    // call.
    IDrawSurface *seenBySecond = first;
    IDrawSurface *previousOfSecond = first;

    SetCurrentDrawSurface(first);
    std::thread other([&] {
        seenBySecond = GetCurrentDrawSurface();
        previousOfSecond = SetCurrentDrawSurface(second);
        step = 1;
        while (step != 2)
            std::this_thread::yield();
        SetCurrentDrawSurface(nullptr);
    });
    while (step != 1)
        std::this_thread::yield();
    EXPECT_EQ(first, GetCurrentDrawSurface());
    step = 2;
    other.join();
    EXPECT_EQ(nullptr, seenBySecond);
    EXPECT_EQ(nullptr, previousOfSecond);
    EXPECT_EQ(first, SetCurrentDrawSurface(nullptr));
}

} // namespace CurrentDrawSurfaceTest
