#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>

#include <boost/unordered_map.hpp>

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/System/Sync/CriticalSection.h"
#include "Wexel/Core/System/Sync/Event.h"
#include "Wexel/Core/System/Threads/PointerHash.h"
#include "Wexel/Core/System/Threads/PreciseCPUWatch.h"
#include "Wexel/Core/System/Threads/Thread.h"
#include "Wexel/Core/System/Threads/ThreadInvoker.h"
#include "Wexel/Core/System/Threads/TimerProvider.h"
#include "Wexel/Core/System/Threads/TimerSerializer.h"

namespace Wexel::System {

// A worker thread that runs commands posted from other threads and periodic timer commands timed
// with the performance counter. Queued commands and due timers run alternately until both are
// exhausted; then the thread sleeps until the earliest due time or the next post.
class CMessageLoop : public virtual IThreadInvoker, public virtual ITimerProvider {
public:
    CMessageLoop();
    CMessageLoop(const CMessageLoop &) = delete;
    CMessageLoop &operator=(const CMessageLoop &) = delete;
    ~CMessageLoop() override;

    // Starts the worker thread and returns once the loop runs on it.
    bool Start();
    // Ends the loop and, unless called from the loop itself, waits until it has ended.
    void Stop();
    // Asks the loop to end without waiting for it.
    void RequestStop();
    // Runs the loop on the calling thread until it is stopped.
    void RunInCurrentThread();
    bool IsRunning() const { return m_running; }
    CTimerSerializer &GetTimerSerializer() { return m_serializer; }

    // A synchronous invocation returns false, without running the command, when the loop is not
    // running or stops before it reaches the command.
    bool InvokeSync(Core::ICommand *command, bool owned) override;
    // Commands posted while the loop is stopped wait for the next start.
    bool InvokeAsync(Core::ICommand *command, bool owned) override;
    bool IsInvokerThread() const override;

    void AddTimer(int milliseconds, Core::ICommand *command) override;
    void RemoveTimer(Core::ICommand *command, bool deleteCommand) override;

private:
    struct CSyncWaiter;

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

    void Run();
    bool DispatchCommand();
    bool DispatchTimer();
    int ComputeWaitTimeout();
    void ReleaseQueue(bool keepAsync);
    bool IsLoopThread() const;
    void WaitUntilEnded();

    CCriticalSection m_queueLock;
    std::list<CQueuedCommand> m_queue;
    boost::unordered_map<Core::ICommand *, TimerPtr, CPointerHash> m_timers;
    std::list<TimerPtr> m_due;
    CCriticalSection m_timersLock;
    std::atomic<bool> m_keepRunning{false};
    std::atomic<bool> m_running{false};
    CWaitableEvent m_wakeUp;
    CEvent m_started;
    CEvent m_ended;
    CCommandThread m_thread;
    int m_waitTimeout = -1;
    CTimerSerializer m_serializer;
    std::atomic<std::uint32_t> m_threadId{0};
    // Only its counter frequency is used, to turn periods into counts.
    CPreciseCPUWatch m_clock;
};

} // namespace Wexel::System
