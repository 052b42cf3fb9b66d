#include "Wexel/Core/System/Threads/MessageLoop.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <list>

#include <boost/unordered_map.hpp>

#include "Wexel/Core/System/ModuleShutdown.h"
#include "Wexel/Core/System/Sync/AutoLock.h"
#include "Wexel/Core/System/Sync/CriticalSection.h"
#include "Wexel/Core/System/Sync/Event.h"
#include "Wexel/Core/System/Threads/PointerHash.h"
#include "Wexel/Core/System/Threads/PreciseCPUWatch.h"
#include "Wexel/Core/System/Threads/Thread.h"

namespace Wexel::System {

// Everything the running loop touches. The loop object holds it, and so does the loop thread while
// it runs, so the thread can finish its last command after the object went.
class CMessageLoop::CCore {
public:
    CCore() : m_timers(16), m_wakeUp(false), m_started(false), m_ended(true) { m_timers.max_load_factor(1.0f); }

    void MakeThread(const std::shared_ptr<CCore> &self) {
        m_thread = std::make_unique<CCommandThread>(new CRunCommand(self), 1, false);
    }

    bool Start(bool wait);
    void Stop(bool wait);
    void RunInCurrentThread();
    // The loop object goes: ends the loop and deletes what is queued.
    void Release();
    bool IsRunning() const { return m_running; }
    bool IsLoopThread() const { return m_running && m_threadId == GetCurrentThreadID(); }

    bool InvokeSync(Core::ICommand *command, bool owned);
    bool InvokeAsync(Core::ICommand *command, bool owned);
    void AddTimer(int milliseconds, Core::ICommand *command);
    void RemoveTimer(Core::ICommand *command, bool deleteCommand);

private:
    struct CSyncWaiter {
        CEvent done{false};
        bool ran = false;
    };

    struct CQueuedCommand {
        Core::ICommand *command;
        bool owned;
        CSyncWaiter *waiter;
    };

    struct CTimerInfo {
        CPreciseCPUWatch watch;
        std::int64_t period = 0;
        Core::ICommand *command = nullptr;
        // Held while the timer's command runs, so that a removal waits for a running tick.
        CCriticalSection lock;
        bool queued = false;
    };
    using TimerPtr = std::shared_ptr<CTimerInfo>;

    // The worker thread's command: runs the loop while keeping the core alive.
    class CRunCommand : public Core::ICommand {
    public:
        explicit CRunCommand(const std::shared_ptr<CCore> &core) : m_core(core) {}
        void Execute() override {
            // This command goes with the core when the thread lets go of it last: nothing of the
            // command is used after the core's release.
            if (std::shared_ptr<CCore> core = m_core.lock())
                core->Run();
        }

    private:
        std::weak_ptr<CCore> m_core;
    };

    void Run();
    bool DispatchCommand();
    bool DispatchTimer();
    int ComputeWaitTimeout();
    void ReleaseQueue(bool keepAsync);
    void WaitUntilEnded();

    CCriticalSection m_queueLock;
    std::list<CQueuedCommand> m_queue;
    boost::unordered_map<Core::ICommand *, TimerPtr, CPointerHash> m_timers;
    std::list<TimerPtr> m_due;
    CCriticalSection m_timersLock;
    std::atomic<bool> m_keepRunning{false};
    std::atomic<bool> m_running{false};
    // From a start until the loop has ended: the thread may not run the loop yet.
    std::atomic<bool> m_active{false};
    CWaitableEvent m_wakeUp;
    CEvent m_started;
    CEvent m_ended;
    std::unique_ptr<CCommandThread> m_thread;
    int m_waitTimeout = -1;
    std::atomic<std::uint32_t> m_threadId{0};
    // Only its counter frequency is used, to turn periods into counts.
    CPreciseCPUWatch m_clock;
};

bool CMessageLoop::CCore::Start(bool wait) {
    if (m_active) {
        if (m_keepRunning || IsLoopThread()) {
            if (wait && !IsLoopThread())
                m_started.Wait(-1);
            return true;
        }
        WaitUntilEnded();
    }
    m_keepRunning = true;
    m_active = true;
    // Reset here rather than when the loop ends: a loop stopped at once (by a command queued before
    // the start) could otherwise end before this thread waits, and the wait would never return.
    m_started.Reset();
    m_ended.Reset();
    if (!m_thread->Start()) {
        m_keepRunning = false;
        m_active = false;
        m_ended.Set();
        return false;
    }
    if (wait)
        m_started.Wait(-1);
    return true;
}

void CMessageLoop::CCore::Stop(bool wait) {
    if (!m_active)
        return;
    m_keepRunning = false;
    m_wakeUp.Set();
    if (wait && !IsLoopThread())
        WaitUntilEnded();
}

void CMessageLoop::CCore::RunInCurrentThread() {
    m_keepRunning = true;
    m_active = true;
    m_ended.Reset();
    Run();
}

void CMessageLoop::CCore::Release() {
    m_keepRunning = false;
    m_wakeUp.Set();
    if (IsLoopThread()) {
        // Deleted from one of its own commands or timers: the thread ends once that returned.
        if (m_thread->IsCurrentThread()) {
            HANDLE thread = nullptr;
            if (DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &thread, SYNCHRONIZE,
                                FALSE, 0))
                CModuleShutdown::AdoptEndingThread(thread);
        }
    } else {
        // Waited for even when the loop no longer reads as running: a loop stopped from its own
        // thread may still be on its way out.
        WaitUntilEnded();
    }
    ReleaseQueue(false);
    Core::CAutoLock lock(&m_timersLock);
    m_due.clear();
    m_timers.clear();
}

