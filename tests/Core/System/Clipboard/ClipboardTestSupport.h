#pragma once
// The system clipboard is shared by every process of the session, and test programs run side by
// side: a test that uses it holds a session-wide mutex meanwhile.

#include <gtest/gtest.h>

#include <windows.h>

class ClipboardTest : public testing::Test {
protected:
    void SetUp() override {
        m_mutex = CreateMutexA(nullptr, FALSE, "Local\\WexelTestsClipboard");
        ASSERT_NE(nullptr, m_mutex);
        const DWORD waited = WaitForSingleObject(m_mutex, 120000);
        ASSERT_TRUE(waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED);
        m_locked = true;
    }
    void TearDown() override {
        if (m_locked)
            ReleaseMutex(m_mutex);
        if (m_mutex != nullptr)
            CloseHandle(m_mutex);
    }

private:
    HANDLE m_mutex = nullptr;
    bool m_locked = false;
};
