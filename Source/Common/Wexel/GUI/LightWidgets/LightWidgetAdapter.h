#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Ownership/Ownership.h"
#include "Wexel/GUI/Events/Event.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"
#include "Wexel/GUI/Widgets/Widget.h"
#include "Wexel/GUI/Widgets/WidgetEventsTarget.h"

namespace Wexel::GUI {

namespace Private {

// The event of a focus change made by a program rather than by a message: nothing behind it.
class CDummyEvent : public virtual INativeEvent {
public:
    const INativeEvent &GetNativeEvent() const override { return *this; }
    std::uint32_t GetMessageId() const override { return 0; }
    std::uintptr_t GetWParam() const override { return 0; }
    std::intptr_t GetLParam() const override { return 0; }
    HWND__ *GetHandle() const override { return nullptr; }
    std::intptr_t GetResult() const override { return 0; }
    void SetResult(std::intptr_t) const override {}
};

// A mouse event seen from a light widget: the position moved into the widget's coordinates,
// everything else the host's event.
class CTranslatedMouseEvent : public virtual IMouseEvent {
public:
    CTranslatedMouseEvent(const IMouseEvent &event, const Core::C2DVector &offset) : m_event(event), m_offset(offset) {}
    CTranslatedMouseEvent &operator=(const CTranslatedMouseEvent &) = delete;

    const INativeEvent &GetNativeEvent() const override { return m_event.GetNativeEvent(); }
    Core::C2DPoint GetPosition() const override {
        Core::C2DPoint position = m_event.GetPosition();
        position += m_offset;
        return position;
    }
    bool IsModifierDown(int modifier) const override { return m_event.IsModifierDown(modifier); }
    bool IsButtonDown(int button) const override { return m_event.IsButtonDown(button); }
    bool IsAnyButtonDown() const override { return m_event.IsAnyButtonDown(); }

private:
    const IMouseEvent &m_event;
    Core::C2DVector m_offset;
};

} // namespace Private

// The native widget that shows a tree of light widgets: its content is the root's whole subtree,
// painted through a 24-bit offscreen, and it routes its window's mouse and keyboard input to the
// light widget under the pointer, the one holding the capture, or the focused one, in that
// widget's coordinates. Where no light widget takes the mouse the window lets it through.
class CLightWidgetAdapter : public CWidget, public CWidgetEventsTarget {
public:
    CLightWidgetAdapter(ILightWidget *root, bool owned);
    ~CLightWidgetAdapter() override;

    bool CreateInParent(IWidget &parent) override { return CreateChildWindow(parent, true, true, 0); }
    Graphics::I2DGraphics *GetContentGraphics() override;
    IWidgetEventsTarget &GetEventsTarget() override { return *this; }
    IMouseTarget &GetMouseTarget() override;
    IKeyboardTarget &GetKeyboardTarget() override;
    bool HitTestClient(const Core::C2DPoint &point) override;
    virtual ILightWidget *GetRootWidget() { return m_root.Get(); }

    void SetFocusOnClick(bool focusOnClick) override;
    void SetCursor(ICursor *cursor) override;
    ICursor *GetCursor() override;
    void OnSize(const ISizeEvent &event) override;
    void OnEnable(const IEnableEvent &event) override;
    void OnDestroy(const IEvent &event) override;

    IInputManager &GetInputManager();
    // The light widget under the pointer now.
    ILightWidget *GetHoveredWidget();
    // Drops the focus and the hovered widget and removes the root's children.
    void ClearWidgets();
    // The light widget that takes the mouse at the point (in the widget's coordinates): the
    // topmost visible descendant that strictly contains it and is enabled, takes clicks and hits
    // its content there; null when none does.
    static ILightWidget *FindWidgetAt(ILightWidget *widget, const Core::C2DPoint &point);

    // The routing of a host's input to its light widgets (LightWidgetInput.h), over any native
    // widget that hosts a tree: this one, and the OpenGL host.
    class CInputManager;
    class CMouseTarget;
    class CKeyboardTarget;

private:
    void OnRootResized();
    void OnRootEnabled();

    Core::TOwnership<ILightWidget> m_root;
    std::unique_ptr<CInputManager> m_inputManager;
    std::unique_ptr<CMouseTarget> m_mouseTarget;
    std::unique_ptr<CKeyboardTarget> m_keyboardTarget;
    Core::TCommand<CLightWidgetAdapter> m_resizeCommand;
    Core::TCommand<CLightWidgetAdapter> m_enableCommand;
};

} // namespace Wexel::GUI
