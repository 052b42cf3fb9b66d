// Drives a modal box of the test's thread from a second thread, as a user would: it waits for the
// box (a visible dialog of the test's thread), runs the test's steps on it, and then waits for the
// box to go. A box still open at the time limit is ended with a quit message, which a modal loop
// hands on: the test then fails instead of hanging. Steps run on the driver's thread: they post
// messages, send input and read the box; assertions belong to the test's thread after Join.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace GUITest {

class CBoxDriver {
public:
    explicit CBoxDriver(std::function<void(HWND)> steps, DWORD limit = 15000)
        : m_thread(GetCurrentThreadId()), m_steps(std::move(steps)), m_limit(limit) {
        m_driver = std::thread([this] { Drive(); });
    }
    CBoxDriver(const CBoxDriver &) = delete;
    CBoxDriver &operator=(const CBoxDriver &) = delete;
    ~CBoxDriver() { Join(); }

    // Waits for the driver; a quit message it posted at the time limit is taken off the queue.
    void Join() {
        if (m_driver.joinable())
            m_driver.join();
        if (m_timedOut) {
            MSG message;
            PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        }
    }
    bool Found() const { return m_box != nullptr; }
    bool TimedOut() const { return m_timedOut; }

    // The visible dialog of a thread, or null.
    static HWND FindBox(DWORD thread) {
        HWND found = nullptr;
        EnumThreadWindows(
            thread,
            [](HWND window, LPARAM data) -> BOOL {
                char name[16] = {};
                GetClassNameA(window, name, sizeof name);
                if (strcmp(name, "#32770") != 0 || !IsWindowVisible(window))
                    return TRUE;
                *reinterpret_cast<HWND *>(data) = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }

    // Polls until the condition holds or the time runs out; returns the condition.
    static bool WaitFor(const std::function<bool()> &condition, DWORD limit = 5000) {
        const DWORD start = GetTickCount();
        while (!condition()) {
            if (GetTickCount() - start > limit)
                return false;
            Sleep(20);
        }
        return true;
    }

    static std::string TextOf(HWND window) {
        char text[512] = {};
        GetWindowTextA(window, text, sizeof text);
        return text;
    }

    static void Click(HWND box, int id) { PostMessageA(GetDlgItem(box, id), BM_CLICK, 0, 0); }

    // A key posted to the box's focused control, through the box's loop.
    static void PressKey(HWND box, WPARAM key) {
        HWND target = GetFocusOf(box);
        if (!target || !IsChild(box, target))
            target = box;
        PostMessageA(target, WM_KEYDOWN, key, 1);
        PostMessageA(target, WM_KEYUP, key, 0xC0000001);
    }

    // Keys through the system's input, as typed (the box must be the active window).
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

private:
    static HWND GetFocusOf(HWND box) {
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &info);
        return info.hwndFocus;
    }

    void Drive() {
        const DWORD start = GetTickCount();
        WaitFor(
            [this] {
                m_box = FindBox(m_thread);
                return m_box != nullptr;
            },
            m_limit);
        if (m_box)
            m_steps(m_box);
        const DWORD spent = GetTickCount() - start;
        if (!WaitFor([this] { return !m_box || !IsWindow(m_box); }, spent < m_limit ? m_limit - spent : 0)) {
            m_timedOut = true;
            PostThreadMessageA(m_thread, WM_QUIT, 0, 0);
        } else if (!m_box) {
            m_timedOut = true;
            PostThreadMessageA(m_thread, WM_QUIT, 0, 0);
        }
    }

    DWORD m_thread;
    std::function<void(HWND)> m_steps;
    DWORD m_limit;
    std::atomic<HWND> m_box{nullptr};
    std::atomic<bool> m_timedOut{false};
    std::thread m_driver;
};

} // namespace GUITest
