#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/Events/ArgEventProvider.h"
#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/Ownership/DeletionWatch.h"
#include "Wexel/Core/Ownership/Ownership.h"
#include "Wexel/GUI/Widgets/DefaultButtonManager.h"
#include "Wexel/GUI/Widgets/WindowProc.h"
#include "Wexel/GUI/Windows/WindowInterfaces.h"

namespace Wexel::GUI {

// The state of a top-level window (handle, title, size, position, opacity, content, flags) and the
// window operations that need nothing but its handle. Without a window the size and position are
// stored and reported as stored; a size coordinate of CW_USEDEFAULT is "not set", read as 0 and
// passed to window creation as the system's default.
class CWindowRoot : public virtual IWindow, public virtual IWindowProc {
public:
    CWindowRoot();
    CWindowRoot(const CWindowRoot &) = delete;
    CWindowRoot &operator=(const CWindowRoot &) = delete;
    // Notifies the delete event.
    ~CWindowRoot() override;

    // A window that hides on close stays alive when the user closes it.
    virtual void SetHideOnClose(bool hideOnClose) { m_hideOnClose = hideOnClose; }
    virtual Core::IEventProvider &GetDeleteEvent() { return m_deleteEvent; }

    // IWindow
    HWND__ *GetHandle() const override { return m_handle; }
    void SetTopMost() override;
    Core::IEventProvider &GetCloseEvent() override { return m_closeEvent; }
    Core::IEventProvider &GetMoveEvent() override { return m_moveEvent; }
    void SetTitle(const char *title) override;
    const char *GetTitle() override;
    IWidget *GetContent() override { return m_content.Get(); }
    void SetContent(IWidget *widget, bool owned) override;
    CDefaultButtonManager &GetDefaultButtonManager() override { return m_defaultButtons; }
    void SetCloseOnEscape(bool closeOnEscape) override { m_closeOnEscape = closeOnEscape; }
    void SetOwner(HWND__ *owner) override;
    bool RunModal(bool disableOwner) override;
    void EndModal() override { m_modal = false; }
    void SetOwnerDisabled(bool disabled) override;
    bool IsModal() const { return m_modal; }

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
    bool IsTransparent() override;
    void SetFocus(bool focus) override;
    bool HasFocus() override;
    Core::IEventProvider &GetFocusChangedEvent() override { return m_focusChanged; }
    void SetOpacity(float opacity) override;
    float GetOpacity() const override { return m_opacity; }
    Core::IEventProvider &GetOpacityChangedEvent() override { return m_opacityChanged; }
    Core::TIArgEventProvider<const IEvent &> &GetNativeEvent() override { return m_nativeEvent; }
    Core::CDeletionWatch &GetDeletionWatch() override { return m_deletionWatch; }

    // IConstEnable, IEnable
    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider &GetEnableChangedEvent() override { return m_enableChanged; }
    void Enable(bool enable) override;
    // The outer size of the window.
    void GetSize(Core::C2DSize &size) const override;
    Core::IEventProvider &GetSizeChangedEvent() override { return m_sizeChanged; }
    void SetSize(const Core::C2DSize &size) override;

    // ISystemObject
    void Destroy() override;
    Core::IEventProvider &GetDestroyEvent() override { return m_destroyEvent; }
    bool IsCreated() const override { return m_handle != nullptr; }
    Core::C2DSize GetClientSize() override;
    Core::C2DRectangle GetClientRectangle() override;

    // IWindowProc: the window's previous procedure, or DefWindowProcA.
    void CallDefaultProc(const INativeEvent &event) override;

protected:
    // The client area takes the content's size.
    void FitToContent();
    // Stops following the content's size.
    void StopFollowingContent();
    // Applies the opacity to the native window's layered style.
    void ApplyOpacity();

    HWND__ *m_handle = nullptr;
    Core::CEventProvider m_deleteEvent;
    Core::CEventProvider m_destroyEvent;
    Core::CEventProvider m_sizeChanged;
    Core::CEventProvider m_focusChanged;
    Core::CEventProvider m_opacityChanged;
    Core::CEventProvider m_enableChanged;
    Core::CEventProvider m_showChanged;
    Core::CEventProvider m_closeEvent;
    Core::CEventProvider m_moveEvent;
    Core::TArgEventProvider<const IEvent &> m_nativeEvent;
    Core::CDeletionWatch m_deletionWatch;
    Core::CString m_title;
    bool m_enabled = true;
    mutable Core::C2DSize m_size;
    bool m_shown = true;
    Core::C2DPoint m_position;
    float m_opacity = 1.0f;
    Core::TOwnership<IWidget> m_content;
    Core::TCommand<CWindowRoot> m_fitCommand;
    CDefaultButtonManager m_defaultButtons;
    bool m_closeOnEscape = false;
    bool m_closedByUser = false;
    bool m_hideOnClose = false;
    bool m_contentListener = false;
    bool m_modal = false;
    bool m_ownerDisabled = false;
    std::intptr_t (*m_previousProc)(HWND__ *, unsigned int, std::uintptr_t, std::intptr_t) = nullptr;
};

} // namespace Wexel::GUI
