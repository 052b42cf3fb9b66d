#pragma once

#include "Wexel/GUI/Input/KeyboardTarget.h"
#include "Wexel/GUI/Input/MouseTarget.h"

namespace Wexel::GUI {
class ILightWidget;
}
namespace Wexel::DataModel::Controls {
class IParamControl;
}

namespace Wexel::DataModel::GUIWidgets {

class CPushableWidgetState;

// The clicks of a parameter button: a left press (or Enter, or an arrow or page key) pushes and
// captures, the release over the widget steps the parameter to its next position, from the last
// back to the first when looping, and releases. A release outside does not step; leaving while
// pushed releases, and coming back with the button still down pushes again. Shift steps in the
// fine positions; the reset modifier or the right button resets; "d" resets without a gesture.
// Every event then goes on to the next handler. Widget, control and state are not owned.
class CButtonUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget {
public:
    CButtonUserControl(GUI::IMouseTarget *nextMouse, GUI::IKeyboardTarget *nextKeyboard, GUI::ILightWidget &widget,
                       Controls::IParamControl &control, CPushableWidgetState &state);

    void SetLoop(bool loop) { m_loop = loop; }
    bool GetLoop() const { return m_loop; }
    // A modifier code of the GUI events: Alt (the default) or Control.
    void SetResetModifierKey(int modifier) { m_resetModifier = modifier; }
    bool IsPushed() const;
    // Pushing captures; releasing steps when asked, then releases. Nothing when already so.
    void SetPushed(bool pushed, bool step);

    void LeftDown(const GUI::IMouseEvent &event) override;
    void LeftUp(const GUI::IMouseEvent &event) override;
    void LeftDoubleClick(const GUI::IMouseEvent &event) override;
    void RightDown(const GUI::IMouseEvent &event) override;
    void RightUp(const GUI::IMouseEvent &event) override;
    void Enter(const GUI::IMouseEvent &event) override;
    void Leave(const GUI::IEvent &event) override;

    void OnKeyDown(const GUI::IKeyEvent &event) override;
    void OnKeyUp(const GUI::IKeyEvent &event) override;
    bool AcceptsKey(const GUI::IKeyEvent &event) override;

private:
    void Step();

    GUI::ILightWidget &m_widget;
    Controls::IParamControl &m_control;
    CPushableWidgetState &m_state;
    bool m_held = false;
    bool m_loop = true;
    int m_resetModifier;
};

// The momentary switch: the parameter sits at position 1 while the switch is held down (by the
// left button, or by Enter or an arrow or page key) and at 0 otherwise, each hold one gesture.
// Leaving while held switches off; coming back with the button still down switches on again.
class CToggleSwitchUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget {
public:
    CToggleSwitchUserControl(GUI::IMouseTarget *nextMouse, GUI::IKeyboardTarget *nextKeyboard,
                             GUI::ILightWidget &widget, Controls::IParamControl &control, CPushableWidgetState &state);

    bool IsOn() const { return m_on; }
    void SetOn(bool on);

    void LeftDown(const GUI::IMouseEvent &event) override;
    void LeftUp(const GUI::IMouseEvent &event) override;
    void LeftDoubleClick(const GUI::IMouseEvent &event) override;
    void Enter(const GUI::IMouseEvent &event) override;
    void Leave(const GUI::IEvent &event) override;

    void OnKeyDown(const GUI::IKeyEvent &event) override;
    void OnKeyUp(const GUI::IKeyEvent &event) override;
    bool AcceptsKey(const GUI::IKeyEvent &event) override;

private:
    Controls::IParamControl &m_control;
    CPushableWidgetState &m_state;
    bool m_on = false;
    bool m_held = false;
};

} // namespace Wexel::DataModel::GUIWidgets
