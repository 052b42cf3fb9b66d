#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/DataModel/Controls/ParamViewer.h"
#include "Wexel/DataModel/GUIWidgets/GUISkinParamLinearMeterGraphics.h"
#include "Wexel/DataModel/GUIWidgets/InactiveWidgetState.h"
#include "Wexel/Graphics/Drawable/2DGraphicsBase.h"
#include "Wexel/Graphics/Drawers/MultiFilmStripDrawer.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"

#include <cstdint>

namespace Wexel::Graphics {
class ISharedBitmap;
}

namespace Wexel::DataModel::GUIWidgets {

// What a film-strip meter shows: the frame of the parameter's display position, from the active
// strip (1), or the inactive one (0) while the widget is disabled. Viewer and state are not owned.
class CGUIImageParamMeterGraphics : public Graphics::C2DGraphicsBase {
public:
    CGUIImageParamMeterGraphics(Controls::IParamViewer &viewer,
                                Core::TIConstValue<InactiveWidget::EStateValue> &state);
    ~CGUIImageParamMeterGraphics() override;

    // Frames per strip, and the viewer's positions count; at least 1.
    void SetImagesCount(int count);
    int GetImagesCount() const { return m_imagesCount; }
    // 1: frames stacked top to bottom (the default); 0: side by side.
    void SetImageOrientation(int vertical) { m_drawer.SetVertical(vertical != 0); }
    void SetNormalImage(int strip, const Graphics::ISharedBitmap &image, const Graphics::ISharedBitmap *mask);
    void SetAlphaImage(int strip, const Graphics::ISharedBitmap &image, const Graphics::ISharedBitmap *mask,
                       uint8_t alpha);
    void FitSizeToImages();
    Graphics::CMultiFilmStripDrawer &GetDrawer() { return m_drawer; }

    void Draw(Graphics::IDrawSurface &surface) override { m_drawer.Draw(surface); }
    bool HitTest(const Core::C2DPoint &point) override { return m_drawer.HitTest(point); }
    bool SetOpacity(double opacity) override { return m_drawer.SetOpacity(opacity); }
    bool IsTransparent() override { return m_drawer.IsTransparent(); }
    void SetSize(const Core::C2DSize &size) override;

private:
    void UpdateFrame();
    void RelayRedraw(const Core::C2DRectangle &rectangle) { RequestRedraw(rectangle); }

    Controls::IParamViewer &m_viewer;
    Core::TIConstValue<InactiveWidget::EStateValue> &m_state;
    Graphics::CMultiFilmStripDrawer m_drawer;
    int m_imagesCount = 2;
    Core::TCommand<CGUIImageParamMeterGraphics> m_update;
    Core::TArgCommand<CGUIImageParamMeterGraphics, const Core::C2DRectangle &> m_redraw;
};

// The meter of the skins (IMAGE_PARAM_METER): a knob that cannot be turned. It takes no input.
class CGUIImageParamMeter : public GUI::CLightWidget {
public:
    explicit CGUIImageParamMeter(Objects::IConstCaptureParam &param);
    ~CGUIImageParamMeter() override;

    Controls::CParamViewer &GetViewer() { return m_viewer; }
    CGUIImageParamMeterGraphics &GetMeterGraphics() { return m_graphics; }
    Graphics::I2DGraphics &GetGraphics() override { return m_graphics; }

private:
    Controls::CParamViewer m_viewer;
    CInactiveWidgetState m_state;
    CGUIImageParamMeterGraphics m_graphics;
};

// The linear meter's drawable: active and inactive picture sets.
class CGUIImageParamLinearMeterGraphics
    : public TGUISkinParamLinearMeterGraphics<InactiveWidget::EStateValue, 2, GUI::IWidgetBase::EWidgetState> {
public:
    CGUIImageParamLinearMeterGraphics(Controls::IParamViewer &viewer,
                                      Core::TIConstValue<GUI::IWidgetBase::EWidgetState> &state);

protected:
    int MapState(GUI::IWidgetBase::EWidgetState state) const override {
        return state == GUI::IWidgetBase::Disabled ? InactiveWidget::Inactive : InactiveWidget::Active;
    }
};

// The bar meter of the skins (IMAGE_PARAM_LINEAR_METER): a bar lit up to the parameter's display
// position, with an optional thumb. It takes no input.
class CGUIImageParamLinearMeter : public GUI::CLightWidget {
public:
    explicit CGUIImageParamLinearMeter(Objects::IConstCaptureParam &param);
    ~CGUIImageParamLinearMeter() override;

    Controls::CParamViewer &GetViewer() { return m_viewer; }
    CGUIImageParamLinearMeterGraphics &GetMeterGraphics() { return m_graphics; }
    Graphics::I2DGraphics &GetGraphics() override { return m_graphics; }

private:
    Controls::CParamViewer m_viewer;
    CGUIImageParamLinearMeterGraphics m_graphics;
};

} // namespace Wexel::DataModel::GUIWidgets
