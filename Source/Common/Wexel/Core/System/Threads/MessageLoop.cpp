#include "Wexel/Core/System/Threads/MessageLoop.h"

#include "Wexel/Core/System/Sync/AutoLock.h"

#include <algorithm>
#include <climits>

namespace Wexel::System {

struct CMessageLoop::CSyncWaiter {
    CEvent done{false};
    bool ran = false;
};

CMessageLoop::CMessageLoop()
    : m_timers(16), m_wakeUp(false), m_started(false), m_ended(true),
      m_thread(new Core::TCommand<CMessageLoop>(this, &CMessageLoop::Run), 1, false), m_serializer(this) {
    m_timers.max_load_factor(1.0f);
}

CMessageLoop::~CMessageLoop() {
    // Waited for even when the loop no longer reads as running: a loop stopped from its own thread
    // may still be setting its ended event, which goes with this object.
    m_keepRunning = false;
    m_wakeUp.Set();
    if (!IsLoopThread())
        WaitUntilEnded();
    ReleaseQueue(false);
    Core::CAutoLock lock(&m_timersLock);
    m_due.clear();
    m_timers.clear();
}

bool CMessageLoop::Start() {
    if (m_running) {
        if (m_keepRunning || IsLoopThread())
            return true;
        WaitUntilEnded();
    }
    m_keepRunning = true;
    // Reset here rather than when the loop ends: a loop stopped at once (by a command queued before
    // the start) could otherwise end before this thread waits, and the wait would never return.
    m_started.Reset();
    m_ended.Reset();
    if (!m_thread.Start()) {
        m_keepRunning = false;
        m_ended.Set();
        return false;
    }
    m_started.Wait(-1);
    return true;
}

void CMessageLoop::Stop() {
    if (!m_running)
        return;
    m_keepRunning = false;
    m_wakeUp.Set();
    if (!IsLoopThread() && m_threadId != 0)
        WaitUntilEnded();
}

void CMessageLoop::RequestStop() {
    if (!m_running)
        return;
    m_keepRunning = false;
    m_wakeUp.Set();
}

void CMessageLoop::RunInCurrentThread() {
    m_keepRunning = true;
    m_ended.Reset();
    Run();
}

void CMessageLoop::WaitUntilEnded() {
    m_ended.Wait(-1);
    if (m_threadId != 0 && m_threadId == m_thread.GetThreadId())
        m_thread.Wait(0xFFFFFFFF);
}

bool CMessageLoop::IsLoopThread() const {
    return m_running && m_threadId == GetCurrentThreadID();
}

bool CMessageLoop::IsInvokerThread() const {
    return IsLoopThread();
}

bool CMessageLoop::InvokeSync(Core::ICommand *command, bool owned) {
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
        Core::CAutoLock lock(&m_queueLock);
        if (m_keepRunning) {
            m_queue.push_back({command, owned, &waiter});
            queued = true;
        }
    }
    if (!queued) {
        if (owned)
            delete command;
        return false;
    }
    m_wakeUp.Set();
    waiter.done.Wait(-1);
    return waiter.ran;
}

bool CMessageLoop::InvokeAsync(Core::ICommand *command, bool owned) {
    if (!command)
        return false;
    {
        Core::CAutoLock lock(&m_queueLock);
        m_queue.push_back({command, owned, nullptr});
    }
    m_wakeUp.Set();
    return true;
}

void CMessageLoop::AddTimer(int milliseconds, Core::ICommand *command) {
    if (!command)
        return;
    const std::int64_t period = m_clock.GetFrequency() * std::max(milliseconds, 0) / 1000;
    {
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
    }
    m_wakeUp.Set();
}

void CMessageLoop::RemoveTimer(Core::ICommand *command, bool deleteCommand) {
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

void CMessageLoop::Run() {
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
    m_ended.Set();
}

bool CMessageLoop::DispatchCommand() {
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

bool CMessageLoop::DispatchTimer() {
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

int CMessageLoop::ComputeWaitTimeout() {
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

void CMessageLoop::ReleaseQueue(bool keepAsync) {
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

} // namespace Wexel::System
