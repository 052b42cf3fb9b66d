/*
 * Checks a region backed by a GDI region handle, mostly through its bounding box. Rectangles are
 * given as x, y, width and height. The calls that only ask must leave the region alone, those that
 * change it must work in place, and a clone must own a handle of its own.
 */
#include "Wexel/Graphics/Offscreen/Simple2DRegion.h"

#include "Graphics/Support/GuiResources.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

namespace Simple2DRegionTest {

using Wexel::Core::C2DPoint;
using Wexel::Core::C2DRectangle;
using Wexel::Graphics::CSimple2DRegion;
using Wexel::Graphics::ISimple2DRegion;

C2DRectangle Box(const ISimple2DRegion &region) {
    // Filled with -1 so that an untouched box cannot pass for a result.
    C2DRectangle box(-1, -1, -1, -1);
    return region.GetBoundingBox(box);
}

TEST(Simple2DRegion, EmptinessIsThatOfTheBoundingBox) {
    GraphicsTest::CGuiResourcesLevel level;
    const struct {
        C2DRectangle rectangle;
        bool empty;
    } cases[] = {{{5, 5, 0, 10}, true}, {{5, 5, 10, 0}, true}, {{5, 5, 1, 1}, false}, {{-3, -4, 2, 2}, false}};
    for (const auto &c : cases) {
        CSimple2DRegion region(c.rectangle);
        EXPECT_EQ(c.empty, region.IsEmpty()) << c.rectangle.x << ", " << c.rectangle.y;
        // An empty region has no position left: its box need not be the rectangle it was made
        // from.
        if (!c.empty) {
            EXPECT_EQ(c.rectangle, Box(region));
        }
    }
}

TEST(Simple2DRegion, IntersectionBoxLeavesTheRegionWhileIntersectingChangesIt) {
    GraphicsTest::CGuiResourcesLevel level;
    CSimple2DRegion region(C2DRectangle(0, 0, 100, 100));
    C2DRectangle box;
    // 0 to 100 and 50 to 150 share 50 to 100 on both axes: position 50, size 50.
    EXPECT_EQ(C2DRectangle(50, 50, 50, 50), region.GetIntersectionBox(box, C2DRectangle(50, 50, 100, 100)));
    EXPECT_EQ(C2DRectangle(0, 0, 100, 100), Box(region));
    EXPECT_EQ(C2DRectangle(0, 0, 0, 0), region.GetIntersectionBox(box, C2DRectangle(200, 200, 5, 5)));
    region.IntersectWithRectangle(C2DRectangle(50, 50, 100, 100));
    EXPECT_EQ(C2DRectangle(50, 50, 50, 50), Box(region));
    // Only the narrowed region misses this rectangle; the original one from 0 to 100 would have
    // contained it.
    region.IntersectWithRectangle(C2DRectangle(0, 0, 10, 10));
    EXPECT_TRUE(region.IsEmpty());
}

TEST(Simple2DRegion, OffsetMovesAndClonesAreIndependent) {
    GraphicsTest::CGuiResourcesLevel level;
    CSimple2DRegion region(C2DRectangle(10, 10, 20, 20));
    region.Offset(C2DPoint(10, -5));
    EXPECT_EQ(C2DRectangle(20, 5, 20, 20), Box(region));
    std::unique_ptr<ISimple2DRegion> clone(region.Clone());
    clone->Offset(C2DPoint(100, 100));
    EXPECT_EQ(C2DRectangle(120, 105, 20, 20), Box(*clone));
    EXPECT_EQ(C2DRectangle(20, 5, 20, 20), Box(region));
    // The handle is asked of the concrete class; the cast throws if the clone is of another type.
    HRGN cloneRegion = dynamic_cast<CSimple2DRegion &>(*clone).GetHandle();
    EXPECT_EQ(static_cast<DWORD>(OBJ_REGION), GetObjectType(cloneRegion));
    clone.reset();
    EXPECT_EQ(0u, GetObjectType(cloneRegion)) << "the region went with its object";
}

} // namespace Simple2DRegionTest
