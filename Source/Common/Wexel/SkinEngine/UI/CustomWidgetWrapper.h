#pragma once

#include "Wexel/Core/Events/Disconnect.h"
#include "Wexel/GUI/Input/KeyboardTarget.h"
#include "Wexel/GUI/Input/MouseTarget.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"
#include "Wexel/Graphics/Drawable/2DGraphicsBase.h"
#include "Wexel/SkinEngine/UI/CustomWidget.h"

namespace Wexel::AppEngine {

// The drawable of a hosted custom widget: its graphics part draws on the surface's device context.
// Without one it draws nothing, takes no hits and counts as transparent.
class CCustomWidgetGraphics : public Graphics::C2DGraphicsBase {
public:
    explicit CCustomWidgetGraphics(ICustomWidget *widget) : m_widget(widget) {}

    void Draw(Graphics::IDrawSurface &surface) override;
    bool HitTest(const Core::C2DPoint &point) override;
    // The widget is told the size (an extent below 1 as 0) before it is stored.
    void SetSize(const Core::C2DSize &size) override;
    bool IsTransparent() override;

private:
    ICustomWidgetGraphics *Part() const { return m_widget ? m_widget->GetGraphics() : nullptr; }

    ICustomWidget *m_widget;
};

// Keys go to the custom widget's keyboard part first; what it does not take goes on to the host
// widget's own handling. The part is asked for afresh at every event.
class CCustomWidgetKeyboardHandler : public GUI::CKeyboardTarget {
public:
    CCustomWidgetKeyboardHandler(ICustomWidget *widget, GUI::IKeyboardTarget *next)
        : CKeyboardTarget(next), m_widget(widget) {}

    void OnKeyDown(const GUI::IKeyEvent &event) override;
    void OnKeyUp(const GUI::IKeyEvent &event) override;
    bool AcceptsKey(const GUI::IKeyEvent &event) override;
    void OnFocus(const GUI::IEvent &event) override;
    void OnFocusLost(const GUI::IEvent &event) override;

private:
    ICustomWidgetKeyboard *Part() const { return m_widget ? m_widget->GetKeyboard() : nullptr; }

    ICustomWidget *m_widget;
};

// The mouse as the keys: the custom widget's mouse part first, the host's handling for the rest.
class CCustomWidgetMouseHandler : public GUI::CMouseTarget {
public:
    CCustomWidgetMouseHandler(ICustomWidget *widget, GUI::IMouseTarget *next) : CMouseTarget(next), m_widget(widget) {}

    void LeftDown(const GUI::IMouseEvent &event) override;
    void LeftUp(const GUI::IMouseEvent &event) override;
    void LeftClick(const GUI::IMouseEvent &event) override;
    void LeftDoubleClick(const GUI::IMouseEvent &event) override;
    void RightDown(const GUI::IMouseEvent &event) override;
    void RightUp(const GUI::IMouseEvent &event) override;
    void RightClick(const GUI::IMouseEvent &event) override;
    void RightDoubleClick(const GUI::IMouseEvent &event) override;
    void Enter(const GUI::IMouseEvent &event) override;
    void Move(const GUI::IMouseEvent &event) override;
    void Hover(const GUI::IMouseEvent &event) override;
    void Leave(const GUI::IEvent &event) override;
    void Drag(const GUI::IMouseEvent &event) override;
    void Wheel(const GUI::IMouseWheelEvent &event) override;

private:
    template <class Event>
    void Forward(bool (ICustomWidgetMouse::*custom)(const Event &), void (IMouseTarget::*next)(const Event &),
                 const Event &event);

    ICustomWidget *m_widget;
};

// The light widget that puts a custom widget into a skin's widget tree: it owns the widget, draws
// it, passes it the input, redraws what it asks for and, disconnected with the skin's model,
// disconnects it from the skin's objects.
class CCustomWidgetWrapper : public GUI::CLightWidget,
                             public virtual IAppGuiNotifier,
                             public virtual Core::IDisconnect {
public:
    // Takes the widget over (null: a wrapper of nothing).
    explicit CCustomWidgetWrapper(ICustomWidget *widget);
    CCustomWidgetWrapper(const CCustomWidgetWrapper &) = delete;
    CCustomWidgetWrapper &operator=(const CCustomWidgetWrapper &) = delete;
    ~CCustomWidgetWrapper() override;

    ICustomWidget *GetCustomWidget() const { return m_widget; }

    Graphics::I2DGraphics &GetGraphics() override { return m_graphics; }
    GUI::IKeyboardTarget &GetKeyboardHandler() override { return m_keyboard; }
    GUI::IMouseTarget &GetMouseHandler() override { return m_mouse; }

    // IAppGuiNotifier, in the widget's coordinates.
    void Invalidate(int x, int y, int width, int height) override;
    using GUI::CLightWidget::Invalidate;
    // IDisconnect
    void Disconnect() override;

private:
    ICustomWidget *m_widget;
    CCustomWidgetGraphics m_graphics;
    CCustomWidgetKeyboardHandler m_keyboard;
    CCustomWidgetMouseHandler m_mouse;
};

} // namespace Wexel::AppEngine
