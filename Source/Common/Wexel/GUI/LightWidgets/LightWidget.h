#pragma once

#include "Wexel/Core/Containers/Iterator.h"
#include "Wexel/Core/Events/ArgEventProvider.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/Ownership/DeletionWatch.h"
#include "Wexel/Core/Events/Value.h"
#include "Wexel/Core/Ownership/Ownership.h"
#include "Wexel/Graphics/Drawable/2DGraphics.h"
#include "Wexel/Graphics/Geometry/2DGeometry.h"
#include "Wexel/GUI/Input/KeyboardTarget.h"
#include "Wexel/GUI/Input/MouseTarget.h"
#include "Wexel/GUI/Widgets/WidgetInterfaces.h"

#include <list>
#include <memory>
#include <unordered_map>

namespace Wexel::Graphics {
class CDIBBitmap;
}

namespace Wexel::GUI {

class ICursor;
class ILightWidget;

// The keyboard focus and the mouse capture of one light-widget tree, kept by its native host.
class IInputManager {
public:
    // The previous focus widget loses the focus, the new one gets it; returns the previous one.
    virtual ILightWidget *SetFocusWidget(ILightWidget *widget) = 0;
    virtual ILightWidget *GetFocusWidget() = 0;
    // Only stores; returns the previous capture widget.
    virtual ILightWidget *SetCaptureWidget(ILightWidget *widget) = 0;
    virtual ILightWidget *GetCaptureWidget() = 0;
    virtual bool IsCaptureWidget(ILightWidget *widget) = 0;
    // Drops every reference to a widget that leaves the tree (focus, capture, the widget under the
    // pointer), without telling it.
    virtual void ForgetWidget(ILightWidget *widget) = 0;
    virtual ~IInputManager() = default;
};

// A windowless widget: a rectangle with its own drawable content in a tree of light widgets whose
// root lives in one native host window.
class ILightWidget : public virtual Core::IConstEnable,
                     public virtual Core::IEnable,
                     public virtual Graphics::IConst2DSize,
                     public virtual Graphics::I2DSize,
                     public virtual IObject,
                     public virtual IWidgetBase {
public:
    // The native host of the tree: the root's.
    virtual IWidget *GetHostObject() = 0;
    virtual IInputManager *GetInputManager() = 0;
    virtual void SetParent(ILightWidget *parent, bool owned) = 0;
    // Makes the widget a root in the host; it leaves any parent.
    virtual void SetHost(IWidget *host, IInputManager *manager) = 0;
    // Notified when the widget or an ancestor is shown or hidden.
    virtual Core::IEventProvider &GetVisibilityChangedEvent() = 0;
    virtual void OnParentShowChanged() = 0;
    virtual void OnParentMoved() = 0;
    virtual ILightWidget *GetParent() = 0;
    // An owned child is deleted with its parent's list. A child already in the list keeps its place.
    virtual void AddChild(ILightWidget *child, bool owned) = 0;
    // Takes the child out alive; returns whether the list owned it.
    virtual bool RemoveChild(ILightWidget *child) = 0;
    virtual void RemoveAllChildren() = 0;
    // The children in drawing order (the last is the topmost), owned by the caller.
    virtual Containers::IIterator<ILightWidget> *CreateChildrenIterator() = 0;
    // Takes out of the rectangle (in this widget's coordinates, within the clip) what the children
    // drawn above the child cover, looking at a bounded number of them: an invalidation of a child
    // then spares what is hidden anyway, in time that does not grow with the number of siblings.
    virtual void CutOutChildrenAbove(const ILightWidget &child, Core::C2DRectangle &rectangle,
                                     const Core::C2DRectangle &clip) = 0;
    // The widget's own content: its size, hit test and drawing come from it.
    virtual Graphics::I2DGraphics &GetGraphics() = 0;
    // The content together with the whole subtree.
    virtual Graphics::I2DGraphics &GetRecursiveGraphics() = 0;
    virtual IKeyboardTarget &GetKeyboardTarget() = 0;
    virtual IMouseTarget &GetMouseTarget() = 0;
    virtual Core::TValue<IWidgetBase::EWidgetState> &GetStateValue() = 0;
    // A buffered widget keeps the last rendering of its subtree until something in it changes.
    virtual void SetBuffered(bool buffered) = 0;
    virtual bool IsBuffered() const = 0;
};

// The base of every light widget: the tree, the geometry (its size is its content's), visibility,
// enabling, focus and opacity, invalidations turned into invalidations of the host that skip what
// opaque widgets above cover, drawing of the subtree, and input passed to the widget's handlers.
// A concrete widget calls ConnectGraphics at the end of its constructor and DisconnectGraphics at
// the start of its teardown.
class CLightWidget : public virtual ILightWidget {
public:
    CLightWidget();
    CLightWidget(const CLightWidget &) = delete;
    CLightWidget &operator=(const CLightWidget &) = delete;
    // Removes (and deletes the owned) children; does not leave the parent.
    ~CLightWidget() override;

