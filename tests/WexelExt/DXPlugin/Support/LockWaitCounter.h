#pragma once
// Counts, per thread, the critical sections a thread had to wait for: the test program's import of
// EnterCriticalSection is redirected to a counting wrapper that tries the lock first, so a test can
// show that a streaming thread never waits on a lock that another thread holds.

namespace DXPluginTest {

// Installs the wrapper once for the whole program; false when the import cannot be found.
bool InstallLockWaitCounter();
// Waits counted on every watched thread since the program started.
long GetAllLockWaits();

// Waits counted on the calling thread while a scope is open on it.
class CLockWaitScope {
public:
    CLockWaitScope();
    ~CLockWaitScope();
    CLockWaitScope(const CLockWaitScope &) = delete;
    CLockWaitScope &operator=(const CLockWaitScope &) = delete;

    long GetCount() const;

private:
    long m_start;
};

} // namespace DXPluginTest
