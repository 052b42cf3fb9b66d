/*
 * Decodes the wParam and lParam of window messages into points, sizes, key codes and button
 * states. The typed views keep a reference to their native event and unpack it at every call, so a
 * view must not outlive the event it was built on. Modifier queries are the exception: they ask
 * the keyboard state of the calling thread instead of the message.
 */
#include "Wexel/GUI/Events/Win32Events.h"

#include <windows.h>

namespace Wexel::GUI {
namespace {

// The cast to a signed 16-bit value keeps negative coordinates, which occur left of or above the
// client area: an lParam of 0x0005FFFF gives x = -1 here and y = 5 from HighWord.
std::int16_t LowWord(std::intptr_t value) {
    return static_cast<std::int16_t>(value & 0xFFFF);
}

std::int16_t HighWord(std::intptr_t value) {
    return static_cast<std::int16_t>((value >> 16) & 0xFFFF);
}

Core::C2DPoint PointOfLParam(const INativeEvent &event) {
    return Core::C2DPoint(LowWord(event.GetLParam()), HighWord(event.GetLParam()));
}

} // namespace

CWin32NativeEvent::CWin32NativeEvent(HWND handle, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
    : m_message(message), m_wParam(wParam), m_lParam(lParam), m_handle(handle) {}

CWin32NativeEvent::CWin32NativeEvent(const INativeEvent &other)
    : IEvent(), INativeEvent(), m_message(other.GetMessageId()), m_wParam(other.GetWParam()),
      m_lParam(other.GetLParam()), m_handle(other.GetHandle()) {}

EKeyCode KeyCodeOfVirtualKey(std::uintptr_t virtualKey) {
    switch (virtualKey) {
    case VK_RETURN:
        return KeyEnter;
    case VK_SPACE:
        return KeySpace;
    case VK_TAB:
        return KeyTab;
    case VK_ESCAPE:
        return KeyEscape;
    case VK_SHIFT:
        return KeyShift;
    case VK_MENU:
        return KeyAlt;
    case VK_UP:
        return KeyUp;
    case VK_DOWN:
        return KeyDown;
    case VK_LEFT:
        return KeyLeft;
    case VK_RIGHT:
        return KeyRight;
    case VK_PRIOR:
        return KeyPageUp;
    case VK_NEXT:
        return KeyPageDown;
    case VK_DELETE:
        return KeyDelete;
    case VK_BACK:
        return KeyBackspace;
    default:
        return KeyOther;
    }
}

bool IsModifierKeyDown(int modifier) {
    int virtualKey = 0;
    switch (modifier) {
    case ModifierAlt:
        virtualKey = VK_MENU;
        break;
    case ModifierShift:
        virtualKey = VK_SHIFT;
        break;
    case ModifierControl:
        virtualKey = VK_CONTROL;
        break;
    default:
        return false;
    }
    // GetKeyState sets the high bit while the key is down and the lowest bit while it is toggled.
    // The mask drops the toggle bit, so a key that was pressed and released does not count as
    // held.
    return (static_cast<unsigned short>(GetKeyState(virtualKey)) & 0xFF80) != 0;
}

Core::C2DPoint CWin32PositionEvent::GetPosition() const {
    return PointOfLParam(m_event);
}

Core::C2DSize CWin32SizeEvent::GetSize() const {
    return Core::C2DSize(LowWord(m_event.GetLParam()), HighWord(m_event.GetLParam()));
}

bool CWin32EnableEvent::IsEnabled() const {
    return m_event.GetWParam() == 1;
}

Core::C2DRectangle CWin32OpenEvent::GetRectangle() const {
    const auto *create = reinterpret_cast<const CREATESTRUCTA *>(m_event.GetLParam());
    // A message without a creation structure gives a default rectangle instead of a read through
    // null.
    if (!create)
        return Core::C2DRectangle();
    return Core::C2DRectangle(create->x, create->y, create->cx, create->cy);
}

Core::C2DPoint CWin32MouseEvent::GetPosition() const {
    return PointOfLParam(m_event);
}

bool CWin32MouseEvent::IsModifierDown(int modifier) const {
    // The button flags in wParam cover Shift and Control but have no bit for Alt, so the keyboard
    // state is asked for every modifier.
    return IsModifierKeyDown(modifier);
}

bool CWin32MouseEvent::IsButtonDown(int button) const {
    std::uintptr_t bits = 0;
    switch (button) {
    case ButtonLeft:
        bits = MK_LBUTTON;
        break;
    case ButtonRight:
        bits = MK_RBUTTON;
        break;
    case ButtonMiddle:
        bits = MK_MBUTTON;
        break;
    case ButtonExtra:
        bits = MK_XBUTTON1 | MK_XBUTTON2;
        break;
    default:
        return false;
    }
    return (m_event.GetWParam() & bits) != 0;
}

bool CWin32MouseEvent::IsAnyButtonDown() const {
    // 0x73 is the sum of the five MK_ button flags tested above (0x01, 0x02, 0x10, 0x20, 0x40). It
    // leaves out 0x04 and 0x08, Shift and Control, which share wParam.
    return (m_event.GetWParam() & 0x73) != 0;
}

int CWin32MouseWheelEvent::GetWheelSteps() const {
    // The signed high word makes the direction survive, and the division truncates toward zero:
    // 240 gives 2, -120 gives -1, 60 gives 0.
    return HighWord(static_cast<std::intptr_t>(m_event.GetWParam())) / WHEEL_DELTA;
}

bool CWin32MouseWheelEvent::IsModifierDown(int modifier) const {
    return IsModifierKeyDown(modifier);
}

EKeyCode CWin32KeyEvent::GetKeyCode() const {
    // For WM_CHAR wParam is a character, whose value can equal an unrelated virtual key: '%' is
    // 0x25, the same as VK_LEFT.
    if (m_event.GetMessageId() == WM_CHAR)
        return KeyNone;
    return KeyCodeOfVirtualKey(m_event.GetWParam());
}

char CWin32KeyEvent::GetCharacter() const {
    if (m_event.GetMessageId() != WM_CHAR)
        return -1;
    return static_cast<char>(m_event.GetWParam() & 0xFF);
}

bool CWin32KeyEvent::IsModifierDown(int modifier) const {
    return IsModifierKeyDown(modifier);
}

unsigned int CWin32KeyEvent::GetRepeatCount() const {
    return static_cast<unsigned int>(m_event.GetLParam() & 0xFFFF);
}

unsigned int CWin32HotKeyEvent::GetVirtualKey() const {
    return static_cast<unsigned int>((m_event.GetLParam() >> 16) & 0xFFFF);
}

unsigned int CWin32HotKeyEvent::GetModifiers() const {
    return static_cast<unsigned int>(m_event.GetLParam() & 0xFFFF);
}

} // namespace Wexel::GUI
