// Drives the modal dialogs and message boxes of the GUI thread from a second thread, as a user
// would: it finds the dialog, types into a file dialog's name box, presses buttons and keys.
// Every step waits at most until the driver's time limit; past it, or once its script has ended
// with a failure, the driver closes whatever dialog of the GUI thread is still open, and at the
// time limit it also posts a quit message, which ends a box that neither Cancel nor Close ends (a
// modal loop hands it on; Finish takes it off the queue), so a stuck dialog fails its test instead
// of hanging it. The script runs on the driver's thread: it posts messages, sends input and reads
// the dialog; assertions belong to the GUI thread after Finish.
#pragma once

#include <windows.h>

#include <dlgs.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace GUITest {

class CDialogDriver {
public:
    using Script = std::function<void(CDialogDriver &)>;

    // Made on the GUI thread just before it runs the dialog; the script starts at once, once the
    // process's display driver is loaded (LoadDisplayDriver).
    explicit CDialogDriver(Script script, int limitMilliseconds = 30000)
        : m_guiThread(GetCurrentThreadId()), m_deadline(GetTickCount() + limitMilliseconds) {
        LoadDisplayDriver();
        m_thread = std::thread([this, script] { Run(script); });
    }
    CDialogDriver(const CDialogDriver &) = delete;
    CDialogDriver &operator=(const CDialogDriver &) = delete;
    ~CDialogDriver() { Finish(); }

    // Called by the GUI thread once the dialog returned: waits for the script and gives what went
    // wrong, empty when nothing did.
    std::string Finish() {
        m_done = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_quitPosted) {
            MSG message;
            PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
            m_quitPosted = false;
        }
        return m_failures;
    }

    // The visible and enabled dialog of the GUI thread other than the one given, a window whose
    // class name ends with the class given (the system's dialogs by default); null (and a failure)
    // when none comes in time. A window of that class is also closed at the time limit.
    HWND WaitForDialog(HWND other = nullptr, const char *windowClass = SystemDialogClass) {
        m_classes = windowClass;
        HWND found = nullptr;
        WaitFor("a dialog", [&] {
            found = FindDialog(other);
            return found != nullptr;
        });
        return found;
    }

    // Sets the text of the system file dialog's file name box (the edit of its file name combo box,
    // or its file name edit) once the dialog has made it. Unlike typing into the focus this does not
    // depend on the dialog being the active window, which another program's window on the display
    // may be.
    bool TypeIntoFileName(HWND dialog, const char *text) {
        HWND box = nullptr;
        if (!WaitFor("the file name box", [&] {
                box = FileNameBox(dialog);
                return box && IsWindowVisible(box);
            }))
            return false;
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 5000, &result)) {
            Fail("typing was not taken");
            return false;
        }
        return true;
    }

    // A script that presses OK in every dialog that comes until the GUI thread is done, and counts
    // them.
    static Script PressOkInEach(std::atomic<int> &pressed) {
        return [&pressed](CDialogDriver &driver) {
            while (HWND dialog = driver.WaitForDialog()) {
                ++pressed;
                driver.Press(dialog, IDOK);
                driver.WaitUntilGone(dialog);
            }
        };
    }

    // Tells the dialog its button (IDOK, IDCANCEL, IDYES...) was pressed; posted, so that a dialog
    // the press opens does not hold the driver.
    static void Press(HWND dialog, int id) {
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    }

    // Clicks the dialog's control itself, so that a check box toggles; posted.
    static void Click(HWND dialog, int id) { PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

    // A key posted to the dialog's focused control (the dialog when the focus is elsewhere), through
    // the dialog's loop.
    static void PressKey(HWND dialog, WPARAM key) {
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info);
        HWND target = info.hwndFocus && IsChild(dialog, info.hwndFocus) ? info.hwndFocus : dialog;
        PostMessageA(target, WM_KEYDOWN, key, 1);
        PostMessageA(target, WM_KEYUP, key, 0xC0000001);
    }

    // Keys through the system's input, as typed (the dialog must be the active window): all pressed
    // in order, then released in reverse.
    static void Type(const std::vector<WORD> &down) {
        std::vector<INPUT> inputs;
        for (WORD key : down) {
            INPUT input = {};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = key;
            inputs.push_back(input);
        }
        for (auto key = down.rbegin(); key != down.rend(); ++key) {
            INPUT input = {};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = *key;
            input.ki.dwFlags = KEYEVENTF_KEYUP;
            inputs.push_back(input);
        }
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    }

    bool WaitUntilGone(HWND dialog) {
        return WaitFor("the dialog to close", [&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); });
    }

    // The text of the dialog's static controls and buttons, one per line.
    static std::string TextsOf(HWND dialog) {
        std::string texts;
        EnumChildWindows(
            dialog,
            [](HWND child, LPARAM data) -> BOOL {
                *reinterpret_cast<std::string *>(data) += TextOf(child) + "\n";
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&texts));
        return texts;
    }

    // A dialog's title, a control's label.
    static std::string TextOf(HWND window) {
        std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
        text.resize(static_cast<std::size_t>(GetWindowTextA(window, &text[0], static_cast<int>(text.size()))));
        return text;
    }

    void Fail(const std::string &what) { m_failures += what + "\n"; }

    // Polls until the condition holds or the time runs out; returns the condition. Fails nothing.
    static bool WaitUntil(const std::function<bool()> &condition, DWORD limit = 5000) {
        const DWORD start = GetTickCount();
        while (!condition()) {
            if (GetTickCount() - start > limit)
                return false;
            Sleep(20);
        }
        return true;
    }

    // The file name box of the system's file dialogs: an edit inside the combo box cmb13, or the
    // edit edt1.
    static HWND FileNameBox(HWND dialog) {
        if (HWND combo = GetDlgItem(dialog, cmb13)) {
            if (HWND edit = FindWindowExA(combo, nullptr, "Edit", nullptr))
                return edit;
            return combo;
        }
        return GetDlgItem(dialog, edt1);
    }

