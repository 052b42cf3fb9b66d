#pragma once

#include "Wexel/Core/Events/Enable.h"
#include "Wexel/Core/System/Sync/MTEventProvider.h"
#include "Wexel/Core/System/Threads/MessageLoop.h"
#include "Wexel/Core/System/Threads/ThreadInvoker.h"
#include "Wexel/Core/System/Threads/TimerProvider.h"
#include "Wexel/Core/System/Threads/TimerWithThreadSynchronization.h"

namespace Wexel::System {

// A timer provider with its own loop thread as the tick source; every tick runs on the target
// invoker's thread. Enabling and disabling starts and stops the loop thread.
class CThreadedTimer : public virtual ITimerProvider, public virtual Core::IConstEnable, public virtual Core::IEnable {
public:
    CThreadedTimer(IThreadInvoker *target, bool startNow);
    ~CThreadedTimer() override;

    void AddTimer(int milliseconds, Core::ICommand *command) override;
    void RemoveTimer(Core::ICommand *command, bool deleteCommand) override;
    void Enable(bool enable) override;
    bool IsEnabled() const override;
    Core::IEventProvider &GetEnableChangedEvent() override;

private:
    IThreadInvoker *m_target;
    CMessageLoop m_loop;
    CTimerWithThreadSynchronization m_timers;
    bool m_enabled;
    CMTEventProvider m_enableChanged;
};

} // namespace Wexel::System
