#include "Wexel/Graphics/Geometry/RotationMatrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace RotationMatrixTest {

using Wexel::Graphics::GetRotationMatrixAngles;
using Wexel::Graphics::MakeRotationMatrix;

constexpr float HalfPi = 1.5707963f;

void ExpectSameMatrix(const float expected[16], const float actual[16]) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(expected[i], actual[i], 2e-6) << "element " << i;
}

TEST(RotationMatrix, ReadRowByRowHoldsRzRyRx) {
    float matrix[16];
    // A quarter turn about z alone: rows (0, -1, 0), (1, 0, 0), (0, 0, 1).
    MakeRotationMatrix(0, 0, HalfPi, matrix);
    const float aboutZ[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ExpectSameMatrix(aboutZ, matrix);
    // A quarter turn about x alone: rows (1, 0, 0), (0, 0, -1), (0, 1, 0).
    MakeRotationMatrix(HalfPi, 0, 0, matrix);
    const float aboutX[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    ExpectSameMatrix(aboutX, matrix);
    // x first, then y, then z: the x axis of a turn about x then z goes where z sends it.
    MakeRotationMatrix(HalfPi, 0, HalfPi, matrix);
    const float xThenZ[16] = {0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    ExpectSameMatrix(xThenZ, matrix);
}

TEST(RotationMatrix, AnglesReadBackGiveTheSameMatrix) {
    struct CCase {
        float x, y, z;
    } const cases[] = {
        {0, 0, 0},         {0.3f, -0.2f, 1.1f},   {-2.5f, 0.7f, -0.4f},  {3.0f, 1.2f, 2.9f},
        {0.5f, HalfPi, 0}, {0.5f, -HalfPi, 0.3f}, {-1.0f, HalfPi, 0.8f},
    };
    for (const CCase &angles : cases) {
        SCOPED_TRACE(testing::Message() << angles.x << ", " << angles.y << ", " << angles.z);
        float matrix[16];
        MakeRotationMatrix(angles.x, angles.y, angles.z, matrix);
        // OpenGL reads the array column by column: what it gives back is the same array.
        float x = 9, y = 9, z = 9;
        GetRotationMatrixAngles(matrix, x, y, z);
        float again[16];
        MakeRotationMatrix(x, y, z, again);
        ExpectSameMatrix(matrix, again);
    }
}

TEST(RotationMatrix, AQuarterTurnAboutYSetsZToZero) {
    for (float sign : {1.0f, -1.0f}) {
        SCOPED_TRACE(sign);
        float matrix[16] = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        matrix[8] = -sign;
        matrix[2] = sign;
        matrix[0] = 0;
        matrix[10] = 0;
        float x = 9, y = 9, z = 9;
        GetRotationMatrixAngles(matrix, x, y, z);
        EXPECT_EQ(0.0f, z);
        EXPECT_NEAR(sign * HalfPi, y, 1e-6);
        float again[16];
        MakeRotationMatrix(x, y, z, again);
        ExpectSameMatrix(matrix, again);
    }
}

} // namespace RotationMatrixTest
