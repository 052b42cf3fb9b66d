/*
 * Strokes a rectangle inset by half a pixel, so that the outline stays within the drawable.
 */
#include "Wexel/Graphics/Drawers/RectangleGraphics.h"

#include "Wexel/Graphics/Drawing/DrawingRoutines.h"
#include "Wexel/Graphics/Surface/DrawSurface.h"

namespace Wexel::Graphics {

void C2DRectangleGraphics::Draw(IDrawSurface &surface) {
    const Core::C2DSize &size = Size();
    // A zero extent would give the path a width or height of -1.
    if (size.width < 1 || size.height < 1)
        return;
    SetSourceColor(surface, m_color, m_opacity);
    surface.GetSettings().SetLineWidth(1.0);
    // Whatever path the surface still held would be stroked too.
    surface.GetPath().Clear();
    // At width 10 the path runs from 0.5 to 9.5, and the stroke covers pixels 0 to 9.
    surface.GetPath().Rectangle(0.5, 0.5, size.width - 1, size.height - 1);
    surface.StrokePath();
}

bool C2DRectangleGraphics::SetOpacity(double opacity) {
    m_opacity = opacity;
    return true;
}

void C2DRectangleGraphics::SetColor(const CRGBColor &color) {
    if (color == m_color)
        return;
    m_color = color;
    RequestRedraw(Core::C2DRectangle(Core::C2DPoint(), Size()));
}

} // namespace Wexel::Graphics
