/*
 * Fills the drawable with one colour; a new colour requests a redraw, while a new opacity shows
 * only at the next drawing.
 */
#include "Wexel/Graphics/Drawers/ColorDrawer.h"

#include "Wexel/Graphics/Drawing/DrawingRoutines.h"

namespace Wexel::Graphics {

CColorDrawer::CColorDrawer(const CRGBColor &color, bool hitTestable)
    : C2DGraphicsBase(hitTestable), m_color(color) {}

void CColorDrawer::Draw(IDrawSurface &surface) {
    SetSourceColor(surface, m_color, m_opacity);
    FillRectangle(surface, Core::C2DRectangle(Core::C2DPoint(), Size()));
}

bool CColorDrawer::SetOpacity(double opacity) {
    m_opacity = opacity;
    // True because Draw applies the opacity with the colour; the caller must not compose it again.
    return true;
}

void CColorDrawer::SetColor(const CRGBColor &color) {
    if (color == m_color)
        return;
    m_color = color;
    RequestRedraw(Core::C2DRectangle(Core::C2DPoint(), Size()));
}

} // namespace Wexel::Graphics
