#pragma once

namespace Wexel::GUI {

class ILightWidget;
class IWidget;
class IWindow;

// Something that makes its native window inside a parent: a window, a native widget, or the native
// host of a light widget.
class IChildCreate {
public:
    virtual bool CreateChild(IWindow &parent) = 0;
    virtual bool CreateChildObject(IWidget &parent) = 0;
    virtual bool CreateChildCell(ILightWidget &parent) = 0;
    virtual ~IChildCreate() = default;
};

} // namespace Wexel::GUI
