/*
 * Turns mouse and keyboard events into pushes and releases of a widget state held elsewhere, and
 * runs the action on the way. That state is itself the record of a press in progress: UpdatePushed
 * acts on a change from pushed to released, so a release with no press before it does nothing. The
 * mouse and key handlers also hand their events on to the base classes.
 */
#include "Wexel/DataModel/GUIWidgets/ActionButtonUserControl.h"

#include "Wexel/DataModel/Controls/ActionControl.h"
#include "Wexel/DataModel/GUIWidgets/PushableWidgetState.h"
#include "Wexel/GUI/Events/Event.h"
#include "Wexel/GUI/Widgets/WidgetInterfaces.h"

namespace Wexel::DataModel::GUIWidgets {

CActionButtonUserControl::CActionButtonUserControl(GUI::IMouseTarget *nextMouse, GUI::IKeyboardTarget *nextKeyboard,
                                                   GUI::IWidgetBase &widget, Controls::CActionControl &control,
                                                   CPushableWidgetState &state)
    : CMouseTarget(nextMouse), CKeyboardTarget(nextKeyboard), m_widget(widget), m_control(control), m_state(state) {}

bool CActionButtonUserControl::IsPushed() const {
    return m_state.GetValue() == PushableWidget::Pushed;
}

void CActionButtonUserControl::RunAction() {
    m_control.Capture();
    m_control.GetAction().Execute();
    m_control.Release();
}

void CActionButtonUserControl::UpdatePushed(bool pushed, bool run) {
    // A release that finds the button already released ends here, which keeps one press from
    // running the action twice.
    if (IsPushed() == pushed)
        return;
    m_state.SetPushed(pushed);
    if (!pushed && run && !m_executeOnMouseDown)
        RunAction();
}

void CActionButtonUserControl::LeftDown(const GUI::IMouseEvent &event) {
    if (!IsPushed())
        m_state.SetPushed(true);
    CMouseTarget::LeftDown(event);
    // Runs after the base class has had the press; the later release skips the action, as
    // UpdatePushed checks the same flag.
    if (m_executeOnMouseDown)
        RunAction();
}

void CActionButtonUserControl::LeftUp(const GUI::IMouseEvent &event) {
    // After a Leave the state is already released, so nothing runs. Clearing the flag still
    // matters then: otherwise the next Enter would show the button pushed with no press behind it.
    UpdatePushed(false, m_widget.IsMouseInside());
    m_pushedOnLeave = false;
    CMouseTarget::LeftUp(event);
}

// The second press of a double click comes as this event alone: it runs the action again, and
// the release that follows finds the button released.
void CActionButtonUserControl::LeftDoubleClick(const GUI::IMouseEvent &event) {
    // Plays a whole press and release, so the base class gets a LeftUp to match the LeftDown. The
    // action runs from LeftDown with execute-on-mouse-down, otherwise from UpdatePushed if the
    // mouse is inside.
    LeftDown(event);
    UpdatePushed(false, m_widget.IsMouseInside());
    m_pushedOnLeave = false;
    CMouseTarget::LeftUp(event);
    CMouseTarget::LeftDoubleClick(event);
}

void CActionButtonUserControl::Leave(const GUI::IEvent &event) {
    // Remembers the press before clearing it, for Enter to restore; setting the state directly
    // runs no action.
    m_pushedOnLeave = IsPushed();
    if (m_pushedOnLeave)
        m_state.SetPushed(false);
    CMouseTarget::Leave(event);
}

void CActionButtonUserControl::Enter(const GUI::IMouseEvent &event) {
    if (m_pushedOnLeave != IsPushed())
        m_state.SetPushed(m_pushedOnLeave);
    CMouseTarget::Enter(event);
}

void CActionButtonUserControl::OnKeyDown(const GUI::IKeyEvent &event) {
    // Repeated key-downs of a held key find the button pushed and leave the state alone.
    if (event.GetKeyCode() == GUI::KeyEnter && !IsPushed())
        m_state.SetPushed(true);
    CKeyboardTarget::OnKeyDown(event);
}

void CActionButtonUserControl::OnKeyUp(const GUI::IKeyEvent &event) {
    // Enter's release counts wherever the mouse is, so run is passed as true.
    if (event.GetKeyCode() == GUI::KeyEnter)
        UpdatePushed(false, true);
    CKeyboardTarget::OnKeyUp(event);
}

bool CActionButtonUserControl::AcceptsKey(const GUI::IKeyEvent &event) {
    return event.GetKeyCode() == GUI::KeyEnter || CKeyboardTarget::AcceptsKey(event);
}

} // namespace Wexel::DataModel::GUIWidgets
