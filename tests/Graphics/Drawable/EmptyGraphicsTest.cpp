/*
 * Checks that an empty drawable built with true takes hits inside its size and one built with
 * false takes none.
 */
#include "Wexel/Graphics/Drawable/EmptyGraphics.h"

#include <gtest/gtest.h>

namespace EmptyGraphicsTest {

using Wexel::Core::C2DPoint;
using Wexel::Core::C2DSize;
using Wexel::Graphics::C2DEmptyGraphics;

TEST(C2DEmptyGraphics, TakesTheMouseOverItsRectangleOnlyWhenHitTestable) {
    struct SCase {
        C2DPoint point;
        bool inside;
    };
    // With a size of 30 x 20 the far edges are exclusive: (29, 19) is the last point inside.
    const SCase cases[] = {{{0, 0}, true}, {{29, 19}, true}, {{30, 5}, false}, {{5, 20}, false}, {{-1, 5}, false}};
    C2DEmptyGraphics sensitive(true), passive(false);
    sensitive.SetSize(C2DSize(30, 20));
    passive.SetSize(C2DSize(30, 20));
    for (const SCase &c : cases) {
        EXPECT_EQ(c.inside, sensitive.HitTest(c.point)) << c.point.x << ", " << c.point.y;
        EXPECT_FALSE(passive.HitTest(c.point));
    }
    EXPECT_TRUE(sensitive.IsTransparent());
}

} // namespace EmptyGraphicsTest
