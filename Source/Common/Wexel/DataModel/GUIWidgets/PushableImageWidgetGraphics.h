#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/Value.h"
#include "Wexel/DataModel/GUIWidgets/PushableWidgetState.h"
#include "Wexel/Graphics/Drawable/2DGraphicsBase.h"
#include "Wexel/Graphics/Drawers/MultiImageDrawer.h"

#include <cstdint>

namespace Wexel::Graphics {
class ISharedBitmap;
}

namespace Wexel::DataModel::GUIWidgets {

// What an image button shows: one picture per visual state of a pushable widget (slot n for state
// n, 0 disabled to 4 pushed), the one of the current state. The pictures are drawn at their own
// size from the top-left corner however large the widget is made. The state is not owned and
// outlives the graphics.
class CPushableImageWidgetGraphics : public Graphics::C2DGraphicsBase {
public:
    explicit CPushableImageWidgetGraphics(Core::TIConstValue<PushableWidget::EStateValue> &state);
    ~CPushableImageWidgetGraphics() override;

    // A slot of 5 or more is ignored.
    void SetNormalImage(int slot, const Graphics::ISharedBitmap &image, const Graphics::ISharedBitmap *mask);
    void SetAlphaImage(int slot, const Graphics::ISharedBitmap &image, const Graphics::ISharedBitmap *mask,
                       uint8_t alpha);
    // The largest picture becomes the size; once the slots are filled.
    void FitSizeToImages();
    Graphics::CMultiImageDrawer &GetDrawer() { return m_drawer; }

    // I2DDrawer and I2DGraphics: the drawer's.
    void Draw(Graphics::IDrawSurface &surface) override { m_drawer.Draw(surface); }
    bool HitTest(const Core::C2DPoint &point) override { return m_drawer.HitTest(point); }
    bool SetOpacity(double opacity) override { return m_drawer.SetOpacity(opacity); }
    bool IsTransparent() override { return m_drawer.IsTransparent(); }

private:
    void UpdateImageIndex();
    void RelayRedraw(const Core::C2DRectangle &rectangle) { RequestRedraw(rectangle); }

    Core::TIConstValue<PushableWidget::EStateValue> &m_state;
    Graphics::CMultiImageDrawer m_drawer;
    Core::TCommand<CPushableImageWidgetGraphics> m_stateCommand;
    Core::TArgCommand<CPushableImageWidgetGraphics, const Core::C2DRectangle &> m_redraw;
};

} // namespace Wexel::DataModel::GUIWidgets
