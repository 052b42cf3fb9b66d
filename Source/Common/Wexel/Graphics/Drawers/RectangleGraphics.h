#pragma once

#include "Wexel/Graphics/Drawable/2DGraphicsBase.h"
#include "Wexel/Graphics/Surface/RGBColor.h"

namespace Wexel::Graphics {

// A one-pixel outline of its whole rectangle, on the centres of the border pixels, in one colour
// at its opacity: the selection of a zoom pad. It never takes the mouse.
class C2DRectangleGraphics : public C2DGraphicsBase {
public:
    C2DRectangleGraphics() : C2DGraphicsBase(false) {}

    void Draw(IDrawSurface &surface) override;
    bool HitTest(const Core::C2DPoint &) override { return false; }
    bool SetOpacity(double opacity) override;
    bool IsTransparent() override { return true; }

    void SetColor(const CRGBColor &color);
    const CRGBColor &GetColor() const { return m_color; }

private:
    CRGBColor m_color{255, 255, 255};
    double m_opacity = 1.0;
};

} // namespace Wexel::Graphics
