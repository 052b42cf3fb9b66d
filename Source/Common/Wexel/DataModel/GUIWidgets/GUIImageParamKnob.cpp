/*
 * Joins a knob's film strip and mouse handling to the parameter control and state, which the base
 * class constructs before these members refer to them.
 */
#include "Wexel/DataModel/GUIWidgets/GUIImageParamKnob.h"

namespace Wexel::DataModel::GUIWidgets {

CGUIImageParamKnob::CGUIImageParamKnob(Objects::ICaptureParam &param)
    : CParamEditWidget(param), m_graphics(m_control, m_state),
      m_mouse(&CLightWidget::GetMouseHandler(), *this, m_control, m_state) {
    ConnectGraphics();
    m_graphics.SetImagesCount(2);
}

CGUIImageParamKnob::~CGUIImageParamKnob() {
    DisconnectGraphics();
}

} // namespace Wexel::DataModel::GUIWidgets