    // (0, 0) without a host.
    virtual void GetScreenPosition(Core::C2DPoint &position);
    virtual Core::IEventProvider &GetInvalidatedEvent() { return m_invalidated; }
    virtual Core::TIArgEventProvider<const Core::C2DRectangle &> &GetRedrawEvent() { return m_redraw; }
    // What receives the widget's input; the defaults ignore everything.
    virtual IKeyboardTarget &GetKeyboardHandler() { return m_defaultKeyboardHandler; }
    virtual IMouseTarget &GetMouseHandler() { return m_defaultMouseHandler; }

    // ILightWidget
    IWidget *GetHostObject() override;
    IInputManager *GetInputManager() override;
    void SetParent(ILightWidget *parent, bool owned) override;
    void SetHost(IWidget *host, IInputManager *manager) override;
    Core::IEventProvider &GetVisibilityChangedEvent() override { return m_visibilityChanged; }
    void OnParentShowChanged() override;
    void OnParentMoved() override;
    ILightWidget *GetParent() override { return m_parent; }
    void AddChild(ILightWidget *child, bool owned) override;
    bool RemoveChild(ILightWidget *child) override;
    void RemoveAllChildren() override;
    Containers::IIterator<ILightWidget> *CreateChildrenIterator() override;
    void CutOutChildrenAbove(const ILightWidget &child, Core::C2DRectangle &rectangle,
                             const Core::C2DRectangle &clip) override;
    Graphics::I2DGraphics &GetRecursiveGraphics() override;
    IKeyboardTarget &GetKeyboardTarget() override;
    IMouseTarget &GetMouseTarget() override;
    Core::TValue<IWidgetBase::EWidgetState> &GetStateValue() override { return m_state; }
    void SetBuffered(bool buffered) override;
    bool IsBuffered() const override;

    // IObject
    HWND__ *GetOwnerHandle() override;
    void Show(bool show) override;
    bool IsShown() const override { return m_shown; }
    bool IsVisible() override;
    Core::IEventProvider &GetShowChangedEvent() override { return m_showChanged; }
    void SetPosition(const Core::C2DPoint &position) override;
    void Move(const Core::C2DVector &offset) override;
    Core::C2DPoint GetPosition() override { return m_position; }
    void BringToFront() override;
    bool IsTransparent() override;
    void SetFocus(bool focus) override;
    bool HasFocus() override;
    Core::IEventProvider &GetFocusChangedEvent() override { return m_focusChanged; }
    void SetOpacity(float opacity) override;
    float GetOpacity() const override { return m_opacity; }
    Core::IEventProvider &GetOpacityChangedEvent() override { return m_opacityChanged; }
    Core::TIArgEventProvider<const IEvent &> &GetNativeEvent() override { return m_nativeEvent; }
    Core::CDeletionWatch &GetDeletionWatch() override { return m_deletionWatch; }

