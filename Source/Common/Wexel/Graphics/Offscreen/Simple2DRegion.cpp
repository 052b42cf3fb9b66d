/*
 * Wraps one owned GDI region and offers clipping, moving and bounding boxes. Clipping and moving
 * change it in place, while Clone and GetIntersectionBox write to a second region.
 */
#include "Wexel/Graphics/Offscreen/Simple2DRegion.h"

#include <windows.h>

namespace Wexel::Graphics {
namespace {

HRGN CreateRectangleRegion(const Core::C2DRectangle &r) {
    // GDI takes right and bottom edges that lie outside the region: x 10 with width 5 passes 15
    // and covers 10 to 14.
    return CreateRectRgn(r.x, r.y, r.x + r.width, r.y + r.height);
}

} // namespace

CSimple2DRegion::CSimple2DRegion(const Core::C2DRectangle &rectangle) : m_region(CreateRectangleRegion(rectangle)) {}

CSimple2DRegion::~CSimple2DRegion() {
    if (m_region)
        DeleteObject(m_region);
}

Core::C2DRectangle &CSimple2DRegion::GetBoundingBox(Core::C2DRectangle &box) const {
    RECT r;
    if (GetRgnBox(m_region, &r))
        box = Core::C2DRectangle(r.left, r.top, r.right - r.left, r.bottom - r.top);
    else
        box = Core::C2DRectangle();
    return box;
}

bool CSimple2DRegion::IsEmpty() const {
    Core::C2DRectangle box;
    return GetBoundingBox(box).IsEmpty();
}

ISimple2DRegion *CSimple2DRegion::Clone() const {
    // CombineRgn needs an existing destination, so the copy starts as an empty region and is then
    // overwritten.
    CSimple2DRegion *copy = new CSimple2DRegion(Core::C2DRectangle());
    CombineRgn(copy->m_region, m_region, nullptr, RGN_COPY);
    return copy;
}

void CSimple2DRegion::IntersectWithRectangle(const Core::C2DRectangle &rectangle) {
    HRGN other = CreateRectangleRegion(rectangle);
    // The destination may also be a source, so m_region keeps the same handle.
    CombineRgn(m_region, other, m_region, RGN_AND);
    DeleteObject(other);
}

void CSimple2DRegion::Offset(const Core::C2DPoint &offset) { OffsetRgn(m_region, offset.x, offset.y); }

Core::C2DRectangle &CSimple2DRegion::GetIntersectionBox(Core::C2DRectangle &box,
                                                        const Core::C2DRectangle &rectangle) const {
    CSimple2DRegion part(rectangle);
    // The temporary region takes the result: a region (0, 0, 10, 10) and a rectangle (5, 5, 10,
    // 10) give (5, 5, 5, 5).
    CombineRgn(part.m_region, part.m_region, m_region, RGN_AND);
    return part.GetBoundingBox(box);
}

} // namespace Wexel::Graphics
