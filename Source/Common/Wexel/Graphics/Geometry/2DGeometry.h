#pragma once

#include <cstdint>

namespace Wexel::Core {

// The integer pixel values of the drawing layer, the windows, the widgets and the layout engine:
// plain values without invariants. A rectangle is its top-left corner plus its extent; its right
// (x + width) and bottom (y + height) edges are exclusive, and it is empty when its width or height
// is 0. Arithmetic is plain 32-bit integer arithmetic.

struct C2DPoint;
struct C2DRectangle;

// An offset between two points.
struct C2DVector {
    int32_t x = 0;
    int32_t y = 0;

    C2DVector() = default;
    C2DVector(int32_t x_, int32_t y_) : x(x_), y(y_) {}

    // to - from, coordinate by coordinate.
    static C2DVector Between(const C2DPoint &from, const C2DPoint &to);

    bool operator==(const C2DVector &other) const { return x == other.x && y == other.y; }
    bool operator!=(const C2DVector &other) const { return !(*this == other); }
    void Negate() { x = -x, y = -y; }

    int32_t GetX() const { return x; }
    int32_t GetY() const { return y; }
    void SetX(int32_t value) { x = value; }
    void SetY(int32_t value) { y = value; }
};

// A position.
struct C2DPoint {
    int32_t x = 0;
    int32_t y = 0;

    C2DPoint() = default;
    C2DPoint(int32_t x_, int32_t y_) : x(x_), y(y_) {}

    bool operator==(const C2DPoint &other) const { return x == other.x && y == other.y; }
    bool operator!=(const C2DPoint &other) const { return !(*this == other); }
    C2DPoint &operator+=(const C2DVector &offset) {
        x += offset.x, y += offset.y;
        return *this;
    }
    // Left and top edges belong to the rectangle, right and bottom edges do not.
    bool IsInside(const C2DRectangle &rectangle) const;

    int32_t GetX() const { return x; }
    int32_t GetY() const { return y; }
    void SetX(int32_t value) { x = value; }
    void SetY(int32_t value) { y = value; }
};

// An extent; negative until a rectangle holding it is normalised.
struct C2DSize {
    int32_t width = 0;
    int32_t height = 0;

    C2DSize() = default;
    C2DSize(int32_t width_, int32_t height_) : width(width_), height(height_) {}

    bool operator==(const C2DSize &other) const { return width == other.width && height == other.height; }
    bool operator!=(const C2DSize &other) const { return !(*this == other); }
};

// Laid out as a point followed by a size, so that it is built from and split into the two.
struct C2DRectangle {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    C2DRectangle() = default;
    C2DRectangle(int32_t x_, int32_t y_, int32_t width_, int32_t height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    C2DRectangle(const C2DPoint &position, const C2DSize &size)
        : x(position.x), y(position.y), width(size.width), height(size.height) {}
    // Both corners inclusive: (3, 4) to (3, 4) is one pixel.
    static C2DRectangle FromCorners(const C2DPoint &a, const C2DPoint &b);

    void Set(int32_t x_, int32_t y_, int32_t width_, int32_t height_) { x = x_, y = y_, width = width_, height = height_; }
    C2DPoint GetPosition() const { return C2DPoint(x, y); }
    C2DSize GetSize() const { return C2DSize(width, height); }
    bool IsEmpty() const { return width == 0 || height == 0; }

    bool operator==(const C2DRectangle &other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
    bool operator!=(const C2DRectangle &other) const { return !(*this == other); }

    void Offset(const C2DVector &offset) { x += offset.x, y += offset.y; }
    // A negative width or height moves the position back by it and becomes positive.
    void Normalize();
    // The common part. Disjoint rectangles give width or height 0 at the larger of the two
    // positions, which is kept.
    static C2DRectangle Intersection(const C2DRectangle &a, const C2DRectangle &b);
    // Grows to cover other; an empty other is not skipped (it pulls the union out to its position).
    void Union(const C2DRectangle &other);
    // Loses the part covered by other where what remains is again one rectangle (other spans this
    // one across and covers one end); otherwise unchanged. Fully covered, it ends with height 0 at
    // other's bottom edge.
    void Subtract(const C2DRectangle &other);
};

// A segment.
struct C2DLine {
    C2DPoint start;
    C2DPoint end;

    C2DLine() = default;
    C2DLine(const C2DPoint &start_, const C2DPoint &end_) : start(start_), end(end_) {}
    void Offset(const C2DVector &offset) { start += offset, end += offset; }
};

struct C2DCircle {
    C2DPoint centre;
    int32_t radius = 0;

    C2DCircle() = default;
    C2DCircle(const C2DPoint &centre_, int32_t radius_) : centre(centre_), radius(radius_) {}
    void Offset(const C2DVector &offset) { centre += offset; }
    C2DRectangle GetBoundingRectangle() const {
        return C2DRectangle(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius);
    }
};

// A position in real coordinates (the XY controls' values).
struct C2DDoublePoint {
    double x = 0;
    double y = 0;

    C2DDoublePoint() = default;
    C2DDoublePoint(double x_, double y_) : x(x_), y(y_) {}
    bool operator==(const C2DDoublePoint &other) const { return x == other.x && y == other.y; }
    bool operator!=(const C2DDoublePoint &other) const { return !(*this == other); }
};

} // namespace Wexel::Core