    // IWidgetBase
    void SetAutoFocus(bool autoFocus) override;
    bool IsAutoFocus() const override;
    bool IsMouseInside() const override;
    bool HitTest(const Core::C2DPoint &point) override;
    Core::TIArgEventProvider<const Core::C2DPoint &> &GetHoverEvent() override { return m_hover; }
    Core::IEventProvider &GetMouseInsideChangedEvent() override { return m_mouseInsideChanged; }
    void SetFocusOnClick(bool focusOnClick) override { m_focusOnClick = focusOnClick; }
    bool IsFocusOnClick() const override { return m_focusOnClick; }
    void Invalidate(const Core::C2DRectangle &rectangle) override;
    void InvalidateAll() override;
    // Runs the change and has the native host show what it redraws at once rather than at its next
    // paint message (a widget that changes at a timer's pace); a host without an offscreen leaves
    // it to the message.
    void PaintChangeNow(const std::function<void()> &change);
    void SetCursor(ICursor *cursor) override;
    ICursor *GetCursor() override { return m_cursor.get(); }
    Core::C2DPoint GetPositionInHost() override;
    Core::IEventProvider &GetMoveEvent() override { return m_moveInHost; }

    // Enabling
    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider &GetEnableChangedEvent() override { return m_enableChanged; }
    void Enable(bool enable) override;

    // Size, the content's
    void GetSize(Core::C2DSize &size) const override;
    Core::IEventProvider &GetSizeChangedEvent() override { return m_sizeChanged; }
    void SetSize(const Core::C2DSize &size) override;

    // The widget's rectangle in its parent's coordinates.
    Core::C2DRectangle GetRectangle();

protected:
    void ConnectGraphics();
    void DisconnectGraphics();
    void UpdateState();

private:
    class CLightMouseTarget;
    class CLightKeyboardTarget;
    class CRecursiveGraphics;
    using CChildRecord = Core::TOwnership<ILightWidget>;

    void OnGraphicsSizeChanged();
    void OnContentRedraw(const Core::C2DRectangle &rectangle);

    using ChildList = std::list<std::unique_ptr<CChildRecord>>;
    ChildList m_children;
    // Where each child is in the list: a widget of thousands of children adds, finds and removes
    // each in constant time.
    std::unordered_map<const ILightWidget *, ChildList::iterator> m_childPositions;
    bool m_shown = true;
    bool m_enabled = true;
    bool m_focusOnClick = true;
    Core::C2DPoint m_position;
    float m_opacity = 1.0f;
    Core::TValue<IWidgetBase::EWidgetState> m_state;
    std::unique_ptr<ICursor> m_cursor;
    ILightWidget *m_parent = nullptr;
    IWidget *m_host = nullptr;
    IInputManager *m_inputManager = nullptr;
    Core::CEventProvider m_showChanged;
    Core::CEventProvider m_enableChanged;
    Core::CEventProvider m_moved;
    Core::CEventProvider m_invalidated;
    Core::TArgEventProvider<const Core::C2DRectangle &> m_redraw;
    Core::CEventProvider m_sizeChanged;
    Core::CEventProvider m_mouseInsideChanged;
    Core::CEventProvider m_focusChanged;
    Core::CEventProvider m_opacityChanged;
    Core::CEventProvider m_moveInHost;
    Core::CEventProvider m_visibilityChanged;
    Core::TArgEventProvider<const Core::C2DPoint &> m_hover;
    Core::TArgEventProvider<const IEvent &> m_nativeEvent;
    Core::CDeletionWatch m_deletionWatch;
    CKeyboardTarget m_defaultKeyboardHandler;
    CMouseTarget m_defaultMouseHandler;
    std::unique_ptr<CLightMouseTarget> m_mouseTarget;
    std::unique_ptr<CLightKeyboardTarget> m_keyboardTarget;
    std::unique_ptr<CRecursiveGraphics> m_recursiveGraphics;
    Core::TArgCommand<CLightWidget, const Core::C2DRectangle &> m_invalidateCommand;
    Core::TCommand<CLightWidget> m_sizeCommand;
    Core::C2DSize m_lastSize;
};

} // namespace Wexel::GUI
