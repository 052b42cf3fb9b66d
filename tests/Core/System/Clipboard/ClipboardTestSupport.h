#pragma once
// The system clipboard is shared by every process of the session, and test programs run side by
// side: a test that uses it holds a session-wide mutex meanwhile.

#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

// Holds the session-wide mutex of the tests that use the clipboard while it lives.
class CClipboardLock {
public:
    CClipboardLock() : m_mutex(CreateMutexA(nullptr, FALSE, "Local\\WexelTestsClipboard")) {
        if (!m_mutex)
            return;
        const DWORD waited = WaitForSingleObject(m_mutex, 120000);
        m_locked = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    }
    CClipboardLock(const CClipboardLock &) = delete;
    CClipboardLock &operator=(const CClipboardLock &) = delete;
    ~CClipboardLock() {
        if (m_locked)
            ReleaseMutex(m_mutex);
        if (m_mutex)
            CloseHandle(m_mutex);
    }
    bool IsLocked() const { return m_locked; }

private:
    HANDLE m_mutex;
    bool m_locked = false;
};

class ClipboardTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_lock.IsLocked()); }

private:
    CClipboardLock m_lock;
};

// Holds the system clipboard open for a window of its own, on a thread of its own, until released,
// as another program would.
class COtherOwner {
public:
    COtherOwner()
        : m_opened(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
          m_release(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
        m_thread = std::thread([this] {
            HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
            m_open = window != nullptr && OpenClipboard(window) != 0;
            SetEvent(m_opened);
            WaitForSingleObject(m_release, INFINITE);
            if (m_open)
                CloseClipboard();
            if (window != nullptr)
                DestroyWindow(window);
        });
        WaitForSingleObject(m_opened, 120000);
    }
    ~COtherOwner() {
        Release();
        CloseHandle(m_opened);
        CloseHandle(m_release);
    }
    bool IsOpen() const { return m_open; }
    void Release() {
        if (m_thread.joinable()) {
            SetEvent(m_release);
            m_thread.join();
        }
    }

private:
    HANDLE m_opened;
    HANDLE m_release;
    bool m_open = false;
    std::thread m_thread;
};
