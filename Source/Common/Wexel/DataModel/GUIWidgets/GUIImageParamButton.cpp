/*
 * Wires a parameter button from members built in dependency order: the parameter control and
 * pushable state come first because the film strip and the user control refer to them.
 */
#include "Wexel/DataModel/GUIWidgets/GUIImageParamButton.h"

namespace Wexel::DataModel::GUIWidgets {

CGUIImageParamButton::CGUIImageParamButton(Objects::ICaptureParam &param)
    : m_control(param), m_state(*this), m_graphics(m_control, m_state),
      m_userControl(&CLightWidget::GetMouseHandler(), &CLightWidget::GetKeyboardHandler(), *this, m_control, m_state) {
    SetAutoFocus(true);
    ConnectGraphics();
    m_graphics.SetImagesCount(2);
}

CGUIImageParamButton::~CGUIImageParamButton() {
    DisconnectGraphics();
}

} // namespace Wexel::DataModel::GUIWidgets
