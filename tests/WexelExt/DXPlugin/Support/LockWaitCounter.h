#pragma once
// Counts, per thread, the locks a thread had to wait for: the Win32 critical sections (the test
// program's import of EnterCriticalSection is redirected to a counting wrapper) and the mutexes of
// the standard library under the framework's own locks (the program is linked with the mutex's
// lock wrapped). Each wrapper tries the lock first, so a test can show that a streaming thread
// never waits on a lock that another thread holds, and which locks it waited on.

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
    // The distinct locks waited on in the scope, as far as a few are kept.
    int GetLockCount() const;
    const void *GetLock(int index) const;

private:
    long m_start;
    int m_firstLock;
};

} // namespace DXPluginTest
