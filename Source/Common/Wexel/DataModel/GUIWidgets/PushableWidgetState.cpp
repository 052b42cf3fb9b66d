/*
 * Boils a widget's enabled, hover and focus flags and a separately set pushed flag down to one
 * visual state. It is recomputed whenever the widget's state value changes and whenever the pushed
 * flag flips.
 */
#include "Wexel/DataModel/GUIWidgets/PushableWidgetState.h"

#include "Wexel/GUI/LightWidgets/LightWidget.h"

namespace Wexel::DataModel::GUIWidgets {

CPushableWidgetState::CPushableWidgetState(GUI::ILightWidget &widget)
    : Core::TValue<PushableWidget::EStateValue>(PushableWidget::Normal), m_widget(widget),
      m_widgetStateChanged(this, &CPushableWidgetState::Update) {
    m_widget.GetStateValue().GetValueChangedEventProvider().AddListener(m_widgetStateChanged);
    // The base starts at Normal; this picks up a widget that is already disabled, hovered or
    // focused.
    Update();
}

CPushableWidgetState::~CPushableWidgetState() {
    m_widget.GetStateValue().GetValueChangedEventProvider().RemoveListener(m_widgetStateChanged);
}

void CPushableWidgetState::Update() {
    // The first match wins: a widget disabled while pushed shows Disabled, and shows Pushed again
    // if enabled with the flag still set.
    if (!m_widget.IsEnabled())
        SetValue(PushableWidget::Disabled);
    else if (m_pushed)
        SetValue(PushableWidget::Pushed);
    else if (m_widget.IsMouseInside())
        SetValue(PushableWidget::Hovered);
    else if (m_widget.HasFocus())
        SetValue(PushableWidget::Focused);
    else
        SetValue(PushableWidget::Normal);
}

void CPushableWidgetState::SetPushed(bool pushed) {
    if (pushed == m_pushed)
        return;
    m_pushed = pushed;
    // The state is brought up to date before the notification, so listeners of the pushed event
    // already read the new one.
    Update();
    m_pushedChanged.Notify();
}

} // namespace Wexel::DataModel::GUIWidgets
