#pragma once

#include "Wexel/GUI/Events/Event.h"

namespace Wexel::GUI {

// One native message with its result, 0 until a handler or the default procedure sets it.
class CWin32NativeEvent : public virtual INativeEvent {
public:
    CWin32NativeEvent(HWND__ *handle, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
    // The same message with a result of its own, starting at 0: what listeners of a window's native
    // events receive, so that their SetResult never reaches the system.
    explicit CWin32NativeEvent(const INativeEvent &other);
    CWin32NativeEvent &operator=(const CWin32NativeEvent &) = delete;

    const INativeEvent &GetNativeEvent() const override { return *this; }
    std::uint32_t GetMessageId() const override { return m_message; }
    std::uintptr_t GetWParam() const override { return m_wParam; }
    std::intptr_t GetLParam() const override { return m_lParam; }
    HWND__ *GetHandle() const override { return m_handle; }
    std::intptr_t GetResult() const override { return m_result; }
    void SetResult(std::intptr_t result) const override { m_result = result; }

private:
    std::uint32_t m_message;
    std::uintptr_t m_wParam;
    std::intptr_t m_lParam;
    HWND__ *m_handle;
    mutable std::intptr_t m_result = 0;
};

// The typed views decode their native event whenever asked; they hold nothing else.
class CWin32EventView : public virtual IEvent {
public:
    explicit CWin32EventView(const INativeEvent &event) : m_event(event) {}
    CWin32EventView &operator=(const CWin32EventView &) = delete;
    const INativeEvent &GetNativeEvent() const override { return m_event; }

protected:
    const INativeEvent &m_event;
};

namespace Private {
// A message without data of its own (WM_DESTROY, WM_SETFOCUS, WM_KILLFOCUS).
class CEvent : public CWin32EventView {
public:
    using CWin32EventView::CWin32EventView;
};
} // namespace Private

class CWin32PositionEvent : public CWin32EventView, public virtual IPositionEvent {
public:
    using CWin32EventView::CWin32EventView;
    Core::C2DPoint GetPosition() const override;
};

class CWin32SizeEvent : public CWin32EventView, public virtual ISizeEvent {
public:
    using CWin32EventView::CWin32EventView;
    Core::C2DSize GetSize() const override;
};

class CWin32EnableEvent : public CWin32EventView, public virtual IEnableEvent {
public:
    using CWin32EventView::CWin32EventView;
    bool IsEnabled() const override;
};

// WM_CREATE: the rectangle of its CREATESTRUCTA.
class CWin32OpenEvent : public CWin32EventView, public virtual IWindowCreateEvent {
public:
    using CWin32EventView::CWin32EventView;
    Core::C2DRectangle GetRectangle() const override;
};

class CWin32MouseEvent : public CWin32EventView, public virtual IMouseEvent {
public:
    using CWin32EventView::CWin32EventView;
    Core::C2DPoint GetPosition() const override;
    bool IsModifierDown(int modifier) const override;
    bool IsButtonDown(int button) const override;
    bool IsAnyButtonDown() const override;
};

class CWin32MouseWheelEvent : public CWin32EventView, public virtual IMouseWheelEvent {
public:
    using CWin32EventView::CWin32EventView;
    int GetWheelSteps() const override;
    bool IsModifierDown(int modifier) const override;
};

// WM_KEYDOWN, WM_KEYUP and WM_CHAR.
class CWin32KeyEvent : public CWin32EventView, public virtual IKeyEvent {
public:
    using CWin32EventView::CWin32EventView;
    EKeyCode GetKeyCode() const override;
    char GetCharacter() const override;
    bool IsModifierDown(int modifier) const override;
    unsigned int GetRepeatCount() const override;
};

class CWin32HotKeyEvent : public CWin32EventView, public virtual IHotKeyEvent {
public:
    using CWin32EventView::CWin32EventView;
    unsigned int GetVirtualKey() const override;
    unsigned int GetModifiers() const override;
};

// The key code of a virtual key (wParam of WM_KEYDOWN and WM_KEYUP).
EKeyCode KeyCodeOfVirtualKey(std::uintptr_t virtualKey);
// Whether a modifier (EModifierKey) is held now; false for any other index.
bool IsModifierKeyDown(int modifier);

} // namespace Wexel::GUI
