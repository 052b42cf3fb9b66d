#include "Wexel/Graphics/Geometry/ViewGestures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ViewGesturesTest {

using Wexel::Core::C2DPoint;
using Wexel::Graphics::C3DVector;
using Wexel::Graphics::GetPointOnDepthPlane;
using Wexel::Graphics::GetTrackballTurn;
using Wexel::Graphics::GetTrackballVector;

TEST(ViewGestures, TrackballVectorsLieOnTheUnitSphere) {
    struct CCase {
        const char *name;
        C2DPoint position;
        C3DVector expected;
    } const cases[] = {
        {"centre", C2DPoint(50, 50), {0, 0, 1}},
        // At the last column: a = 2 * 49 / 99, close to the sphere's rim.
        {"right edge", C2DPoint(99, 50), {1, 0, 0}},
        // Upward on the screen is +y.
        {"half way up", C2DPoint(50, 50 - 25), {0, 50.0 / 99.0, std::sqrt(1 - (50.0 / 99.0) * (50.0 / 99.0))}},
        // Outside the sphere: z is 0 and the vector is normalised.
        {"far corner", C2DPoint(300, 50), {1, 0, 0}},
    };
    for (const CCase &test : cases) {
        SCOPED_TRACE(test.name);
        const C3DVector vector = GetTrackballVector(test.position, 50, 50, 100, 100);
        EXPECT_NEAR(test.expected.x, vector.x, 0.02);
        EXPECT_NEAR(test.expected.y, vector.y, 1e-9);
        EXPECT_NEAR(test.expected.z, vector.z, 0.15);
        EXPECT_NEAR(1.0, std::sqrt(vector.x * vector.x + vector.y * vector.y + vector.z * vector.z), 1e-9);
    }
}

TEST(ViewGestures, ATurnIsTheArcBetweenTwoTrackballPoints) {
    const C3DVector centre{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
    double angle = 0;
    C3DVector axis;
    ASSERT_TRUE(GetTrackballTurn(centre, right, angle, axis));
    EXPECT_NEAR(90.0, angle, 1e-9);
    EXPECT_NEAR(1.0, axis.y, 1e-12);
    ASSERT_TRUE(GetTrackballTurn(centre, up, angle, axis));
    EXPECT_NEAR(-1.0, axis.x, 1e-12);

    // The same point twice, or two opposite points, have no axis: no turn, nothing written.
    angle = 7;
    EXPECT_FALSE(GetTrackballTurn(right, right, angle, axis));
    EXPECT_FALSE(GetTrackballTurn(right, C3DVector{-1, 0, 0}, angle, axis));
    EXPECT_FALSE(GetTrackballTurn(C3DVector(), right, angle, axis));
    EXPECT_EQ(7, angle);
}

TEST(ViewGestures, PanPointsLieOnThePlaneOfTheDepth) {
    // A line from (1, 2, 0) to (3, 6, -4) meets z = -2 half way.
    const C3DVector point = GetPointOnDepthPlane(C3DVector{1, 2, 0}, C3DVector{3, 6, -4}, -2);
    EXPECT_DOUBLE_EQ(2, point.x);
    EXPECT_DOUBLE_EQ(4, point.y);
    // A line parallel to the plane meets it nowhere: (0, 0).
    const C3DVector parallel = GetPointOnDepthPlane(C3DVector{1, 2, -1}, C3DVector{3, 6, -1}, -2);
    EXPECT_EQ(0, parallel.x);
    EXPECT_EQ(0, parallel.y);
}

} // namespace ViewGesturesTest
