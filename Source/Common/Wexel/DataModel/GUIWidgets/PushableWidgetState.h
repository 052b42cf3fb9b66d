#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/Events/Update.h"
#include "Wexel/Core/Events/Value.h"

namespace Wexel::GUI {
class ILightWidget;
}

namespace Wexel::DataModel::GUIWidgets {

namespace PushableWidget {
// The visual state of a pushable widget; it indexes the film strip, picture or text colour shown.
enum EStateValue : int { Disabled = 0, Normal = 1, Focused = 2, Hovered = 3, Pushed = 4 };
} // namespace PushableWidget

// The visual state of a widget that a mouse gesture holds down (knobs, sliders, buttons): disabled
// wins, then pushed, hovered, focused, normal. Listeners hear only real changes. The widget is not
// owned and outlives the state.
class CPushableWidgetState : public Core::TValue<PushableWidget::EStateValue>, public virtual Core::IUpdate {
public:
    explicit CPushableWidgetState(GUI::ILightWidget &widget);
    CPushableWidgetState(const CPushableWidgetState &) = delete;
    CPushableWidgetState &operator=(const CPushableWidgetState &) = delete;
    ~CPushableWidgetState() override;

    // IUpdate: recomputes the state from the widget and the pushed flag.
    void Update() override;

    bool IsPushed() const { return m_pushed; }
    void SetPushed(bool pushed);
    Core::IEventProvider &GetPushedChangedEvent() { return m_pushedChanged; }

private:
    GUI::ILightWidget &m_widget;
    bool m_pushed = false;
    Core::CEventProvider m_pushedChanged;
    Core::TCommand<CPushableWidgetState> m_widgetStateChanged;
};

} // namespace Wexel::DataModel::GUIWidgets
