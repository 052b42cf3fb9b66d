#pragma once

#include "Wexel/GUI/Widgets/Widget.h"

namespace Wexel::GUI {

// The native widget to derive from outside the toolkit: it makes its own child window (clipping
// its children) and keeps every default; a derived class supplies content and input by overriding
// GetContentGraphics, GetEventsTarget, GetMouseTarget and GetKeyboardTarget.
class CCustomWidget : public CWidget {
public:
    explicit CCustomWidget(bool doubleClicks) : m_doubleClicks(doubleClicks) {}

    bool CreateInParent(IWidget &parent) override { return CreateChildWindow(parent, true, m_doubleClicks, 0); }

private:
    bool m_doubleClicks;
};

} // namespace Wexel::GUI
