/*
 * Turns mouse positions into rotations and shifts for a 3-D view. For a turn, two window positions
 * each go through GetTrackballVector, and GetTrackballTurn derives angle and axis from the pair;
 * GetPointOnDepthPlane works on its own.
 */
#include "Wexel/Graphics/Geometry/ViewGestures.h"

#include <algorithm>
#include <cmath>

namespace Wexel::Graphics {

namespace {

// Below this length a vector has no direction (the single-precision epsilon of the turn's sine).
constexpr double ShortestDirection = 4.37114e-05;
constexpr double DegreesPerRadian = 180.0 * 0.3183098861837907;

double LengthOf(const C3DVector &vector) {
    return std::sqrt(vector.x * vector.x + vector.y * vector.y + vector.z * vector.z);
}

} // namespace

C3DVector GetTrackballVector(const Core::C2DPoint &position, double centreX, double centreY, int width, int height) {
    C3DVector vector;
    vector.x = 2.0 * (position.x - centreX) / (width - 1);
    // The sign flips because window y grows downwards while y in the view grows upwards.
    vector.y = -2.0 * (position.y - centreY) / (height - 1);
    const double square = 1.0 - vector.x * vector.x - vector.y * vector.y;
    // Outside the sphere z is 0 and the division below pulls the point back to the rim: (2, 0)
    // becomes (1, 0, 0).
    vector.z = square > 0 ? std::sqrt(square) : 0.0;
    const double length = LengthOf(vector);
    if (length <= ShortestDirection)
        return C3DVector();
    vector.x /= length, vector.y /= length, vector.z /= length;
    return vector;
}

bool GetTrackballTurn(const C3DVector &from, const C3DVector &to, double &angle, C3DVector &axis) {
    C3DVector cross;
    cross.x = from.y * to.z - from.z * to.y;
    cross.y = from.z * to.x - from.x * to.z;
    cross.z = from.x * to.y - from.y * to.x;
    const double length = LengthOf(cross);
    // For unit vectors this length is the sine of the angle, so exactly opposite vectors are
    // turned down as well as equal ones.
    if (length <= ShortestDirection)
        return false;
    // Rounding can push the product just past 1, where acos would give NaN.
    const double dot = std::clamp(from.x * to.x + from.y * to.y + from.z * to.z, -1.0, 1.0);
    angle = std::acos(dot) * DegreesPerRadian;
    axis.x = cross.x / length, axis.y = cross.y / length, axis.z = cross.z / length;
    return true;
}

C3DVector GetPointOnDepthPlane(const C3DVector &front, const C3DVector &back, double depth) {
    C3DVector point;
    if (front.z == back.z)
        return point;
    // With front z 1, back z -1 and depth 0, t is 0.5, the midpoint; a depth beyond either point
    // extends the line.
    const double t = (front.z - depth) / (front.z - back.z);
    point.x = front.x + (back.x - front.x) * t;
    point.y = front.y + (back.y - front.y) * t;
    point.z = depth;
    return point;
}

} // namespace Wexel::Graphics
