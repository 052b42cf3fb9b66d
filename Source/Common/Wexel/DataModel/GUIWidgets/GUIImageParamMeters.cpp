/*
 * Builds two display-only meters, each a viewer on a constant parameter feeding a drawable that
 * also follows the widget's state; clicks do not give them the focus.
 */
#include "Wexel/DataModel/GUIWidgets/GUIImageParamMeters.h"

namespace Wexel::DataModel::GUIWidgets {

CGUIImageParamMeter::CGUIImageParamMeter(Objects::IConstCaptureParam &param)
    : m_viewer(param), m_state(*this), m_graphics(m_viewer, m_state) {
    ConnectGraphics();
    SetFocusOnClick(false);
}

CGUIImageParamMeter::~CGUIImageParamMeter() {
    DisconnectGraphics();
}

CGUIImageParamLinearMeterGraphics::CGUIImageParamLinearMeterGraphics(
    Controls::IParamViewer &viewer, Core::TIConstValue<GUI::IWidgetBase::EWidgetState> &state)
    : TGUISkinParamLinearMeterGraphics(viewer, state) {
    // While the base constructor runs, a virtual call cannot reach this class's MapState, so the
    // refresh is made here.
    Refresh();
}

CGUIImageParamLinearMeter::CGUIImageParamLinearMeter(Objects::IConstCaptureParam &param)
    : m_viewer(param), m_graphics(m_viewer, GetStateValue()) {
    SetFocusOnClick(false);
    ConnectGraphics();
}

CGUIImageParamLinearMeter::~CGUIImageParamLinearMeter() {
    DisconnectGraphics();
}

} // namespace Wexel::DataModel::GUIWidgets
