#pragma once

#include "Wexel/Core/Events/ArgEventProvider.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/Ownership/DeletionWatch.h"
#include "Wexel/GUI/Widgets/WidgetInterfaces.h"
#include "Wexel/GUI/Widgets/WindowProc.h"

namespace Wexel::GUI {

// The state of a native widget (handle, size, position, flags, cursor, opacity) and its events,
// with the widget operations that need nothing but the window handle. Without a window the size and
// position are stored and reported as stored; a size coordinate of 0x80000000 is "not set", read as
// 0 and passed to window creation as the system's default.
class CWidgetRoot : public virtual IWidget, public virtual IWindowProc {
public:
    static constexpr std::int32_t UnsetCoordinate = INT32_MIN;

    CWidgetRoot();
    CWidgetRoot(const CWidgetRoot &) = delete;
    CWidgetRoot &operator=(const CWidgetRoot &) = delete;
    // Notifies object-destroyed first.
    ~CWidgetRoot() override;

    // IConstEnable, IEnable
    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider &GetEnableChangedEvent() override { return m_enableChanged; }
    void Enable(bool enable) override;
    // IConst2DSize, I2DSize
    void GetSize(Core::C2DSize &size) const override;
    Core::IEventProvider &GetSizeChangedEvent() override { return m_sizeChanged; }
    void SetSize(const Core::C2DSize &size) override;

    // IObject
    HWND__ *GetOwnerHandle() override;
    void Show(bool show) override;
    bool IsShown() const override { return m_shown; }
    bool IsVisible() override;
    Core::IEventProvider &GetShowChangedEvent() override { return m_showChanged; }
    void SetPosition(const Core::C2DPoint &position) override;
    void Move(const Core::C2DVector &offset) override;
    Core::C2DPoint GetPosition() override;
    void BringToFront() override;
    bool IsTransparent() override { return false; }
    void SetFocus(bool focus) override;
    bool HasFocus() override;
    Core::IEventProvider &GetFocusChangedEvent() override { return m_focusChanged; }
    void SetOpacity(float opacity) override;
    float GetOpacity() const override { return m_opacity; }
    Core::IEventProvider &GetOpacityChangedEvent() override { return m_opacityChanged; }
    Core::TIArgEventProvider<const IEvent &> &GetNativeEvent() override { return m_nativeEvent; }
    Core::CDeletionWatch &GetDeletionWatch() override { return m_deletionWatch; }

    // IWidgetBase
    void SetAutoFocus(bool autoFocus) override { m_autoFocus = autoFocus; }
    bool IsAutoFocus() const override { return m_autoFocus; }
    bool IsMouseInside() const override { return m_mouseInside; }
    // The point in screen coordinates.
    bool HitTest(const Core::C2DPoint &point) override;
    Core::TIArgEventProvider<const Core::C2DPoint &> &GetHoverEvent() override { return m_hover; }
    Core::IEventProvider &GetMouseInsideChangedEvent() override { return m_mouseInsideChanged; }
    void SetFocusOnClick(bool focusOnClick) override { m_focusOnClick = focusOnClick; }
    bool IsFocusOnClick() const override { return m_focusOnClick; }
    void InvalidateAll() override;
    void SetCursor(ICursor *cursor) override;
    ICursor *GetCursor() override { return m_cursor; }
    Core::C2DPoint GetPositionInHost() override { return GetPositionInParent(); }
    Core::IEventProvider &GetMoveEvent() override { return m_moved; }

    // ISystemObject
    void Destroy() override;
    Core::IEventProvider &GetDestroyEvent() override { return m_windowDestroyed; }
    bool IsCreated() const override { return m_handle != nullptr; }
    Core::C2DSize GetClientSize() override;
    Core::C2DRectangle GetClientRectangle() override;

    // IWidget
    HWND__ *GetHandle() const override { return m_handle; }
    IWidget *GetParentWidget() override;
    void SetParentWidget(IWidget *parent) override;
    void PlaceAbove(IWidget *other) override;
    Core::C2DPoint GetPositionInParent() override;
    Core::C2DPoint GetScreenPosition() override;
    Core::IEventProvider &GetOwnerChangedEvent() override;

protected:
    // The stored size with unset coordinates read as 0.
    Core::C2DSize GetStoredSize() const;
    bool IsChild() const;
    // The deferred half of Show and Enable, run on the window's thread.
    void ApplyShow(bool show);
    void ApplyEnable(bool enable);

    HWND__ *m_handle = nullptr;
    ICursor *m_cursor = nullptr;
    Core::CEventProvider m_mouseInsideChanged;
    bool m_mouseInside = false;
    Core::CEventProvider m_objectDestroyed;
    Core::CEventProvider m_windowDestroyed;
    Core::CEventProvider m_sizeChanged;
    Core::CEventProvider m_focusChanged;
    Core::TArgEventProvider<const Core::C2DPoint &> m_hover;
    Core::TArgEventProvider<const IEvent &> m_nativeEvent;
    Core::CDeletionWatch m_deletionWatch;
    Core::CEventProvider m_opacityChanged;
    Core::CEventProvider m_enableChanged;
    Core::CEventProvider m_showChanged;
    Core::CEventProvider m_moved;
    Core::CEventProvider m_ownerChanged;
    bool m_enabled = true;
    mutable Core::C2DSize m_size;
    bool m_shown = true;
    Core::C2DPoint m_position;
    float m_opacity = 1.0f;
    bool m_focusOnClick = true;
    bool m_autoFocus = false;
    // The top-level window last seen, for the owner-changed event.
    HWND__ *m_ownerHandle = nullptr;
};

} // namespace Wexel::GUI
