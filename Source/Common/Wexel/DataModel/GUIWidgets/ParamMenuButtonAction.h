#pragma once

#include "Wexel/Core/Events/Enable.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/DataModel/Controls/ParamControl.h"
#include "Wexel/DataModel/Controls/ParamTextViewer.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"
#include "Wexel/GUI/Input/KeyboardTarget.h"
#include "Wexel/GUI/Input/MouseTarget.h"

namespace Wexel::GUI {
class ILightWidget;
class IWidget;
} // namespace Wexel::GUI

namespace Wexel::DataModel::GUIWidgets {

// The action of the menu buttons: a popup menu of the parameter's values at its positions, each
// labelled by the item text viewer, the current one checked, centred on the placement widget.
// The menu is one gesture: a capture while it is open, at most one value, a release, even when
// it is dismissed. It owns the parameter control and the item text viewer; the parameter is not
// owned. GUI thread only.
class CDropDownListButtonAction : public virtual Objects::IConstAction, public Core::CEnable {
public:
    CDropDownListButtonAction(GUI::ILightWidget *placement, Objects::ICaptureParam &param);
    CDropDownListButtonAction(const CDropDownListButtonAction &) = delete;
    CDropDownListButtonAction &operator=(const CDropDownListButtonAction &) = delete;

    void SetPlacementWidget(GUI::ILightWidget *placement) { m_placement = placement; }

    bool IsEnabled() const override { return CEnable::IsEnabled(); }
    Core::IEventProvider &GetEnableChangedEvent() override { return CEnable::GetEnableChangedEvent(); }
    bool IsRunning() const override { return m_running != 0; }
    Core::IEventProvider &GetRunningChangedEvent() const override { return m_runningChanged; }
    const Objects::IConstActionInfo &GetInfo() const override { return m_info; }
    // Shows the menu and waits for the choice.
    void Execute() override;

    Controls::CParamControl &GetParamControl() { return m_control; }
    Controls::CParamTextViewer &GetItemTextViewer() { return m_itemText; }

private:
    void ShowMenu(GUI::IWidget &host);

    Objects::CActionInfo m_info;
    Objects::CCaptureParam m_itemParam;
    int m_running = 0;
    mutable Core::CEventProvider m_runningChanged;
    GUI::ILightWidget *m_placement;
    Controls::CParamControl m_control;
    Controls::CParamTextViewer m_itemText;
};

// The position of item i of a list of n that stands for a parameter's positions: i / (n - 1),
// and 0 for the one item of a list of one.
double ItemPosition(int item, int count);

// What a menu button adds to its action button's clicks: the right click resets, "+" and "-"
// step along the reverse flag, the arrows step through the menu's order, "d" resets. A held key is
// one gesture, released on the key-up of the key that captured (a character's key-up included).
// The control is not owned.
class CSkinParamDropDownUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget {
public:
    CSkinParamDropDownUserControl(GUI::IMouseTarget *nextMouse, GUI::IKeyboardTarget *nextKeyboard,
                                  Controls::IParamControl &control);

    void RightClick(const GUI::IMouseEvent &event) override;
    void OnKeyDown(const GUI::IKeyEvent &event) override;
    void OnKeyUp(const GUI::IKeyEvent &event) override;
    bool AcceptsKey(const GUI::IKeyEvent &event) override;

private:
    void Step(const GUI::IKeyEvent &event, double steps);

    Controls::IParamControl &m_control;
    int m_capturingScanCode = -1;
};

} // namespace Wexel::DataModel::GUIWidgets
