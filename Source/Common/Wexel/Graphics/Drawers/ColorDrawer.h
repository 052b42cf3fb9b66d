#pragma once

#include "Wexel/Graphics/Drawable/2DGraphicsBase.h"
#include "Wexel/Graphics/Surface/RGBColor.h"

namespace Wexel::Graphics {

// Fills its whole rectangle with one colour at its opacity: colour areas of skins, panes.
class CColorDrawer : public C2DGraphicsBase {
public:
    CColorDrawer(const CRGBColor &color, bool hitTestable);

    void Draw(IDrawSurface &surface) override;
    // The hit-testable flag, wherever the point is.
    bool HitTest(const Core::C2DPoint &) override { return IsHitTestable(); }
    bool SetOpacity(double opacity) override;
    bool IsTransparent() override { return false; }

    void SetColor(const CRGBColor &color);
    const CRGBColor &GetColor() const { return m_color; }

private:
    CRGBColor m_color;
    double m_opacity = 1.0;
};

} // namespace Wexel::Graphics