private:
    // Under Wine the process's first window call loads the display driver, and that load needs
    // the loader lock. A program whose first window is the dialog loads the dialog's DLLs (the
    // common dialogs, the common controls) while the driver's thread makes its first window calls:
    // the GUI thread, holding the loader lock, registered the controls' window classes and waited
    // for the driver that the other thread was loading, which waited for the loader lock, and the
    // test hung. The GUI thread makes a window first, as a host has its own before it shows one.
    static void LoadDisplayDriver() {
        static const bool loaded = [] {
            HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                          GetModuleHandleA(nullptr), nullptr);
            return window && DestroyWindow(window);
        }();
        (void)loaded;
    }

    bool WaitFor(const char *what, const std::function<bool()> &condition) {
        while (!condition()) {
            if (m_done) {
                Fail(std::string("the dialog ended while waiting for ") + what);
                return false;
            }
            if (static_cast<int>(GetTickCount() - m_deadline) >= 0) {
                Fail(std::string("time limit reached while waiting for ") + what);
                return false;
            }
            Sleep(20);
        }
        return true;
    }

    static constexpr const char *SystemDialogClass = "#32770";

    static bool IsOfClass(HWND window, const std::string &windowClass) {
        char name[256] = {};
        GetClassNameA(window, name, sizeof name);
        const std::string found(name);
        return found.size() >= windowClass.size() &&
               found.compare(found.size() - windowClass.size(), windowClass.size(), windowClass) == 0;
    }

    HWND FindDialog(HWND other) {
        struct SSearch {
            HWND other, found;
            std::string windowClass;
        } search = {other, nullptr, m_classes};
        EnumThreadWindows(
            m_guiThread,
            [](HWND window, LPARAM data) -> BOOL {
                auto *search = reinterpret_cast<SSearch *>(data);
                if (window == search->other || !IsOfClass(window, search->windowClass) || !IsWindowVisible(window) ||
                    !IsWindowEnabled(window))
                    return TRUE;
                search->found = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    void CloseDialogs() {
        const std::string classes[] = {SystemDialogClass, m_classes};
        EnumThreadWindows(
            m_guiThread,
            [](HWND window, LPARAM data) -> BOOL {
                const auto *classes = reinterpret_cast<const std::string *>(data);
                if (IsOfClass(window, classes[0]) || IsOfClass(window, classes[1])) {
                    PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                    PostMessageA(window, WM_CLOSE, 0, 0);
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(classes));
    }

    void Run(const Script &script) {
        script(*this);
        bool closing = !m_failures.empty();
        while (!m_done) {
            if (!m_quitPosted && static_cast<int>(GetTickCount() - m_deadline) >= 0) {
                if (!closing)
                    Fail("a dialog was still open at the time limit");
                closing = true;
                m_quitPosted = PostThreadMessageA(m_guiThread, WM_QUIT, 0, 0) != FALSE;
            }
            if (closing)
                CloseDialogs();
            Sleep(50);
        }
    }

    const DWORD m_guiThread;
    const DWORD m_deadline;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_quitPosted{false};
    std::string m_failures;
    std::string m_classes = SystemDialogClass;
    std::thread m_thread;
};

} // namespace GUITest
