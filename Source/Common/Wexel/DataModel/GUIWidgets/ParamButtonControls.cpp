/*
 * Turns mouse and key events into gestures on a parameter, for a button that steps on release and
 * for a switch that is on while held. Both capture the parameter when pushed, release it when let
 * go and show this in the pushable state. Leaving the widget ends the gesture but remembers the
 * hold, so that entering again resumes it. The handlers pass their event on to the next target
 * after their own work.
 */
#include "Wexel/DataModel/GUIWidgets/ParamButtonControls.h"

#include "Wexel/DataModel/Controls/ParamControl.h"
#include "Wexel/DataModel/GUIWidgets/PushableWidgetState.h"
#include "Wexel/GUI/Events/Event.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"

namespace Wexel::DataModel::GUIWidgets {

namespace {

// Enter and the keys that move a value: each press of one pushes a button or holds a switch.
bool IsPushKey(const GUI::IKeyEvent &event) {
    switch (event.GetKeyCode()) {
    case GUI::KeyEnter:
    case GUI::KeyUp:
    case GUI::KeyDown:
    case GUI::KeyLeft:
    case GUI::KeyRight:
    case GUI::KeyPageUp:
    case GUI::KeyPageDown:
        return true;
    default:
        return false;
    }
}

// Lower case only, and only when the event carries a character instead of a key code.
bool IsResetCharacter(const GUI::IKeyEvent &event) {
    return event.GetKeyCode() == GUI::KeyNone && event.GetCharacter() == 'd';
}

} // namespace

CButtonUserControl::CButtonUserControl(GUI::IMouseTarget *nextMouse, GUI::IKeyboardTarget *nextKeyboard,
                                       GUI::ILightWidget &widget, Controls::IParamControl &control,
                                       CPushableWidgetState &state)
    : CMouseTarget(nextMouse), CKeyboardTarget(nextKeyboard), m_widget(widget), m_control(control), m_state(state),
      m_resetModifier(GUI::ModifierAlt) {}

// The button keeps no flag of its own: the shared state decides whether a press or a release still
// has something to do.
bool CButtonUserControl::IsPushed() const {
    return m_state.GetValue() == PushableWidget::Pushed;
}

void CButtonUserControl::Step() {
    const int count = static_cast<int>(m_control.GetVisiblePositionsCount());
    // A single position has no next one, and the division by the last index below would be by 0.
    if (count <= 1)
        return;
    const int last = count - 1;
    // Finds the nearest position: with 5 positions the last index is 4, so 0.5 gives index 2 and
    // the step goes to 3 / 4 = 0.75.
    const int current = static_cast<int>(m_control.GetNormalizedPosition() * last + 0.5);
    if (current < last)
        m_control.SetNormalizedPosition(double(current + 1) / last);
    else if (m_loop)
        m_control.SetNormalizedPosition(0.0);
}

void CButtonUserControl::SetPushed(bool pushed, bool step) {
    // Keeps captures and releases paired: a repeated key press while pushed does not capture
    // again, and a second release does not step.
    if (pushed == IsPushed())
        return;
    if (pushed) {
        m_control.Capture();
    } else {
        // The step comes before the release, so that it belongs to the captured gesture.
        if (step)
            Step();
        m_control.Release();
    }
    m_state.SetPushed(pushed);
}

void CButtonUserControl::LeftDown(const GUI::IMouseEvent &event) {
    m_control.SetFineMode(event.IsModifierDown(GUI::ModifierShift));
    // The reset is a whole gesture of its own and leaves the button unpushed, so the release that
    // follows does not step.
    if (event.IsModifierDown(m_resetModifier)) {
        m_control.Capture();
        m_control.ResetToDefault();
        m_control.Release();
    } else if (!IsPushed()) {
        m_control.Capture();
        m_state.SetPushed(true);
    }
    CMouseTarget::LeftDown(event);
}

void CButtonUserControl::LeftUp(const GUI::IMouseEvent &event) {
    // Taken again at the release, since the step happens here: Shift counts as it is now, not as
    // it was at the press.
    m_control.SetFineMode(event.IsModifierDown(GUI::ModifierShift));
    SetPushed(false, m_widget.IsMouseInside());
    // Forgets the hold, so that entering the widget later with the button up does not push it.
    m_held = false;
    CMouseTarget::LeftUp(event);
}

// The second click of a double click comes as this event alone: it steps once more.
void CButtonUserControl::LeftDoubleClick(const GUI::IMouseEvent &event) {
    LeftDown(event);
    LeftUp(event);
    CMouseTarget::LeftDoubleClick(event);
}

void CButtonUserControl::RightDown(const GUI::IMouseEvent &event) {
    // This capture lasts until RightUp, which releases it.
    m_control.Capture();
    m_control.ResetToDefault();
    CMouseTarget::RightDown(event);
}

void CButtonUserControl::RightUp(const GUI::IMouseEvent &event) {
    m_control.Release();
    CMouseTarget::RightUp(event);
}

void CButtonUserControl::Leave(const GUI::IEvent &event) {
    // Must be read before the state is cleared below. The gesture ends without a step, as the
    // pointer left before the release.
    m_held = IsPushed();
    if (m_held) {
        m_control.Release();
        m_state.SetPushed(false);
    }
    CMouseTarget::Leave(event);
}

void CButtonUserControl::Enter(const GUI::IMouseEvent &event) {
    SetPushed(m_held, false);
    CMouseTarget::Enter(event);
}

void CButtonUserControl::OnKeyDown(const GUI::IKeyEvent &event) {
    if (IsResetCharacter(event))
        m_control.ResetToDefault();
    else if (IsPushKey(event))
        SetPushed(true, true);
    CKeyboardTarget::OnKeyDown(event);
}

void CButtonUserControl::OnKeyUp(const GUI::IKeyEvent &event) {
    // A key's release steps wherever the pointer is, unlike that of the mouse.
    if (IsPushKey(event))
        SetPushed(false, true);
    CKeyboardTarget::OnKeyUp(event);
}

bool CButtonUserControl::AcceptsKey(const GUI::IKeyEvent &event) {
    return IsResetCharacter(event) || IsPushKey(event) || CKeyboardTarget::AcceptsKey(event);
}

CToggleSwitchUserControl::CToggleSwitchUserControl(GUI::IMouseTarget *nextMouse, GUI::IKeyboardTarget *nextKeyboard,
                                                   GUI::ILightWidget &, Controls::IParamControl &control,
                                                   CPushableWidgetState &state)
    : CMouseTarget(nextMouse), CKeyboardTarget(nextKeyboard), m_control(control), m_state(state) {}

// Both moves lie inside one gesture: capture, then position 1; position 0, then release. The early
// return keeps a repeated key press from capturing twice.
void CToggleSwitchUserControl::SetOn(bool on) {
    if (on == m_on)
        return;
    m_on = on;
    if (on) {
        m_control.Capture();
        m_control.SetNormalizedPosition(1.0);
    } else {
        m_control.SetNormalizedPosition(0.0);
        m_control.Release();
    }
    m_state.SetPushed(on);
}

void CToggleSwitchUserControl::LeftDown(const GUI::IMouseEvent &event) {
    SetOn(true);
    CMouseTarget::LeftDown(event);
}

void CToggleSwitchUserControl::LeftUp(const GUI::IMouseEvent &event) {
    SetOn(false);
    // Without this, a button let go outside would switch on again at the next Enter.
    m_held = false;
    CMouseTarget::LeftUp(event);
}

void CToggleSwitchUserControl::LeftDoubleClick(const GUI::IMouseEvent &event) {
    // A press and a release in a row give one full pulse, to 1 and back to 0.
    LeftDown(event);
    LeftUp(event);
    CMouseTarget::LeftDoubleClick(event);
}

void CToggleSwitchUserControl::Leave(const GUI::IEvent &event) {
    // Saved first, because switching off clears the flag it is copied from.
    m_held = m_on;
    SetOn(false);
    CMouseTarget::Leave(event);
}

void CToggleSwitchUserControl::Enter(const GUI::IMouseEvent &event) {
    SetOn(m_held);
    CMouseTarget::Enter(event);
}

void CToggleSwitchUserControl::OnKeyDown(const GUI::IKeyEvent &event) {
    if (IsPushKey(event))
        SetOn(true);
    CKeyboardTarget::OnKeyDown(event);
}

void CToggleSwitchUserControl::OnKeyUp(const GUI::IKeyEvent &event) {
    if (IsPushKey(event))
        SetOn(false);
    CKeyboardTarget::OnKeyUp(event);
}

bool CToggleSwitchUserControl::AcceptsKey(const GUI::IKeyEvent &event) {
    // The reset character is not among this switch's own keys; it is accepted only if the base
    // target accepts it.
    return IsPushKey(event) || CKeyboardTarget::AcceptsKey(event);
}

} // namespace Wexel::DataModel::GUIWidgets
