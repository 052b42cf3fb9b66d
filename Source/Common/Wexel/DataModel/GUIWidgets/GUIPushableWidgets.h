#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Ownership/RefHolder.h"
#include "Wexel/DataModel/Controls/ActionControl.h"
#include "Wexel/DataModel/Controls/ParamControl.h"
#include "Wexel/DataModel/GUIWidgets/ActionButtonUserControl.h"
#include "Wexel/DataModel/GUIWidgets/ParamButtonControls.h"
#include "Wexel/DataModel/GUIWidgets/ParamKnobGraphics.h"
#include "Wexel/DataModel/GUIWidgets/ParamMenuButtonAction.h"
#include "Wexel/DataModel/GUIWidgets/PushableImageWidgetGraphics.h"
#include "Wexel/DataModel/GUIWidgets/PushableWidgetState.h"
#include "Wexel/Graphics/Drawable/EmptyGraphics.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"

#include <type_traits>

// The widgets a click pushes: parameter buttons, momentary switches, action buttons and menu
// buttons, each drawn with pictures or drawing nothing at all (the invisible twins, which still
// take the mouse over their whole rectangle so that what lies under them shows through). The
// drawing is the only difference: binding, visual state and user control are the same. Bound
// objects are not owned.

namespace Wexel::DataModel::GUIWidgets {

// The drawable of a pushable widget, made from its binding's viewer and its visual state.
template <class Drawable> struct TPushableGraphics;
template <> struct TPushableGraphics<CParamKnobGraphics> {
    static CParamKnobGraphics Make(Controls::IParamViewer *viewer, CPushableWidgetState &state) {
        return CParamKnobGraphics(*viewer, state);
    }
};
template <> struct TPushableGraphics<CPushableImageWidgetGraphics> {
    static CPushableImageWidgetGraphics Make(Controls::IParamViewer *, CPushableWidgetState &state) {
        return CPushableImageWidgetGraphics(state);
    }
};
template <> struct TPushableGraphics<Graphics::C2DEmptyGraphics> {
    static Graphics::C2DEmptyGraphics Make(Controls::IParamViewer *, CPushableWidgetState &) {
        return Graphics::C2DEmptyGraphics(true);
    }
};

// A parameter edited by clicks: CButtonUserControl steps it, CToggleSwitchUserControl holds it at
// position 1 while pushed (a switch has two positions unless the skin sets others).
template <class Drawable, class UserControl> class TGUIParamPushWidget : public GUI::CLightWidget {
public:
    explicit TGUIParamPushWidget(Objects::ICaptureParam &param)
        : m_control(param), m_state(*this), m_graphics(TPushableGraphics<Drawable>::Make(&m_control, m_state)),
          m_userControl(&CLightWidget::GetMouseHandler(), &CLightWidget::GetKeyboardHandler(), *this, m_control,
                        m_state) {
        SetAutoFocus(true);
        ConnectGraphics();
        if constexpr (std::is_same_v<UserControl, CToggleSwitchUserControl>)
            m_control.SetPositionsCount(2);
        if constexpr (std::is_same_v<Drawable, CParamKnobGraphics>)
            m_graphics.SetImagesCount(2);
    }
    ~TGUIParamPushWidget() override { DisconnectGraphics(); }

    Controls::CParamControl &GetParamControl() { return m_control; }
    CPushableWidgetState &GetPushableState() { return m_state; }
    Drawable &GetWidgetGraphics() { return m_graphics; }
    UserControl &GetUserControl() { return m_userControl; }

    Graphics::I2DGraphics &GetGraphics() override { return m_graphics; }
    GUI::IKeyboardTarget &GetKeyboardHandler() override { return m_userControl; }
    GUI::IMouseTarget &GetMouseHandler() override { return m_userControl; }

private:
    Controls::CParamControl m_control;
    CPushableWidgetState m_state;
    Drawable m_graphics;
    UserControl m_userControl;
};

// An action run by clicks; the widget is disabled while its action is.
template <class Drawable> class TGUIActionButton : public GUI::CLightWidget {
public:
    explicit TGUIActionButton(Objects::IConstAction &action)
        : m_control(action), m_state(*this), m_graphics(TPushableGraphics<Drawable>::Make(nullptr, m_state)),
          m_userControl(&CLightWidget::GetMouseHandler(), &CLightWidget::GetKeyboardHandler(), *this, m_control,
                        m_state),
          m_enable(this, &TGUIActionButton::UpdateEnabled) {
        ConnectGraphics();
        SetAutoFocus(true);
        m_control.GetEnableChangedEvent().AddListener(m_enable);
        UpdateEnabled();
    }
    ~TGUIActionButton() override {
        m_control.GetEnableChangedEvent().RemoveListener(m_enable);
        DisconnectGraphics();
    }

    Controls::CActionControl &GetActionControl() { return m_control; }
    CPushableWidgetState &GetPushableState() { return m_state; }
    Drawable &GetWidgetGraphics() { return m_graphics; }
    CActionButtonUserControl &GetUserControl() { return m_userControl; }

    Graphics::I2DGraphics &GetGraphics() override { return m_graphics; }
    GUI::IKeyboardTarget &GetKeyboardHandler() override { return m_userControl; }
    GUI::IMouseTarget &GetMouseHandler() override { return m_userControl; }

private:
    void UpdateEnabled() { Enable(m_control.IsEnabled()); }

    Controls::CActionControl m_control;
    CPushableWidgetState m_state;
    Drawable m_graphics;
    CActionButtonUserControl m_userControl;
    Core::TCommand<TGUIActionButton> m_enable;
};

// The action button over the held menu action, with the menu button's reset and stepping keys in
// front of its clicks.
template <class Drawable>
class TGUIParamDropDownList : public Core::TRefHolder<CDropDownListButtonAction>, public TGUIActionButton<Drawable> {
public:
    explicit TGUIParamDropDownList(Objects::ICaptureParam &param)
        : TRefHolder<CDropDownListButtonAction>(nullptr, param), TGUIActionButton<Drawable>(this->GetHeld()),
          m_menuControl(&this->GetUserControl(), &this->GetUserControl(), this->GetHeld().GetParamControl()) {
        this->GetHeld().SetPlacementWidget(this);
    }