void CMessageLoop::CCore::WaitUntilEnded() {
    m_ended.Wait(-1);
    if (m_threadId != 0 && m_threadId == m_thread->GetThreadId())
        m_thread->Wait(0xFFFFFFFF);
}

bool CMessageLoop::CCore::InvokeSync(Core::ICommand *command, bool owned) {
    if (!command)
        return false;
    if (IsLoopThread()) {
        command->Execute();
        if (owned)
            delete command;
        return true;
    }
    CSyncWaiter waiter;
    bool queued = false;
    {
        // Woken under the lock: once the lock is free, the command may have run and the loop gone.
        Core::CAutoLock lock(&m_queueLock);
        if (m_keepRunning) {
            m_queue.push_back({command, owned, &waiter});
            queued = true;
            m_wakeUp.Set();
        }
    }
    if (!queued) {
        if (owned)
            delete command;
        return false;
    }
    waiter.done.Wait(-1);
    return waiter.ran;
}

bool CMessageLoop::CCore::InvokeAsync(Core::ICommand *command, bool owned) {
    if (!command)
        return false;
    Core::CAutoLock lock(&m_queueLock);
    m_queue.push_back({command, owned, nullptr});
    m_wakeUp.Set();
    return true;
}

void CMessageLoop::CCore::AddTimer(int milliseconds, Core::ICommand *command) {
    if (!command)
        return;
    const std::int64_t period = m_clock.GetFrequency() * std::max(milliseconds, 0) / 1000;
    Core::CAutoLock lock(&m_timersLock);
    TimerPtr &timer = m_timers[command];
    if (!timer) {
        timer = std::make_shared<CTimerInfo>();
        timer->command = command;
    } else if (timer->queued) {
        m_due.remove(timer);
        timer->queued = false;
    }
    timer->period = period;
    timer->watch.Start();
    m_wakeUp.Set();
}

void CMessageLoop::CCore::RemoveTimer(Core::ICommand *command, bool deleteCommand) {
    TimerPtr timer;
    {
        Core::CAutoLock lock(&m_timersLock);
        auto found = m_timers.find(command);
        if (found != m_timers.end()) {
            timer = found->second;
            m_timers.erase(found);
            if (timer->queued)
                m_due.remove(timer);
        }
    }
    // Waiting for a running tick outside the timers lock lets that tick add or remove timers.
    if (timer) {
        Core::CAutoLock waitForTick(&timer->lock);
    }
    if (deleteCommand && command)
        delete command;
}

void CMessageLoop::CCore::Run() {
    m_threadId = GetCurrentThreadID();
    m_running = true;
    m_started.Set();
    while (m_keepRunning) {
        m_wakeUp.Wait(m_waitTimeout);
        while (m_keepRunning) {
            const bool ranCommand = DispatchCommand();
            const bool ranTimer = m_keepRunning && DispatchTimer();
            if (!ranCommand && !ranTimer)
                break;
        }
        if (m_keepRunning)
            m_waitTimeout = ComputeWaitTimeout();
    }
    ReleaseQueue(true);
    m_running = false;
    m_active = false;
    m_ended.Set();
}

