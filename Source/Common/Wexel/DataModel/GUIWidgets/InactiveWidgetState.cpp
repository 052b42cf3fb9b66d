/*
 * Mirrors a widget's enabled state as an active or inactive value, computed again whenever the
 * widget's state value reports a change.
 */
#include "Wexel/DataModel/GUIWidgets/InactiveWidgetState.h"

#include "Wexel/GUI/LightWidgets/LightWidget.h"

namespace Wexel::DataModel::GUIWidgets {

CInactiveWidgetState::CInactiveWidgetState(GUI::ILightWidget &widget)
    : Core::TValue<InactiveWidget::EStateValue>(InactiveWidget::Active), m_widget(widget),
      m_widgetStateChanged(this, &CInactiveWidgetState::Update) {
    m_widget.GetStateValue().GetValueChangedEventProvider().AddListener(m_widgetStateChanged);
    // The listener hears only later changes, so the value is first computed here, for a widget
    // that is already disabled.
    Update();
}

CInactiveWidgetState::~CInactiveWidgetState() {
    m_widget.GetStateValue().GetValueChangedEventProvider().RemoveListener(m_widgetStateChanged);
}

void CInactiveWidgetState::Update() {
    SetValue(m_widget.IsEnabled() ? InactiveWidget::Active : InactiveWidget::Inactive);
}

} // namespace Wexel::DataModel::GUIWidgets
