#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace Wexel::System {

// One piece of work on a thread of its own, which nobody has to wait for: whoever started it may
// let go of it while it runs, and the thread ends by itself once the work returns. Another thread
// may wait for its end within a time and read the processor time it has taken. The thread keeps the
// module that holds its code loaded until it has left that code (Windows), so that a DLL unloaded
// by its host meanwhile does not go from under it.
class CWorkerThread {
public:
    // Starts the work on a new thread; null when the system gives none.
    static std::shared_ptr<CWorkerThread> Start(std::function<void()> work);

    CWorkerThread(const CWorkerThread &) = delete;
    CWorkerThread &operator=(const CWorkerThread &) = delete;
    ~CWorkerThread();

    bool HasEnded() const;
    // Waits at most the given wall time; true once the work has ended.
    bool WaitForEnd(std::chrono::nanoseconds time) const;
    // The processor time the thread has taken so far; all of it once the work has ended.
    std::chrono::nanoseconds GetProcessorTime() const;

private:
    struct CStart;
    CWorkerThread() = default;
    // On the thread: the work, then its end, told to the waiters.
    void Run(std::function<void()> &work);
    // The thread's processor time while it runs, read from another thread.
    std::chrono::nanoseconds ReadRunningTime() const;
    static void *ThreadMain(void *start);

    mutable std::mutex m_lock;
    mutable std::condition_variable m_ended;
    bool m_hasEnded = false;
    std::chrono::nanoseconds m_processorTime{};
    // The system's handle of the thread (Windows), or its processor-time clock.
    void *m_handle = nullptr;
    long m_clock = 0;
};

} // namespace Wexel::System
