/*
 * Checks the integer geometry types by tables of rectangles and short sequences of moves,
 * comparing whole results by value. A rectangle holds a position and an extent, and its right and
 * bottom edges lie outside it. Intersection returns a new rectangle, while Union, Subtract, Offset
 * and Normalize change the object they are called on, so the tests copy a constant or table value
 * before changing it.
 */
#include "Wexel/Graphics/Geometry/2DGeometry.h"

#include <gtest/gtest.h>

#include <ostream>

namespace Wexel::Core {
// GoogleTest names the rectangles of a failing case.
inline std::ostream &operator<<(std::ostream &out, const C2DRectangle &r) {
    // Being in the namespace of the rectangle, this is found by argument-dependent lookup from
    // inside GoogleTest's templates.
    return out << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
} // namespace Wexel::Core

namespace _2DGeometryTest {

using Wexel::Core::C2DCircle;
using Wexel::Core::C2DLine;
using Wexel::Core::C2DPoint;
using Wexel::Core::C2DRectangle;
using Wexel::Core::C2DSize;
using Wexel::Core::C2DVector;

TEST(Geometry, PointsOnTheLeftAndTopEdgesAreInsideButNotOnTheRightAndBottom) {
    const C2DRectangle r(10, 20, 5, 4);
    // Covers x from 10 to 14 and y from 20 to 23, so x = 15 and y = 24 are the first values
    // outside.
    const struct {
        C2DPoint point;
        bool inside;
    } cases[] = {
        {{10, 20}, true},  {{14, 23}, true},   {{15, 20}, false}, {{10, 24}, false},
        {{9, 20}, false},  {{10, 19}, false},  {{12, 22}, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.inside, c.point.IsInside(r)) << c.point.x << ", " << c.point.y;
    EXPECT_FALSE(C2DPoint(10, 20).IsInside(C2DRectangle(10, 20, 0, 4))) << "nothing is inside a zero width";
}

TEST(Geometry, IntersectionKeepsTheLargerPositionOfDisjointRectangles) {
    // The position is the larger of the two starts, and each extent is cut off at zero on its own.
    // In the first row x is 20 and the nearer right edge 10, so the width is 0 instead of -10. In
    // the third only the width vanishes and the height stays 5.
    const struct {
        C2DRectangle a, b, expected;
    } cases[] = {
        {{0, 0, 10, 10}, {20, 20, 5, 5}, {20, 20, 0, 0}},
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
        {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}},
        {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
        {{-5, -5, 10, 10}, {0, 0, 10, 10}, {0, 0, 5, 5}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.expected, C2DRectangle::Intersection(c.a, c.b)) << c.a << " and " << c.b;
        EXPECT_EQ(c.expected, C2DRectangle::Intersection(c.b, c.a)) << c.b << " and " << c.a;
    }
}

TEST(Geometry, UnionCoversBothAndDoesNotSkipEmptyRectangles) {
    // An empty rectangle still contributes its position: 10, 10, 5, 5 joined with one at the
    // origin reaches from 0 to 15.
    const struct {
        C2DRectangle a, b, expected;
    } cases[] = {
        {{10, 10, 5, 5}, {0, 0, 0, 0}, {0, 0, 15, 15}},
        {{0, 0, 10, 10}, {20, 5, 5, 20}, {0, 0, 25, 25}},
        {{0, 0, 10, 10}, {2, 2, 2, 2}, {0, 0, 10, 10}},
    };
    for (const auto &c : cases) {
        C2DRectangle r = c.a;
        r.Union(c.b);
        EXPECT_EQ(c.expected, r) << c.a << " with " << c.b;
    }
}

TEST(Geometry, SubtractRemovesOnlyWhatLeavesOneRectangle) {
    const C2DRectangle base(0, 0, 10, 10);
    // A side is cut only when the other rectangle spans the full extent across it. The top band
    // ends at -5 + 8 = 3, leaving y 3 and height 7. When all is covered, y moves to the other's
    // bottom edge, 19, and the height stops at 0.
    const struct {
        C2DRectangle other, expected;
    } cases[] = {
        {{5, -5, 20, 20}, {0, 0, 5, 10}},   // right part covered
        {{-5, 5, 20, 20}, {0, 0, 10, 5}},   // bottom part covered
        {{-5, -5, 20, 8}, {0, 3, 10, 7}},   // top band
        {{-5, -5, 8, 20}, {3, 0, 7, 10}},   // left band
        {{-1, -1, 20, 20}, {0, 19, 10, 0}}, // all covered
        {{3, 3, 2, 2}, {0, 0, 10, 10}},     // a hole
        {{-5, 3, 20, 2}, {0, 0, 10, 10}},   // a band across the middle
        {{20, 20, 5, 5}, {0, 0, 10, 10}},   // disjoint
        {{-5, 10, 20, 5}, {0, 0, 10, 10}},  // touching below
    };
    for (const auto &c : cases) {
        C2DRectangle r = base;
        r.Subtract(c.other);
        EXPECT_EQ(c.expected, r) << base << " minus " << c.other;
    }
}

TEST(Geometry, CornersAreInclusiveAndNormalizeTurnsNegativeExtents) {
    // Both corners count as inside, so the width is the difference plus one: 3 - 3 + 1 = 1, and
    // for the reversed corners 2 - 5 + 1 = -2.
    EXPECT_EQ(C2DRectangle(3, 4, 1, 1), C2DRectangle::FromCorners({3, 4}, {3, 4}));
    C2DRectangle r = C2DRectangle::FromCorners({5, 5}, {2, 2});
    EXPECT_EQ(C2DRectangle(5, 5, -2, -2), r);
    r.Normalize();
    // The position moves by the negative extent, 5 - 2 = 3, and the extent changes its sign.
    EXPECT_EQ(C2DRectangle(3, 3, 2, 2), r);
    r.Normalize();
    EXPECT_EQ(C2DRectangle(3, 3, 2, 2), r) << "a normal rectangle stays";
}

TEST(Geometry, OffsetsMoveWithoutResizing) {
    C2DRectangle r(1, 2, 3, 4);
    r.Offset({10, -5});
    EXPECT_EQ(C2DRectangle(11, -3, 3, 4), r);
    C2DLine line({0, 0}, {5, 5});
    line.Offset({1, 2});
    EXPECT_EQ(C2DPoint(1, 2), line.start);
    EXPECT_EQ(C2DPoint(6, 7), line.end);
    C2DCircle circle({10, 10}, 3);
    // The box starts at centre minus radius, 10 - 3 = 7, and is twice the radius wide.
    EXPECT_EQ(C2DRectangle(7, 7, 6, 6), circle.GetBoundingRectangle());
    circle.Offset({-10, 0});
    EXPECT_EQ(C2DRectangle(-3, 7, 6, 6), circle.GetBoundingRectangle());
}

TEST(Geometry, VectorsBetweenPointsAndBack) {
    const C2DPoint from(3, 9), to(-2, 4);
    // The vector is the end minus the start: -2 - 3 = -5 and 4 - 9 = -5. Adding it leads to the
    // end, and adding its negation leads back.
    C2DVector v = C2DVector::Between(from, to);
    EXPECT_EQ(C2DVector(-5, -5), v);
    C2DPoint p = from;
    p += v;
    EXPECT_EQ(to, p);
    v.Negate();
    p += v;
    EXPECT_EQ(from, p);
    EXPECT_NE(C2DSize(1, 2), C2DSize(2, 1));
}

} // namespace _2DGeometryTest
