#include "Wexel/Graphics/Geometry/RotationMatrix.h"

#include <cmath>

namespace Wexel::Graphics {

void MakeRotationMatrix(float x, float y, float z, float matrix[16]) {
    const float cx = std::cos(x), sx = std::sin(x);
    const float cy = std::cos(y), sy = std::sin(y);
    const float cz = std::cos(z), sz = std::sin(z);
    // Rz(z) Ry(y) Rx(x), row by row.
    const float rows[3][3] = {
        {cz * cy, cz * sy * sx - sz * cx, cz * sy * cx + sz * sx},
        {sz * cy, sz * sy * sx + cz * cx, sz * sy * cx - cz * sx},
        {-sy, cy * sx, cy * cx},
    };
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            matrix[row * 4 + column] = row < 3 && column < 3 ? rows[row][column] : (row == column ? 1.0f : 0.0f);
}

void GetRotationMatrixAngles(const float matrix[16], float &x, float &y, float &z) {
    if (matrix[8] != -1.0f && matrix[8] != 1.0f) {
        y = -std::asin(matrix[8]);
        const float s = std::cos(y) >= 0 ? 1.0f : -1.0f;
        x = std::atan2(s * matrix[9], s * matrix[10]);
        z = std::atan2(s * matrix[4], s * matrix[0]);
        return;
    }
    // cos y = 0: only x - z (or x + z) is known. With z = 0 the first row of Ry(y) Rx(x) is
    // (0, -m8 sin x, -m8 cos x).
    y = -std::asin(matrix[8]);
    z = 0;
    x = std::atan2(-matrix[8] * matrix[1], -matrix[8] * matrix[2]);
}

} // namespace Wexel::Graphics
