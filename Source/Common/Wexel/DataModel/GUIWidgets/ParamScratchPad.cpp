/*
 * Joins three parameter controls, one per axis, to a mouse and a keyboard handler and to graphics
 * that draw nothing. Each range or dialog setting goes to both handlers, so the two ways of
 * editing stay in step.
 */
#include "Wexel/DataModel/GUIWidgets/ParamScratchPad.h"

namespace Wexel::DataModel::GUIWidgets {

// The handlers receive the three controls, so those must stay declared before them in the class
// and be constructed first.
CParamScratchPad::CParamScratchPad(Objects::ICaptureParam &x, Objects::ICaptureParam &y, Objects::ICaptureParam &z)
    : m_x(x), m_y(y), m_z(z), m_graphics(true),
      m_mouse(&CLightWidget::GetMouseHandler(), *this, CPadAxes{m_x, m_y, m_z}),
      m_keyboard(&CLightWidget::GetKeyboardHandler(), *this, CPadAxes{m_x, m_y, m_z}) {
    ConnectGraphics();
    SetAutoFocus(true);
}

CParamScratchPad::~CParamScratchPad() {
    // Done here because m_graphics is a member and is already destroyed when the base destructor
    // runs.
    DisconnectGraphics();
}

void CParamScratchPad::SetXPixelRange(int pixels) {
    m_mouse.SetXPixelRange(pixels);
    m_keyboard.SetXPixelRange(pixels);
}

void CParamScratchPad::SetYPixelRange(int pixels) {
    m_mouse.SetYPixelRange(pixels);
    m_keyboard.SetYPixelRange(pixels);
}

void CParamScratchPad::SetZPixelRange(int pixels) {
    m_mouse.SetZPixelRange(pixels);
    m_keyboard.SetZPixelRange(pixels);
}

// Reads the mouse handler's range only, which matches the keyboard's as long as both are set
// through this widget. Adding 0.5 rounds to the nearest pixel: 59.6 gives 60.
int CParamScratchPad::GetXPixelRange() const {
    return static_cast<int>(m_mouse.GetXPixelRange() + 0.5);
}

int CParamScratchPad::GetYPixelRange() const {
    return static_cast<int>(m_mouse.GetYPixelRange() + 0.5);
}

int CParamScratchPad::GetZPixelRange() const {
    return static_cast<int>(m_mouse.GetZPixelRange() + 0.5);
}

void CParamScratchPad::EnableFineEditDialog(bool enable) {
    m_mouse.EnableFineEditDialog(enable);
    m_keyboard.EnableFineEditDialog(enable);
}

} // namespace Wexel::DataModel::GUIWidgets
