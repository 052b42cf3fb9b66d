#include "Wexel/DataModel/GUIWidgets/GUIImageParamKnob.h"

namespace Wexel::DataModel::GUIWidgets {

CGUIImageParamKnob::CGUIImageParamKnob(Objects::ICaptureParam &param)
    : m_control(param), m_state(*this), m_graphics(m_control, m_state),
      m_mouse(&CLightWidget::GetMouseHandler(), *this, m_control, m_state),
      m_keyboard(&CLightWidget::GetKeyboardHandler(), *this, m_control) {
    ConnectGraphics();
    SetAutoFocus(true);
    m_graphics.SetImagesCount(2);
}

CGUIImageParamKnob::~CGUIImageParamKnob() {
    DisconnectGraphics();
}

void CGUIImageParamKnob::SetPixelRange(int pixels) {
    m_mouse.SetPixelRange(pixels);
    m_keyboard.SetPixelRange(pixels);
}

} // namespace Wexel::DataModel::GUIWidgets
