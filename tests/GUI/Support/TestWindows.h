// Windows of the test display for the GUI tests: a plain top-level window, child windows of a class
// of the tests' own, a concrete widget over such a window, and the message pump.
#pragma once

#include "Support/LambdaCommand.h"
#include "Wexel/Core/Events/Command.h"
#include "Wexel/GUI/Events/Win32Events.h"
#include "Wexel/GUI/Widgets/WidgetBase.h"

#include <windows.h>

#include <functional>
#include <vector>

namespace GUITest {

using WexelTest::CLambdaCommand;

// The procedure of the tests' window class: answers WM_NCHITTEST with what the window's user data
// holds when it is not 0, and counts the messages it receives in a vector given as creation
// parameter (optional).
inline LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto *create = reinterpret_cast<CREATESTRUCTA *>(lParam);
        SetPropA(window, "GUITest.Messages", create->lpCreateParams);
    }
    if (auto *messages = static_cast<std::vector<UINT> *>(GetPropA(window, "GUITest.Messages")))
        messages->push_back(message);
    if (message == WM_NCDESTROY)
        RemovePropA(window, "GUITest.Messages");
    if (message == WM_NCHITTEST && GetWindowLongPtrA(window, GWLP_USERDATA))
        return GetWindowLongPtrA(window, GWLP_USERDATA);
    return DefWindowProcA(window, message, wParam, lParam);
}

inline const char *TestWindowClass() {
    static const char *name = [] {
        WNDCLASSEXA windowClass = {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &TestWindowProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.lpszClassName = "GUITest.Window";
        RegisterClassExA(&windowClass);
        return "GUITest.Window";
    }();
    return name;
}

inline HWND CreateTopLevel(int width = 300, int height = 200, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                           std::vector<UINT> *messages = nullptr) {
    return CreateWindowExA(0, TestWindowClass(), "test", style, 40, 40, width, height, nullptr, nullptr,
                           GetModuleHandleA(nullptr), messages);
}

inline HWND CreateChild(HWND parent, int x, int y, int width, int height, DWORD style = WS_VISIBLE,
                        std::vector<UINT> *messages = nullptr) {
    return CreateWindowExA(0, TestWindowClass(), "", WS_CHILD | style, x, y, width, height, parent, nullptr,
                           GetModuleHandleA(nullptr), messages);
}

// One visible top-level window for the whole program: under Wine each top-level window that is
// shown and destroyed costs a second or two of the display's round trips. Tests make their child
// windows in it and leave it empty.
inline HWND SharedTopLevel() {
    static HWND window = CreateTopLevel(400, 300);
    return window;
}

// Runs the messages waiting for the thread's windows.
inline void PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Runs one message waiting for the thread's windows, else waits up to the milliseconds for one.
inline void PumpOneMessageOrWait(DWORD milliseconds) {
    MSG message;
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    } else {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, QS_ALLINPUT);
    }
}

// Pumps until the condition holds or the limit passes; returns the condition. The condition is
// looked at after each message: a timer whose handling outlasts its period (on a busy machine)
// never lets the queue run dry.
inline bool PumpUntil(const std::function<bool()> &condition, int limit = 5000) {
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > static_cast<DWORD>(limit))
            return false;
        PumpOneMessageOrWait(10);
    }
    return true;
}

// Gives the window the keyboard focus and pumps until it has it: another program's window on the
// same display (a test program running beside this one) can take the activation in between, so its
// top-level window is brought to the front again on each try. Returns whether the focus came.
inline bool FocusWindow(HWND window, int limit = 5000) {
    const DWORD start = GetTickCount();
    while (GetFocus() != window) {
        if (GetTickCount() - start > static_cast<DWORD>(limit))
            return false;
        SetForegroundWindow(GetAncestor(window, GA_ROOT));
        SetFocus(window);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        PumpMessages();
    }
    return true;
}

// The plainest concrete widget: binds a window made elsewhere. Counts the live objects of its kind.
class CTestWidget : public Wexel::GUI::CWidgetBase {
public:
    CTestWidget() { ++Live(); }
    ~CTestWidget() override { --Live(); }
    void SetDrawOnErase(bool) override {}
    void SetBufferMode(int) override {}
    static int &Live() {
        static int live = 0;
        return live;
    }
};

// Sends a message through the widget's window (its procedure is the widget's once attached).
inline LRESULT Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(window, message, wParam, lParam);
}

} // namespace GUITest
