#pragma once

#include <atomic>
#include <list>
#include <memory>

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Ownership/DeletionWatch.h"
#include "Wexel/Core/System/Sync/CriticalSection.h"
#include "Wexel/Core/System/Threads/RefreshTime.h"
#include "Wexel/Core/System/Threads/ThreadInvoker.h"
#include "Wexel/Core/System/Threads/TimerProvider.h"

namespace Wexel::System {

// An invoker that collects asynchronous invocations and runs them in one batch at each tick of a
// timer, on the timer's thread; synchronous invocations go straight to the target invoker. A
// batch command may stop and delete the serializer: the batch then ends there.
class CThreadInvokerSerializer : public virtual IThreadInvoker,
                                 public virtual Core::ICommand,
                                 public virtual Core::IRefreshTime {
public:
    CThreadInvokerSerializer(IThreadInvoker *target, ITimerProvider *timers, int milliseconds);
    CThreadInvokerSerializer(const CThreadInvokerSerializer &) = delete;
    CThreadInvokerSerializer &operator=(const CThreadInvokerSerializer &) = delete;
    // Deletes the queued commands unrun; the owner calls Stop first.
    ~CThreadInvokerSerializer() override;

    bool InvokeSync(Core::ICommand *command, bool owned) override;
    bool InvokeAsync(Core::ICommand *command, bool owned) override;
    bool IsInvokerThread() const override;
    void Execute() override;
    void SetRefreshTime(int milliseconds) override;
    int GetRefreshTime() const override;

    void Start();
    void Stop();
    void DiscardQueuedCommands();

private:
    struct Record {
        Core::ICommand *command;
        bool owned;
    };

    std::list<Record> m_queue;
    ITimerProvider *m_timers;
    IThreadInvoker *m_target;
    CCriticalSection m_queueLock;
    std::shared_ptr<CCriticalSection> m_processingLock = std::make_shared<CCriticalSection>();
    int m_period;
    std::atomic<bool> m_active{false};
    Core::CDeletionWatch m_watch;
};

} // namespace Wexel::System
