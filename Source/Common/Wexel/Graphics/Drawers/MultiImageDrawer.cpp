/*
 * Hands the current index to the catalog for both drawing and hit-testing, so the mouse meets the
 * picture on show.
 */
#include "Wexel/Graphics/Drawers/MultiImageDrawer.h"

namespace Wexel::Graphics {

CMultiImageDrawer::CMultiImageDrawer() : m_catalog(0) {}

void CMultiImageDrawer::SetImageIndex(int index) {
    if (index == m_imageIndex)
        return;
    m_imageIndex = index;
    RequestRedraw(Core::C2DRectangle(Core::C2DPoint(), Size()));
}

void CMultiImageDrawer::Draw(IDrawSurface &surface) {
    // The source rectangle has the drawer's size, so a drawer smaller than the picture asks only
    // for its top-left part.
    m_catalog.DrawPart(m_imageIndex, surface, Core::C2DRectangle(Core::C2DPoint(), Size()), Core::C2DPoint(),
                       m_opacity);
}

bool CMultiImageDrawer::HitTest(const Core::C2DPoint &point) {
    return m_catalog.HitTest(m_imageIndex, point, 0.2f, Core::C2DPoint());
}

bool CMultiImageDrawer::SetOpacity(double opacity) {
    m_opacity = opacity;
    return true;
}

} // namespace Wexel::Graphics
