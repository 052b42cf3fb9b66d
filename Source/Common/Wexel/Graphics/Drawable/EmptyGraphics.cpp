/*
 * Hit-tests a half-open rectangle: at width 10, x 9 hits and x 10 misses; an empty size never
 * hits.
 */
#include "Wexel/Graphics/Drawable/EmptyGraphics.h"

namespace Wexel::Graphics {

bool C2DEmptyGraphics::HitTest(const Core::C2DPoint &point) {
    const Core::C2DSize &size = Size();
    return IsHitTestable() && point.x >= 0 && point.y >= 0 && point.x < size.width && point.y < size.height;
}

} // namespace Wexel::Graphics
