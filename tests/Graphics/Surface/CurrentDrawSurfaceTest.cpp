#include "Wexel/Graphics/Surface/CurrentDrawSurface.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(inner, SetCurrentDrawSurface(beforeInner));
    EXPECT_EQ(outer, GetCurrentDrawSurface());
    SetCurrentDrawSurface(beforeOuter);
    EXPECT_EQ(nullptr, GetCurrentDrawSurface());
}

} // namespace CurrentDrawSurfaceTest
