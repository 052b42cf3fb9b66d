#pragma once

#include "Wexel/DataModel/Controls/ParamViewer.h"
#include "Wexel/DataModel/GUIWidgets/GUISkinParamLinearMeterGraphics.h"
#include "Wexel/DataModel/GUIWidgets/InactiveWidgetState.h"
#include "Wexel/DataModel/GUIWidgets/ParamFilmStripGraphics.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"

namespace Wexel::DataModel::GUIWidgets {

// What a film-strip meter shows: the active strip (1), or the inactive one (0) while the widget is
// disabled.
using CGUIImageParamMeterGraphics = TParamFilmStripGraphics<InactiveWidget::EStateValue, 2>;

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