bool CMessageLoop::CCore::DispatchCommand() {
    CQueuedCommand record;
    {
        Core::CAutoLock lock(&m_queueLock);
        if (m_queue.empty())
            return false;
        record = m_queue.front();
        m_queue.pop_front();
    }
    record.command->Execute();
    // An owned command goes before its caller is released, so the caller never outlives it.
    if (record.owned)
        delete record.command;
    if (record.waiter) {
        record.waiter->ran = true;
        record.waiter->done.Set();
    }
    return true;
}

bool CMessageLoop::CCore::DispatchTimer() {
    TimerPtr timer;
    {
        Core::CAutoLock lock(&m_timersLock);
        if (m_due.empty())
            return false;
        timer = m_due.front();
        m_due.pop_front();
        timer->queued = false;
        timer->lock.Lock();
        timer->watch.Start();
    }
    timer->command->Execute();
    timer->lock.Unlock();
    return true;
}

int CMessageLoop::CCore::ComputeWaitTimeout() {
    CPreciseCPUWatch scan;
    scan.Start();
    std::int64_t earliest = -1;
    {
        Core::CAutoLock lock(&m_timersLock);
        for (auto &entry : m_timers) {
            CTimerInfo &timer = *entry.second;
            std::int64_t remaining = 0;
            if (!timer.queued) {
                remaining = timer.period - timer.watch.GetElapsedCounts();
                if (remaining <= 0) {
                    timer.watch.StopAtZero();
                    timer.queued = true;
                    m_due.push_back(entry.second);
                    remaining = 0;
                }
            }
            const std::int64_t candidate = remaining + scan.GetElapsedCounts();
            earliest = earliest == -1 ? candidate : std::min(earliest, candidate);
        }
        if (!m_due.empty())
            earliest = 0;
    }
    if (earliest == -1)
        return -1;
    const std::int64_t counts = std::max<std::int64_t>(earliest - scan.GetElapsedCounts(), 0);
    const double milliseconds = static_cast<double>(counts) * 1000.0 / static_cast<double>(scan.GetFrequency()) + 0.5;
    return milliseconds >= INT_MAX ? INT_MAX - 1 : static_cast<int>(milliseconds);
}

void CMessageLoop::CCore::ReleaseQueue(bool keepAsync) {
    std::list<CQueuedCommand> released;
    {
        Core::CAutoLock lock(&m_queueLock);
        for (auto record = m_queue.begin(); record != m_queue.end();) {
            auto next = std::next(record);
            if (record->waiter || !keepAsync)
                released.splice(released.end(), m_queue, record);
            record = next;
        }
    }
    for (CQueuedCommand &record : released) {
        if (record.owned)
            delete record.command;
        if (record.waiter)
            record.waiter->done.Set();
    }
}

CMessageLoop::CMessageLoop() : m_core(std::make_shared<CCore>()), m_serializer(this) {
    m_core->MakeThread(m_core);
}

CMessageLoop::~CMessageLoop() {
    m_core->Release();
}

bool CMessageLoop::Start() {
    return m_core->Start(true);
}

bool CMessageLoop::StartInBackground() {
    return m_core->Start(false);
}

void CMessageLoop::Stop() {
    m_core->Stop(true);
}

void CMessageLoop::RequestStop() {
    m_core->Stop(false);
}

void CMessageLoop::RunInCurrentThread() {
    // Held here too: a command may delete the loop while it runs on this thread.
    std::shared_ptr<CCore> core = m_core;
    core->RunInCurrentThread();
}

bool CMessageLoop::IsRunning() const {
    return m_core->IsRunning();
}

bool CMessageLoop::InvokeSync(Core::ICommand *command, bool owned) {
    return m_core->InvokeSync(command, owned);
}

bool CMessageLoop::InvokeAsync(Core::ICommand *command, bool owned) {
    return m_core->InvokeAsync(command, owned);
}

bool CMessageLoop::IsInvokerThread() const {
    return m_core->IsLoopThread();
}

void CMessageLoop::AddTimer(int milliseconds, Core::ICommand *command) {
    m_core->AddTimer(milliseconds, command);
}

void CMessageLoop::RemoveTimer(Core::ICommand *command, bool deleteCommand) {
    m_core->RemoveTimer(command, deleteCommand);
}

} // namespace Wexel::System
