#pragma once
// The system clipboard is shared by every process of the session, and test programs run side by
// side: a test that uses it holds a session-wide mutex meanwhile.

#include <gtest/gtest.h>

#include <windows.h>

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
