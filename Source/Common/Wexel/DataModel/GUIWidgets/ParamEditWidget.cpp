/*
 * Ties one parameter control to the widget's keyboard handler and keeps mouse and keys on the same
 * pixel range.
 */
#include "Wexel/DataModel/GUIWidgets/ParamEditWidget.h"

namespace Wexel::DataModel::GUIWidgets {

CParamEditWidget::CParamEditWidget(Objects::ICaptureParam &param)
    : m_control(param), m_state(*this), m_keyboard(&CLightWidget::GetKeyboardHandler(), *this, m_control) {
    SetAutoFocus(true);
}

void CParamEditWidget::SetPixelRange(int pixels) {
    // KnobMouse() is pure virtual here, so this method must not be called from the base
    // constructor.
    KnobMouse().SetPixelRange(pixels);
    m_keyboard.SetPixelRange(pixels);
}

} // namespace Wexel::DataModel::GUIWidgets
