#pragma once

#include "Wexel/Core/Events/ArgEventProvider.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Graphics/Drawable/2DGraphics.h"
#include "Wexel/Graphics/Geometry/2DGeometry.h"

namespace Wexel::Graphics {

// The base of drawables: the size with its change event and the redraw-request event. Derived
// classes draw, hit-test and say whether they are transparent.
class C2DGraphicsBase : public virtual I2DGraphics {
public:
    explicit C2DGraphicsBase(bool hitTestable = true) : m_hitTestable(hitTestable) {}
    C2DGraphicsBase(const C2DGraphicsBase &) = delete;
    C2DGraphicsBase &operator=(const C2DGraphicsBase &) = delete;

    void GetSize(Core::C2DSize &size) const override { size = m_size; }
    Core::IEventProvider &GetSizeChangedEvent() override { return m_sizeChanged; }
    // Stores a different size (a negative extent becomes 0) and notifies; an equal one does nothing.
    void SetSize(const Core::C2DSize &size) override;
    bool SetOpacity(double) override { return false; }
    Core::TIArgEventProvider<const Core::C2DRectangle &> &GetRedrawEventProvider() override { return m_redraw; }

    bool IsHitTestable() const { return m_hitTestable; }

protected:
    // Asks the listeners to repaint the rectangle (in the drawable's coordinates).
    void RequestRedraw(const Core::C2DRectangle &rectangle) { m_redraw.Notify(rectangle); }
    const Core::C2DSize &Size() const { return m_size; }

private:
    Core::C2DSize m_size;
    Core::CEventProvider m_sizeChanged;
    Core::TArgEventProvider<const Core::C2DRectangle &> m_redraw;
    bool m_hitTestable;
};

} // namespace Wexel::Graphics
