#pragma once

#include "Wexel/GUI/Widgets/Widget.h"

namespace Wexel::GUI {

// An empty child window: the container between a host's window and the content put into it.
class CIsolationWidget : public CWidget {
public:
    bool CreateInParent(IWidget &parent) override { return CreateChildWindow(parent, false, false, 0); }
    // Inside a window that belongs to no widget, such as a host's.
    bool Create(HWND__ *parent) { return CreateChildWindow(parent, false, false, 0); }
};

} // namespace Wexel::GUI
