#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Ownership/Holder.h"
#include "Wexel/DataModel/Controls/ActionControl.h"
#include "Wexel/DataModel/Controls/ParamControl.h"
#include "Wexel/DataModel/GUIWidgets/ActionButtonUserControl.h"
#include "Wexel/DataModel/GUIWidgets/ParamButtonControls.h"
#include "Wexel/DataModel/GUIWidgets/ParamMenuButtonAction.h"
#include "Wexel/DataModel/GUIWidgets/PushableWidgetState.h"
#include "Wexel/Graphics/Drawable/EmptyGraphics.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"

// The drawing-free twins of the image buttons, switch and menu button: a region of the skin that
// reacts to clicks, keys and the focus exactly as its twin does, draws nothing (what lies under it
// shows through) and takes the mouse over its whole rectangle. Bound objects are not owned.

namespace Wexel::DataModel::GUIWidgets {

// INVISIBLE_PARAM_BUTTON.
class CGUIInvisibleParamButton : public GUI::CLightWidget {
public:
    explicit CGUIInvisibleParamButton(Objects::ICaptureParam &param);
    ~CGUIInvisibleParamButton() override;

    void SetLoop(bool loop) { m_userControl.SetLoop(loop); }
    bool GetLoop() const { return m_userControl.GetLoop(); }
    Controls::CParamControl &GetParamControl() { return m_control; }
    CPushableWidgetState &GetPushableState() { return m_state; }
    CButtonUserControl &GetUserControl() { return m_userControl; }

    Graphics::I2DGraphics &GetGraphics() override { return m_graphics; }
    GUI::IKeyboardTarget &GetKeyboardHandler() override { return m_userControl; }
    GUI::IMouseTarget &GetMouseHandler() override { return m_userControl; }

private:
    Controls::CParamControl m_control;
    CPushableWidgetState m_state;
    Graphics::C2DEmptyGraphics m_graphics;
    CButtonUserControl m_userControl;
};

// INVISIBLE_PARAM_TOGGLE_SWITCH: two positions unless the skin sets others.
class CGUIInvisibleParamToggleSwitch : public GUI::CLightWidget {
public:
    explicit CGUIInvisibleParamToggleSwitch(Objects::ICaptureParam &param);
    ~CGUIInvisibleParamToggleSwitch() override;

    Controls::CParamControl &GetParamControl() { return m_control; }
    CPushableWidgetState &GetPushableState() { return m_state; }
    CToggleSwitchUserControl &GetUserControl() { return m_userControl; }

    Graphics::I2DGraphics &GetGraphics() override { return m_graphics; }
    GUI::IKeyboardTarget &GetKeyboardHandler() override { return m_userControl; }
    GUI::IMouseTarget &GetMouseHandler() override { return m_userControl; }

private:
    Controls::CParamControl m_control;
    CPushableWidgetState m_state;
    Graphics::C2DEmptyGraphics m_graphics;
    CToggleSwitchUserControl m_userControl;
};

// INVISIBLE_ACTION_BUTTON: enabled while its action is.
class CGUIInvisibleActionButton : public GUI::CLightWidget {
public:
    explicit CGUIInvisibleActionButton(Objects::IConstAction &action);
    ~CGUIInvisibleActionButton() override;

    Controls::CActionControl &GetActionControl() { return m_control; }
    CPushableWidgetState &GetPushableState() { return m_state; }
    CActionButtonUserControl &GetUserControl() { return m_userControl; }

    Graphics::I2DGraphics &GetGraphics() override { return m_graphics; }
    GUI::IKeyboardTarget &GetKeyboardHandler() override { return m_userControl; }
    GUI::IMouseTarget &GetMouseHandler() override { return m_userControl; }

private:
    void UpdateEnabled() { Enable(m_control.IsEnabled()); }

    Controls::CActionControl m_control;
    CPushableWidgetState m_state;
    Graphics::C2DEmptyGraphics m_graphics;
    CActionButtonUserControl m_userControl;
    Core::TCommand<CGUIInvisibleActionButton> m_enable;
};

// INVISIBLE_PARAM_MENU_BUTTON: the invisible action button over the held menu action, with the
// menu button's reset and stepping keys in front of its clicks.
class CGUIInvisibleParamDropDownList : public Core::THolder<CDropDownListButtonAction>,
                                       public CGUIInvisibleActionButton {
public:
    explicit CGUIInvisibleParamDropDownList(Objects::ICaptureParam &param);

    CDropDownListButtonAction &GetMenuAction() { return GetHeld(); }
    Controls::CParamControl &GetParamControl() { return GetHeld().GetParamControl(); }

    GUI::IKeyboardTarget &GetKeyboardHandler() override { return m_menuControl; }
    GUI::IMouseTarget &GetMouseHandler() override { return m_menuControl; }

private:
    CSkinParamDropDownUserControl m_menuControl;
};

} // namespace Wexel::DataModel::GUIWidgets
