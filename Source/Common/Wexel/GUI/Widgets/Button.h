#pragma once

#include "Wexel/GUI/Widgets/WidgetInterfaces.h"

namespace Wexel::GUI {

// A push button as windows and their default-button managers see it.
class IButton : public virtual IWidget {
public:
    // Makes the button the default push button (the one Enter presses) or an ordinary one.
    virtual void SetDefault(bool isDefault) = 0;
    // Clicks the button as if the user had.
    virtual void Click() = 0;
};

} // namespace Wexel::GUI
