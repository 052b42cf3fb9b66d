/*
 * Builds widgets that handle input over an empty drawable. Each one binds a control to its
 * parameter or action, then gives that control and the pushable state to a user control, which
 * serves as both mouse and keyboard target. The drop-down list puts one more handler in front of
 * the action button's own.
 */
#include "Wexel/DataModel/GUIWidgets/GUIInvisibleControls.h"

namespace Wexel::DataModel::GUIWidgets {

CGUIInvisibleParamButton::CGUIInvisibleParamButton(Objects::ICaptureParam &param)
    : m_control(param), m_state(*this), m_graphics(true),
      m_userControl(&CLightWidget::GetMouseHandler(), &CLightWidget::GetKeyboardHandler(), *this, m_control, m_state) {
    ConnectGraphics();
    SetAutoFocus(true);
}

CGUIInvisibleParamButton::~CGUIInvisibleParamButton() {
    DisconnectGraphics();
}

CGUIInvisibleParamToggleSwitch::CGUIInvisibleParamToggleSwitch(Objects::ICaptureParam &param)
    : m_control(param), m_state(*this), m_graphics(true),
      m_userControl(&CLightWidget::GetMouseHandler(), &CLightWidget::GetKeyboardHandler(), *this, m_control, m_state) {
    ConnectGraphics();
    SetAutoFocus(true);
    m_control.SetPositionsCount(2);
}

CGUIInvisibleParamToggleSwitch::~CGUIInvisibleParamToggleSwitch() {
    DisconnectGraphics();
}

CGUIInvisibleActionButton::CGUIInvisibleActionButton(Objects::IConstAction &action)
    : m_control(action), m_state(*this), m_graphics(true),
      m_userControl(&CLightWidget::GetMouseHandler(), &CLightWidget::GetKeyboardHandler(), *this, m_control, m_state),
      m_enable(this, &CGUIInvisibleActionButton::UpdateEnabled) {
    ConnectGraphics();
    SetAutoFocus(true);
    m_control.GetEnableChangedEvent().AddListener(m_enable);
    // The event reports only later changes, so the action's present state is fetched once here.
    UpdateEnabled();
}

CGUIInvisibleActionButton::~CGUIInvisibleActionButton() {
    m_control.GetEnableChangedEvent().RemoveListener(m_enable);
    DisconnectGraphics();
}

// The holder is the first base, so the menu action already exists when the action button base
// binds to it.
CGUIInvisibleParamDropDownList::CGUIInvisibleParamDropDownList(Objects::ICaptureParam &param)
    : THolder<CDropDownListButtonAction>(nullptr, param), CGUIInvisibleActionButton(GetHeld()),
      m_menuControl(&GetUserControl(), &GetUserControl(), GetHeld().GetParamControl()) {
    // The held action is built before this widget, with a null first argument, so the widget is
    // handed over only now.
    GetHeld().SetPlacementWidget(this);
}

} // namespace Wexel::DataModel::GUIWidgets
