/*
 * Routes mouse events through Default, which hands the native message behind the event to the
 * window procedure's default handling. The handlers with empty bodies stop their event here.
 */
#include "Wexel/GUI/Widgets/NativeMouseTarget.h"

#include "Wexel/GUI/Events/Event.h"
#include "Wexel/GUI/Widgets/WindowProc.h"

namespace Wexel::GUI {

void CNativeMouseTarget::Default(const IEvent &event) {
    m_windowProc.CallDefaultProc(event.GetNativeEvent());
}

void CNativeMouseTarget::LeftDown(const IMouseEvent &event) {
    Default(event);
}

void CNativeMouseTarget::LeftUp(const IMouseEvent &event) {
    Default(event);
}

// LeftDown and LeftUp already forward the button's own messages, so a click has nothing more to
// pass on.
void CNativeMouseTarget::LeftClick(const IMouseEvent &) {}

void CNativeMouseTarget::LeftDoubleClick(const IMouseEvent &event) {
    Default(event);
}

void CNativeMouseTarget::RightDown(const IMouseEvent &event) {
    Default(event);
}

void CNativeMouseTarget::RightUp(const IMouseEvent &event) {
    Default(event);
}

// Empty for the same reason as the left click.
void CNativeMouseTarget::RightClick(const IMouseEvent &) {}

void CNativeMouseTarget::RightDoubleClick(const IMouseEvent &event) {
    Default(event);
}

void CNativeMouseTarget::Enter(const IMouseEvent &) {}

void CNativeMouseTarget::Move(const IMouseEvent &event) {
    Default(event);
}

void CNativeMouseTarget::Hover(const IMouseEvent &event) {
    Default(event);
}

void CNativeMouseTarget::Leave(const IEvent &event) {
    Default(event);
}

// Unlike Move, a drag passes nothing on, so a widget that wants dragging needs a target of its
// own.
void CNativeMouseTarget::Drag(const IMouseEvent &) {}

void CNativeMouseTarget::Wheel(const IMouseWheelEvent &event) {
    Default(event);
}

} // namespace Wexel::GUI
