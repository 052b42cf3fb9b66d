#pragma once

#include "Wexel/GUI/Input/KeyboardTarget.h"
#include "Wexel/GUI/Input/MouseTarget.h"

namespace Wexel::GUI {
class IWidgetBase;
}
namespace Wexel::DataModel::Controls {
class CActionControl;
}

namespace Wexel::DataModel::GUIWidgets {

class CPushableWidgetState;

// The clicks of the action buttons (image, invisible and menu buttons): a left press or Enter
// pushes, the release over the widget (or Enter's key-up) runs the action once, between a capture
// and a release of the action control. A release outside runs nothing; leaving shows the button
// released and coming back with the button down pushed again. A double click runs the action a
// second time. With execute-on-mouse-down each press runs it and releases never do. The widget,
// control and state are not owned.
class CActionButtonUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget {
public:
    CActionButtonUserControl(GUI::IMouseTarget *nextMouse, GUI::IKeyboardTarget *nextKeyboard, GUI::IWidgetBase &widget,
                             Controls::CActionControl &control, CPushableWidgetState &state);

    void SetExecuteOnMouseDown(bool onMouseDown) { m_executeOnMouseDown = onMouseDown; }
    bool IsExecuteOnMouseDown() const { return m_executeOnMouseDown; }

    void LeftDown(const GUI::IMouseEvent &event) override;
    void LeftUp(const GUI::IMouseEvent &event) override;
    void LeftDoubleClick(const GUI::IMouseEvent &event) override;
    void Enter(const GUI::IMouseEvent &event) override;
    void Leave(const GUI::IEvent &event) override;

    void OnKeyDown(const GUI::IKeyEvent &event) override;
    void OnKeyUp(const GUI::IKeyEvent &event) override;
    bool AcceptsKey(const GUI::IKeyEvent &event) override;

private:
    bool IsPushed() const;
    void RunAction();
    void UpdatePushed(bool pushed, bool run);

    GUI::IWidgetBase &m_widget;
    Controls::CActionControl &m_control;
    CPushableWidgetState &m_state;
    bool m_pushedOnLeave = false;
    bool m_executeOnMouseDown = false;
};

} // namespace Wexel::DataModel::GUIWidgets
