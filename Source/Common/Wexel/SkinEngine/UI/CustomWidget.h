#pragma once

#include "Wexel/SkinEngine/Model/CustomAction.h"

namespace Wexel::GUI {
class IEvent;
class IKeyEvent;
class IMouseEvent;
class IMouseWheelEvent;
} // namespace Wexel::GUI

namespace Wexel::AppEngine {

// The drawing part of a custom widget. It draws with Win32 on the device context it is given,
// whose origin is the widget's top-left corner and whose clip is the widget's rectangle.
class ICustomWidgetGraphics {
public:
    // The preferred size; -1 for none.
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    virtual void SetWidth(int width) = 0;
    virtual void SetHeight(int height) = 0;
    // deviceContext is an HDC.
    virtual void Draw(void *deviceContext) = 0;
    virtual bool IsTransparent() = 0;
    virtual bool HitTest(int x, int y) = 0;
    virtual ~ICustomWidgetGraphics() = default;
};

// The keyboard part: a key it answers true for stops there, the others go on to the host.
class ICustomWidgetKeyboard {
public:
    virtual bool AcceptsKey(const GUI::IKeyEvent &event) = 0;
    virtual bool OnKeyDown(const GUI::IKeyEvent &event) = 0;
    virtual bool OnKeyUp(const GUI::IKeyEvent &event) = 0;
    virtual void OnFocus(const GUI::IEvent &event) = 0;
    virtual void OnFocusLost(const GUI::IEvent &event) = 0;
    virtual ~ICustomWidgetKeyboard() = default;
};

// The mouse part: each answers true when it handled the event.
class ICustomWidgetMouse {
public:
    virtual bool LeftDown(const GUI::IMouseEvent &event) = 0;
    virtual bool LeftUp(const GUI::IMouseEvent &event) = 0;
    virtual bool LeftClick(const GUI::IMouseEvent &event) = 0;
    virtual bool LeftDoubleClick(const GUI::IMouseEvent &event) = 0;
    virtual bool RightDown(const GUI::IMouseEvent &event) = 0;
    virtual bool RightUp(const GUI::IMouseEvent &event) = 0;
    virtual bool RightClick(const GUI::IMouseEvent &event) = 0;
    virtual bool RightDoubleClick(const GUI::IMouseEvent &event) = 0;
    virtual bool Enter(const GUI::IMouseEvent &event) = 0;
    virtual bool Move(const GUI::IMouseEvent &event) = 0;
    virtual bool Hover(const GUI::IMouseEvent &event) = 0;
    virtual bool Leave(const GUI::IEvent &event) = 0;
    virtual bool Drag(const GUI::IMouseEvent &event) = 0;
    virtual bool Wheel(const GUI::IMouseWheelEvent &event) = 0;
    virtual ~ICustomWidgetMouse() = default;
};

// A widget supplied from outside the skin engine for an element name registered with the skin's
// element handlers. Like a custom action it is connected twice: while the skin is pre-parsed, only
// to record the identifiers it looks up, and once the model is built, to bind to its objects.
class ICustomWidget {
public:
    // Gives the previous log; the log receives the messages of the next connection (may be null).
    virtual Core::IMessageLog *SetMessageLog(Core::IMessageLog *log) = 0;
    // True when the widget found what it needs.
    virtual bool Connect(IAppGuiConnect &connection) = 0;
    // Drops everything Connect resolved.
    virtual void Disconnect() = 0;
    // Each null when the widget has no such part.
    virtual ICustomWidgetGraphics *GetGraphics() = 0;
    virtual ICustomWidgetKeyboard *GetKeyboard() = 0;
    virtual ICustomWidgetMouse *GetMouse() = 0;
    virtual ~ICustomWidget() = default;
};

class ICustomWidgetFactory {
public:
    // A new widget owned by the caller, or null when the element describes no valid one.
    virtual ICustomWidget *Create(const Containers::IConstNamedAttributes &attributes) const = 0;
    virtual ~ICustomWidgetFactory() = default;
};

} // namespace Wexel::AppEngine