    CDropDownListButtonAction &GetMenuAction() { return this->GetHeld(); }
    Controls::CParamControl &GetParamControl() { return this->GetHeld().GetParamControl(); }

    GUI::IKeyboardTarget &GetKeyboardHandler() override { return m_menuControl; }
    GUI::IMouseTarget &GetMouseHandler() override { return m_menuControl; }

private:
    CSkinParamDropDownUserControl m_menuControl;
};

// IMAGE_PARAM_BUTTON: the frame of its film strip follows the value.
using CGUIImageParamButton = TGUIParamPushWidget<CParamKnobGraphics, CButtonUserControl>;
// IMAGE_PARAM_TOGGLE_SWITCH: its "pushed" picture is the "on" picture.
using CGUIImageParamToggleSwitch = TGUIParamPushWidget<CPushableImageWidgetGraphics, CToggleSwitchUserControl>;
// IMAGE_ACTION_BUTTON: its "disabled" picture while its action is disabled.
using CGUIImageActionButton = TGUIActionButton<CPushableImageWidgetGraphics>;
// IMAGE_PARAM_MENU_BUTTON.
using CGUIImageParamDropDownList = TGUIParamDropDownList<CPushableImageWidgetGraphics>;
// INVISIBLE_PARAM_BUTTON, INVISIBLE_PARAM_TOGGLE_SWITCH, INVISIBLE_ACTION_BUTTON and
// INVISIBLE_PARAM_MENU_BUTTON.
using CGUIInvisibleParamButton = TGUIParamPushWidget<Graphics::C2DEmptyGraphics, CButtonUserControl>;
using CGUIInvisibleParamToggleSwitch = TGUIParamPushWidget<Graphics::C2DEmptyGraphics, CToggleSwitchUserControl>;
using CGUIInvisibleActionButton = TGUIActionButton<Graphics::C2DEmptyGraphics>;
using CGUIInvisibleParamDropDownList = TGUIParamDropDownList<Graphics::C2DEmptyGraphics>;

} // namespace Wexel::DataModel::GUIWidgets
