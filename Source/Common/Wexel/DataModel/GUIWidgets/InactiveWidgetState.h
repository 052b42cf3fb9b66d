#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/Update.h"
#include "Wexel/Core/Events/Value.h"

namespace Wexel::GUI {
class ILightWidget;
}

namespace Wexel::DataModel::GUIWidgets {

namespace InactiveWidget {
// The picture set of a display-only widget: the inactive one while it is disabled.
enum EStateValue : int { Inactive = 0, Active = 1 };
} // namespace InactiveWidget

// Whether a meter shows its active or its inactive pictures: follows the widget's enabled state
// only (hover and focus change nothing). The widget is not owned and outlives the state.
class CInactiveWidgetState : public Core::TValue<InactiveWidget::EStateValue>, public virtual Core::IUpdate {
public:
    explicit CInactiveWidgetState(GUI::ILightWidget &widget);
    CInactiveWidgetState(const CInactiveWidgetState &) = delete;
    CInactiveWidgetState &operator=(const CInactiveWidgetState &) = delete;
    ~CInactiveWidgetState() override;

    void Update() override;

private:
    GUI::ILightWidget &m_widget;
    Core::TCommand<CInactiveWidgetState> m_widgetStateChanged;
};

} // namespace Wexel::DataModel::GUIWidgets
