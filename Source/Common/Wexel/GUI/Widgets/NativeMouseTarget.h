#pragma once

#include "Wexel/GUI/Input/MouseTarget.h"

namespace Wexel::GUI {

class IWindowProc;

// The built-in mouse target of a native widget: the messages go back to the window's default
// processing; the clicks, entering and dragging that the toolkit makes up go nowhere.
class CNativeMouseTarget : public IMouseTarget {
public:
    explicit CNativeMouseTarget(IWindowProc &windowProc) : m_windowProc(windowProc) {}

    void LeftDown(const IMouseEvent &event) override;
    void LeftUp(const IMouseEvent &event) override;
    void LeftClick(const IMouseEvent &event) override;
    void LeftDoubleClick(const IMouseEvent &event) override;
    void RightDown(const IMouseEvent &event) override;
    void RightUp(const IMouseEvent &event) override;
    void RightClick(const IMouseEvent &event) override;
    void RightDoubleClick(const IMouseEvent &event) override;
    void Enter(const IMouseEvent &event) override;
    void Move(const IMouseEvent &event) override;
    void Hover(const IMouseEvent &event) override;
    void Leave(const IEvent &event) override;
    void Drag(const IMouseEvent &event) override;
    void Wheel(const IMouseWheelEvent &event) override;

private:
    void Default(const IEvent &event);

    IWindowProc &m_windowProc;
};

} // namespace Wexel::GUI
