#pragma once

#include "Wexel/Graphics/Drawable/2DSize.h"

namespace Wexel::Core {
struct C2DPoint;
struct C2DRectangle;
template <class Arg> class TIArgEventProvider;
} // namespace Wexel::Core

namespace Wexel::Graphics {

class IDrawSurface;

// Something that draws itself on a drawing surface: every drawable of the drawing layer, every
// widget's content and every light widget's content.
class I2DDrawer {
public:
    // Draws with the surface's origin at the drawable's top-left corner, in the drawable's own size.
    virtual void Draw(IDrawSurface &surface) = 0;
    // Whether the point, in the drawable's coordinates, belongs to its content.
    virtual bool HitTest(const Core::C2DPoint &point) = 0;
    // True when the drawable applies the opacity (0..1) itself when it draws; false when it cannot
    // and the caller composes it.
    virtual bool SetOpacity(double opacity) = 0;
    virtual ~I2DDrawer() = default;
};

// A drawable with a size that asks to be redrawn.
class I2DGraphics : public virtual I2DDrawer, public virtual IConst2DSize, public virtual I2DSize {
public:
    // Notified with the rectangle, in the drawable's coordinates, that needs repainting.
    virtual Core::TIArgEventProvider<const Core::C2DRectangle &> &GetRedrawEventProvider() = 0;
    // True when drawing may leave parts of the drawable's rectangle uncovered.
    virtual bool IsTransparent() = 0;
    ~I2DGraphics() override = default;
};

} // namespace Wexel::Graphics
