#pragma once

#include "Wexel/Core/Events/ArgEventProvider.h"
#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Graphics/Drawable/2DGraphics.h"
#include "Wexel/Graphics/Geometry/2DGeometry.h"

namespace Wexel::AppEngine {

// A drawable whose drawing is another's, which can be replaced: a sub-skin draws through one its
// skin's background, whatever skin it holds now. The inner drawable's redraw requests and size
// changes come out as the wrapper's own. Without an inner drawable it draws nothing, is hit
// nowhere, is transparent, has no size and ignores a new one.
class CGraphicsWrapper : public virtual Graphics::I2DGraphics {
public:
    CGraphicsWrapper();
    CGraphicsWrapper(const CGraphicsWrapper &) = delete;
    CGraphicsWrapper &operator=(const CGraphicsWrapper &) = delete;
    ~CGraphicsWrapper() override;

    // Hands back the previous inner drawable, which the caller deletes; the wrapper never owns one.
    Graphics::I2DGraphics *SetInner(Graphics::I2DGraphics *inner);
    Graphics::I2DGraphics *GetInner() const { return m_inner; }

    void Draw(Graphics::IDrawSurface &surface) override;
    bool HitTest(const Core::C2DPoint &point) override;
    bool SetOpacity(double opacity) override;
    void GetSize(Core::C2DSize &size) const override;
    Core::IEventProvider &GetSizeChangedEvent() override { return m_sizeChanged; }
    void SetSize(const Core::C2DSize &size) override;
    Core::TIArgEventProvider<const Core::C2DRectangle &> &GetRedrawEventProvider() override { return m_redraw; }
    bool IsTransparent() override;

private:
    void RelayRedraw(const Core::C2DRectangle &rectangle) { m_redraw.Notify(rectangle); }
    void RelaySize() { m_sizeChanged.Notify(); }

    Graphics::I2DGraphics *m_inner = nullptr;
    Core::TArgCommand<CGraphicsWrapper, const Core::C2DRectangle &> m_redrawRelay;
    Core::TCommand<CGraphicsWrapper> m_sizeRelay;
    Core::CEventProvider m_sizeChanged;
    Core::TArgEventProvider<const Core::C2DRectangle &> m_redraw;
};

} // namespace Wexel::AppEngine
