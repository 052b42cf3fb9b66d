/*
 * Translates mouse and key events into calls on a parameter control, working in normalized
 * positions. Handlers first set the control's fine mode from Shift where a move depends on it,
 * then capture, move or reset, and release, and finally pass the event to the base class. A drag
 * is spread over LeftDown, Drag and LeftUp, which share the reference point and start position; a
 * held key is spread over OnKeyDown and OnKeyUp, which share the captured key's scan code.
 */
#include "Wexel/DataModel/GUIWidgets/ParamKnobControls.h"

#include "Wexel/DataModel/Controls/ParamControl.h"
#include "Wexel/DataModel/GUIWidgets/KeyScanCode.h"
#include "Wexel/DataModel/GUIWidgets/PushableWidgetState.h"
#include "Wexel/GUI/Events/Event.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"

namespace Wexel::DataModel::GUIWidgets {

CParamKnobMouseControl::CParamKnobMouseControl(GUI::IMouseTarget *next, GUI::ILightWidget &widget,
                                               Controls::IParamControl &control, CPushableWidgetState &state)
    : CMouseTarget(next), m_widget(widget), m_control(control), m_state(state), m_resetModifier(GUI::ModifierAlt) {}

CParamKnobMouseControl::~CParamKnobMouseControl() = default;

// Scales pixel movement: a ratio of 10 gives 0.1 in fine mode. Outside fine mode, or with a ratio
// of zero or less, movement counts in full, which also avoids dividing by zero.
double CParamKnobMouseControl::GetFineFactor() const {
    return m_control.IsFineMode() && m_control.GetFineRatio() > 0 ? 1.0 / m_control.GetFineRatio() : 1.0;
}

void CParamKnobMouseControl::LeftDown(const GUI::IMouseEvent &event) {
    m_control.SetFineMode(event.IsModifierDown(GUI::ModifierShift));
    // A reset is captured and released at once, and m_dragging is not set, so moving the mouse
    // afterwards does not change the value.
    if (event.IsModifierDown(m_resetModifier)) {
        m_control.Capture();
        m_control.ResetToDefault();
        m_control.Release();
    } else {
        m_dragging = true;
        // The drag is computed from this start and not added up event by event, so rounding in the
        // control cannot build up.
        m_startPosition = m_control.GetNormalizedPosition();
        m_reference = m_lastPoint = event.GetPosition();
        m_fineAtLastEvent = m_control.IsFineMode();
        m_control.Capture();
        m_state.SetPushed(true);
    }
    CMouseTarget::LeftDown(event);
}

void CParamKnobMouseControl::Drag(const GUI::IMouseEvent &event) {
    if (m_dragging) {
        m_control.SetFineMode(event.IsModifierDown(GUI::ModifierShift));
        const bool fine = m_control.IsFineMode();
        // Fine mode changed: the gesture goes on from where it is, so the value never jumps.
        if (fine != m_fineAtLastEvent) {
            // The last point and the position reached there become the new start, so the new
            // factor applies only to later movement. With a range of 60 and a ratio of 10, 6
            // pixels after Shift goes down add 6 * 0.1 / 60 = 0.01.
            m_reference = m_lastPoint;
            m_startPosition = m_control.GetNormalizedPosition();
        }
        const Core::C2DPoint point = event.GetPosition();
        // A zero range would divide by zero; the points are still tracked below.
        if (m_pixelRange != 0) {
            // Moving right or up raises the value, y being smaller further up. With a range of 60,
            // 30 pixels up from a start of 0.25 ask for 30 / 60 + 0.25 = 0.75.
            const int moved = m_horizontal ? point.x - m_reference.x : m_reference.y - point.y;
            m_control.SetNormalizedPosition(moved * GetFineFactor() / m_pixelRange + m_startPosition);
        }
        m_fineAtLastEvent = fine;
        m_lastPoint = point;
    }
    CMouseTarget::Drag(event);
}

void CParamKnobMouseControl::LeftUp(const GUI::IMouseEvent &event) {
    m_control.SetFineMode(event.IsModifierDown(GUI::ModifierShift));
    m_dragging = false;
    m_control.Release();
    m_state.SetPushed(false);
    CMouseTarget::LeftUp(event);
}

void CParamKnobMouseControl::Wheel(const GUI::IMouseWheelEvent &event) {
    m_control.SetFineMode(event.IsModifierDown(GUI::ModifierShift));
    const int notches = event.GetWheelSteps();
    // Kept as a double so that the divisions below are not integer ones: one notch with 11
    // positions gives 1 / 10 = 0.1. Fine mode has no effect on a step between positions.
    const double positions = m_control.GetVisiblePositionsCount();
    double step = 0;
    if (positions > 0)
        step = notches / (positions - 1);
    else if (m_pixelRange != 0)
        step = notches / m_pixelRange * GetFineFactor();
    // An event of less than a whole notch opens no gesture.
    if (notches != 0) {
        m_control.Capture();
        m_control.SetNormalizedPosition(m_control.GetNormalizedPosition() + step);
        m_control.Release();
    }
    // The wheel has no button release to end its gesture, so fine mode is switched off here.
    m_control.SetFineMode(false);
    CMouseTarget::Wheel(event);
}

// The capture stays open until RightUp releases it, so the two methods must stay paired.
void CParamKnobMouseControl::RightDown(const GUI::IMouseEvent &event) {
    m_control.Capture();
    m_control.ResetToDefault();
    CMouseTarget::RightDown(event);
}

void CParamKnobMouseControl::RightUp(const GUI::IMouseEvent &event) {
    m_control.Release();
    CMouseTarget::RightUp(event);
}

void CParamKnobMouseControl::LeftDoubleClick(const GUI::IMouseEvent &event) {
    OpenFineEditDialog(m_dialog, m_control, m_widget, event.GetPosition());
    CMouseTarget::LeftDoubleClick(event);
}

CParamKnobKeyboardControl::CParamKnobKeyboardControl(GUI::IKeyboardTarget *next, GUI::ILightWidget &widget,
                                                     Controls::IParamControl &control)
    : CKeyboardTarget(next), m_widget(widget), m_control(control) {}

CParamKnobKeyboardControl::~CParamKnobKeyboardControl() = default;

// Gives the normalized distance of one step: 5 visible positions give 1 / 4 = 0.25. Without
// positions it is one pixel's share, so a range of 60 gives 1 / 60, or 1 / 600 in fine mode with a
// ratio of 10. A zero range gives 0, and the keys then move nothing.
double CParamKnobKeyboardControl::GetStep() const {
    const double positions = m_control.GetVisiblePositionsCount();
    if (positions > 0)
        return 1.0 / (positions - 1);
    if (m_pixelRange == 0)
        return 0;
    // A ratio below 1 is ignored, so Shift cannot make a step larger.
    const double factor =
        m_control.IsFineMode() && m_control.GetFineRatio() >= 1 ? 1.0 / m_control.GetFineRatio() : 1.0;
    return factor / m_pixelRange;
}

void CParamKnobKeyboardControl::Step(const GUI::IKeyEvent &event, double steps) {
    // Tested before Capture, while no gesture is open: the first press records its key and later
    // repeats leave it alone. Arrows and page keys have key codes of their own and need no record.
    if (!m_control.IsCaptured() && event.GetKeyCode() == GUI::KeyNone)
        m_capturingScanCode = ScanCodeOf(event);
    m_control.Capture();
    m_control.SetNormalizedPosition(m_control.GetNormalizedPosition() + GetStep() * steps);
}

void CParamKnobKeyboardControl::OnKeyDown(const GUI::IKeyEvent &event) {
    m_control.SetFineMode(event.IsModifierDown(GUI::ModifierShift));
    // One event may stand for several presses, so a repeat count of 3 moves three steps at once.
    const double repeats = event.GetRepeatCount();
    // Applies to "+" and "-" only; the arrows and page keys raise or lower the position whatever
    // the reverse flag.
    const double along = m_control.IsReverse() ? -repeats : repeats;
    switch (event.GetKeyCode()) {
    case GUI::KeyNone:
        switch (event.GetCharacter()) {
        case '+':
            Step(event, along);
            break;
        case '-':
            Step(event, -along);
            break;
        case 'D':
        case 'd':
            // A reset is a whole gesture of its own.
            m_control.Capture();
            m_control.ResetToDefault();
            m_control.Release();
            break;
        case 'E':
        case 'e':
            // A key event brings no point to open at, so the origin is passed.
            OpenFineEditDialog(m_dialog, m_control, m_widget, Core::C2DPoint(0, 0));
            break;
        default:
            break;
        }
        break;
    case GUI::KeyUp:
    case GUI::KeyRight:
        Step(event, repeats);
        break;
    case GUI::KeyDown:
    case GUI::KeyLeft:
        Step(event, -repeats);
        break;
    case GUI::KeyPageUp:
        Step(event, repeats * m_control.GetLargeStepFactor());
        break;
    case GUI::KeyPageDown:
        Step(event, -repeats * m_control.GetLargeStepFactor());
        break;
    default:
        break;
    }
    CKeyboardTarget::OnKeyDown(event);
}

void CParamKnobKeyboardControl::OnKeyUp(const GUI::IKeyEvent &event) {
    m_control.SetFineMode(event.IsModifierDown(GUI::ModifierShift));
    // AcceptsKey compares the key with m_capturingScanCode, so the code may be cleared only after
    // this test.
    if (AcceptsKey(event)) {
        m_capturingScanCode = -1;
        m_control.Release();
    }
    CKeyboardTarget::OnKeyUp(event);
}

// Keys that neither the Shift test nor IsStepKey accepts are left to the base class to decide.
bool CParamKnobKeyboardControl::AcceptsKey(const GUI::IKeyEvent &event) {
    return event.GetKeyCode() == GUI::KeyShift || IsStepKey(event, m_capturingScanCode) ||
           CKeyboardTarget::AcceptsKey(event);
}

} // namespace Wexel::DataModel::GUIWidgets
