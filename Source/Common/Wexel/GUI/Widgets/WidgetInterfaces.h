#pragma once

#include "Wexel/GUI/Widgets/Object.h"

namespace Wexel::Containers {
template <class T> class IIterator;
}

namespace Wexel::GUI {

class ICursor;

// What native and light widgets share: mouse tracking, focus on click, invalidation and cursor.
class IWidgetBase : public virtual IObject {
public:
    enum EWidgetState { Disabled = 0, Normal = 1, Focused = 2, MouseOver = 3 };

    // When set, the widget takes the focus as soon as the mouse moves over it.
    virtual void SetAutoFocus(bool autoFocus) = 0;
    virtual bool IsAutoFocus() const = 0;
    virtual bool IsMouseInside() const = 0;
    virtual bool HitTest(const Core::C2DPoint &point) = 0;
    // Notified with the mouse position when the mouse rests over the widget.
    virtual Core::TIArgEventProvider<const Core::C2DPoint &> &GetHoverEvent() = 0;
    virtual Core::IEventProvider &GetMouseInsideChangedEvent() = 0;
    // When set, a button press gives the widget the keyboard focus; a native widget without it lets
    // clicks through to what lies underneath.
    virtual void SetFocusOnClick(bool focusOnClick) = 0;
    virtual bool IsFocusOnClick() const = 0;
    // Asks for a repaint of the rectangle, in the widget's coordinates.
    virtual void Invalidate(const Core::C2DRectangle &rectangle) = 0;
    virtual void InvalidateAll() = 0;
    // The widget holds a clone of the cursor (none for null).
    virtual void SetCursor(ICursor *cursor) = 0;
    virtual ICursor *GetCursor() = 0;
    virtual Core::C2DPoint GetPositionInHost() = 0;
    virtual Core::IEventProvider &GetMoveEvent() = 0;
};

// A widget over a native window of its own.
class IWidget : public virtual IWidgetBase, public virtual ISystemObject {
public:
    virtual HWND__ *GetHandle() const = 0;
    // Invalidates the rectangle of the window and the same part of its transparent children (of
    // every child when allChildren is set).
    virtual void InvalidateWindow(const Core::C2DRectangle &rectangle, bool allChildren) = 0;
    // The widget of the parent window, an adapter when the toolkit did not make it; null for a
    // top-level window. Never deleted by the caller.
    virtual IWidget *GetParentWidget() = 0;
    virtual void SetParentWidget(IWidget *parent) = 0;
    // The child windows' widgets, from the top of the z-order; deleted by the caller.
    virtual Containers::IIterator<IWidget> *CreateChildrenIterator() = 0;
    // Directly above the other widget in the z-order.
    virtual void PlaceAbove(IWidget *other) = 0;
    virtual bool IsTabStop() = 0;
    virtual void SetTabStop(bool tabStop) = 0;
    // The window's top-left in the parent's client coordinates.
    virtual Core::C2DPoint GetPositionInParent() = 0;
    virtual Core::C2DPoint GetScreenPosition() = 0;
    // Notified when the top-level window containing the widget changes (checked at each message
    // once somebody listens).
    virtual Core::IEventProvider &GetOwnerChangedEvent() = 0;
    // Paint on WM_ERASEBKGND instead of WM_PAINT.
    virtual void SetDrawOnErase(bool drawOnErase) = 0;
    // 0 no offscreen, 1 a device-dependent offscreen, 2 a 32-bit bitmap.
    virtual void SetBufferMode(int mode) = 0;
    // When set, an invalidation also posts one update of the window.
    virtual void SetDeferredUpdate(bool deferred) = 0;
};

} // namespace Wexel::GUI
