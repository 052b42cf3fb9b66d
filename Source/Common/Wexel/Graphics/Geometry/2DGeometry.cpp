/*
 * Does the integer arithmetic behind points and rectangles. Operations on two rectangles compare
 * edges computed as position plus extent, so they expect extents that are not negative; Normalize
 * brings a rectangle into that form.
 */
#include "Wexel/Graphics/Geometry/2DGeometry.h"

#include <algorithm>

namespace Wexel::Core {

C2DVector C2DVector::Between(const C2DPoint &from, const C2DPoint &to) {
    return C2DVector(to.x - from.x, to.y - from.y);
}

bool C2DPoint::IsInside(const C2DRectangle &r) const {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

C2DRectangle C2DRectangle::FromCorners(const C2DPoint &a, const C2DPoint &b) {
    // The + 1 counts the far corner's own pixel: x from 3 to 5 gives a width of 3.
    return C2DRectangle(a.x, a.y, b.x - a.x + 1, b.y - a.y + 1);
}

void C2DRectangle::Normalize() {
    if (width < 0) {
        // The position moves while the width is still negative: x 10 with width -4 becomes x 6
        // with width 4.
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
}

C2DRectangle C2DRectangle::Intersection(const C2DRectangle &a, const C2DRectangle &b) {
    C2DRectangle result;
    result.x = std::max(a.x, b.x);
    result.y = std::max(a.y, b.y);
    // For x 0, width 4 and x 10, width 5 this is 4 - 10 = -6, which is raised to 0.
    result.width = std::max(std::min(a.x + a.width, b.x + b.width) - result.x, 0);
    result.height = std::max(std::min(a.y + a.height, b.y + b.height) - result.y, 0);
    return result;
}

void C2DRectangle::Union(const C2DRectangle &other) {
    const int32_t left = std::min(x, other.x);
    const int32_t top = std::min(y, other.y);
    // The extents are computed before x and y are overwritten, because the far edges need the old
    // position.
    width = std::max(std::max(x + width, other.x + other.width) - left, 0);
    height = std::max(std::max(y + height, other.y + other.height) - top, 0);
    x = left;
    y = top;
}

namespace {

// Subtraction along one axis of a band of other that spans the rectangle across the other axis:
// keeps the part before other when other reaches past the end, or the part after other when other
// covers the start.
void SubtractOnAxis(int32_t &position, int32_t &extent, int32_t otherPosition, int32_t otherExtent) {
    if (otherPosition > position) {
        // From 0 to 10, a band from 6 to 14 leaves an extent of 6; a band from 3 to 5 would leave
        // two pieces, so nothing changes.
        if (otherPosition + otherExtent >= position + extent && position + extent > otherPosition)
            extent = otherPosition - position;
        return;
    }
    const int32_t covered = otherPosition + otherExtent - position;
    if (covered > 0) {
        extent -= covered;
        position += covered;
    }
}

} // namespace

void C2DRectangle::Subtract(const C2DRectangle &other) {
    if (other.x <= x && x + width <= other.x + other.width)
        SubtractOnAxis(y, height, other.y, other.height);
    else if (other.y <= y && y + height <= other.y + other.height)
        SubtractOnAxis(x, width, other.x, other.width);
    // A band reaching past the end leaves a negative extent: 10 less 15 covered is -5, raised to 0
    // here.
    width = std::max(width, 0);
    height = std::max(height, 0);
}

} // namespace Wexel::Core
