#pragma once

#include "Wexel/Graphics/Drawable/2DGraphicsBase.h"

namespace Wexel::Graphics {

// A drawable that draws nothing: a size and its events only. Boxes of skins that group other
// widgets use it; when hit-testable it takes the mouse over its whole rectangle, else never.
class C2DEmptyGraphics : public C2DGraphicsBase {
public:
    explicit C2DEmptyGraphics(bool hitTestable) : C2DGraphicsBase(hitTestable) {}

    void Draw(IDrawSurface &) override {}
    bool HitTest(const Core::C2DPoint &point) override;
    bool IsTransparent() override { return true; }
};

} // namespace Wexel::Graphics
