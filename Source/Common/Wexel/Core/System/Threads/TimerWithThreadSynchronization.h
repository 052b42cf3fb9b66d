#pragma once

#include <memory>

#include <boost/unordered_map.hpp>

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/System/Sync/CriticalSection.h"
#include "Wexel/Core/System/Threads/PointerHash.h"
#include "Wexel/Core/System/Threads/ThreadInvoker.h"
#include "Wexel/Core/System/Threads/TimerProvider.h"

namespace Wexel::System {

// A timer provider whose timers tick on a source provider's thread and run their commands on a
// target invoker's thread. At most one tick per timer waits on the target thread; while it waits,
// up to 16 further ticks are dropped. Each timer has a lock of its own, held while its command
// runs on the target thread, so removing one timer never waits for another.
class CTimerWithThreadSynchronization : public virtual ITimerProvider {
public:
    CTimerWithThreadSynchronization(ITimerProvider *source, IThreadInvoker *target);
    CTimerWithThreadSynchronization(const CTimerWithThreadSynchronization &) = delete;
    CTimerWithThreadSynchronization &operator=(const CTimerWithThreadSynchronization &) = delete;
    // Its owner stops the source first: the adapters are deleted, not removed from the source.
    ~CTimerWithThreadSynchronization() override;

    void AddTimer(int milliseconds, Core::ICommand *command) override;
    // Returns only after a tick of the timer that runs on the target thread meanwhile returned.
    void RemoveTimer(Core::ICommand *command, bool deleteCommand) override;

    // Runs on the target thread: runs the timer's command unless the timer was removed meanwhile.
    void RunSynchronizedCommand(Core::ICommand *command);

    // The tick registered with the source for one timer.
    class CThreadSyncCommandAdapter : public virtual Core::ICommand {
    public:
        CThreadSyncCommandAdapter(Core::ICommand *command, CTimerWithThreadSynchronization *owner);
        void Execute() override;
        void SetIdle();

    private:
        friend class CTimerWithThreadSynchronization;
        struct CTimer;
        class CPostedTick;

        // Shared with the ticks posted to the target thread, which may outlive the adapter.
        std::shared_ptr<CTimer> m_timer;
        CTimerWithThreadSynchronization *m_owner;
    };

private:
    ITimerProvider *m_source;
    IThreadInvoker *m_target;
    boost::unordered_map<Core::ICommand *, CThreadSyncCommandAdapter *, CPointerHash> m_adapters;
    CCriticalSection m_adaptersLock;
};

} // namespace Wexel::System
