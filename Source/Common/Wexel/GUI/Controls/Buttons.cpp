/*
 * Wraps the native "Button" window class as a push button and as an automatic check box. The
 * caption and style flags live in members and are put on the native window in CreateInParent. A
 * click returns from the parent as a reflected WM_COMMAND, which DispatchNativeEvent turns into a
 * virtual call and then the click event. Click takes the same road, because BM_CLICK makes the
 * control notify its parent. Handlers may delete the widget, so both dispatchers hold a deletion
 * watch and consult it before touching members again.
 */
#include "Wexel/GUI/Controls/Buttons.h"

#include <windows.h>

#include <commctrl.h>

#include "Wexel/GUI/Controls/NativeControl.h"
#include "Wexel/GUI/Events/Event.h"
#include "Wexel/GUI/Native/CommonControls.h"
#include "Wexel/GUI/Native/NativeWindow.h"

namespace Wexel::GUI::Widgets {

CButton::CButton() {
    CWidget::SetSize(Core::C2DSize(75, 23));
}

CButton::~CButton() = default;

bool CButton::CreateInParent(IWidget &parent) {
    IsolationAwareInitCommonControlsEx(ICC_WIN95_CLASSES);
    if (!CreateControl(0, "Button", nullptr, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, &parent))
        return false;
    SetStockGUIFont(m_handle);
    SetNativeWindowText(m_handle, m_caption.GetCString());
    // The window is created as a plain BS_PUSHBUTTON, so a default state chosen earlier has to be
    // put on it here.
    if (m_default)
        SetDefault(true);
    return IsCreated();
}

void CButton::SetDefault(bool isDefault) {
    // BS_PUSHBUTTON is 0 and BS_DEFPUSHBUTTON is 1, so this one bit switches between the two
    // button types.
    SetWindowStyleBits(m_handle, BS_DEFPUSHBUTTON, isDefault);
    InvalidateAll();
    m_default = isDefault;
}

void CButton::Click() {
    // SendMessage returns after the click handlers have run, so the button may already be deleted
    // when this call comes back.
    SendMessageA(m_handle, BM_CLICK, 0, 0);
}

void CButton::SetText(const char *text) {
    m_caption = text;
    SetNativeWindowText(m_handle, m_caption.GetCString());
}

const char *CButton::GetText() {
    // With a window, the caption is read again into m_caption, so a pointer returned earlier
    // should not be kept across calls.
    if (m_handle)
        GetNativeWindowText(m_handle, m_caption);
    return m_caption.GetCString();
}

// A click's handlers may delete the button (IObject).
void CButton::DispatchNativeEvent(const INativeEvent &event) {
    const Core::CDeletionWatch::CScope alive(m_deletionWatch);
    switch (event.GetMessageId()) {
    case WM_SETFOCUS:
        static_cast<IButton *>(this)->SetDefault(true);
        break;
    case WM_KILLFOCUS:
        static_cast<IButton *>(this)->SetDefault(false);
        break;
    case WM_PAINT:
        PaintOverParentContent(*this, event);
        // PaintOverParentContent has already passed the event to CWidget; leaving the switch with
        // break would handle the same paint twice.
        return;
    case WM_KEYDOWN:
        if (event.GetWParam() == VK_RETURN) {
            static_cast<IButton *>(this)->Click();
            if (alive.IsDeleted())
                return;
        }
        break;
    case ReflectedCommand:
        if (GetCommandCode(event) == BN_CLICKED) {
            OnClicked();
            // m_clickEvent is a member, so it may be reached only if OnClicked left the button
            // alive.
            if (!alive.IsDeleted())
                m_clickEvent.Notify();
            return;
        }
        if (GetCommandCode(event) == BN_DOUBLECLICKED)
            return;
        break;
    default:
        break;
    }
    CWidget::DispatchNativeEvent(event);
}

CCheckBoxBase::CCheckBoxBase() {
    CWidget::SetSize(Core::C2DSize(13, 13));
}

CCheckBoxBase::~CCheckBoxBase() = default;

bool CCheckBoxBase::CreateInParent(IWidget &parent) {
    IsolationAwareInitCommonControls();
    const bool created = CreateControl(0, "Button", nullptr, WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX, &parent);
    if (!created)
        return false;
    SetStockGUIFont(m_handle);
    SetNativeWindowText(m_handle, m_caption.GetCString());
    // The push-like look is not among the creation styles, so the stored flag is applied once the
    // window exists.
    SetWindowStyleBits(m_handle, BS_PUSHLIKE, m_pushLike);
    InvalidateAll();
    return created;
}

void CCheckBoxBase::SetText(const char *text) {
    m_caption = text;
    SetNativeWindowText(m_handle, m_caption.GetCString());
}

const char *CCheckBoxBase::GetText() {
    if (m_handle)
        GetNativeWindowText(m_handle, m_caption);
    return m_caption.GetCString();
}

void CCheckBoxBase::SetPushLike(bool pushLike) {
    m_pushLike = pushLike;
    SetWindowStyleBits(m_handle, BS_PUSHLIKE, pushLike);
}

bool CCheckBoxBase::IsChecked() {
    // Compared with BST_CHECKED rather than with zero, so an indeterminate state does not count as
    // checked.
    return SendMessageA(m_handle, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CCheckBoxBase::SetChecked(bool checked) {
    SendMessageA(m_handle, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CCheckBoxBase::Click() {
    SendMessageA(m_handle, BM_CLICK, 0, 0);
}

// A click's handlers may delete the check box (IObject).
void CCheckBoxBase::DispatchNativeEvent(const INativeEvent &event) {
    const Core::CDeletionWatch::CScope alive(m_deletionWatch);
    switch (event.GetMessageId()) {
    case WM_PAINT:
        PaintOverParentContent(*this, event);
        return;
    case WM_KEYDOWN:
        if (event.GetWParam() == VK_RETURN) {
            // BS_AUTOCHECKBOX toggles the mark itself on BM_CLICK, so no SetChecked is needed for
            // Enter.
            Click();
            if (alive.IsDeleted())
                return;
        }
        break;
    case ReflectedCommand:
        if (GetCommandCode(event) == BN_CLICKED) {
            // Unlike CButton, the base class sees the click first, then the handler, then the
            // listeners. Either of the first two may delete the check box, hence a test after
            // both.
            CWidget::DispatchNativeEvent(event);
            if (alive.IsDeleted())
                return;
            GetEventsHandler().OnClick();
            if (!alive.IsDeleted())
                m_clickEvent.Notify();
            return;
        }
        break;
    default:
        break;
    }
    CWidget::DispatchNativeEvent(event);
}

} // namespace Wexel::GUI::Widgets
