/*
 * Forwards timers to a synchronizing provider that ticks on the private loop and runs commands
 * through the target invoker. The enabled flag follows the loop's starts and stops, and listeners
 * are notified only after a change has taken effect.
 */
#include "Wexel/Core/System/Threads/ThreadedTimer.h"

namespace Wexel::System {

CThreadedTimer::CThreadedTimer(IThreadInvoker *target, bool startNow)
    : m_target(target), m_timers(&m_loop, target), m_enabled(startNow) {
    if (startNow)
        m_loop.Start();
}

CThreadedTimer::~CThreadedTimer() {
    // Ends the ticks first, because m_timers is destroyed before m_loop.
    m_loop.Stop();
}

void CThreadedTimer::AddTimer(int milliseconds, Core::ICommand *command) {
    m_timers.AddTimer(milliseconds, command);
}

void CThreadedTimer::RemoveTimer(Core::ICommand *command, bool deleteCommand) {
    m_timers.RemoveTimer(command, deleteCommand);
}

void CThreadedTimer::Enable(bool enable) {
    if (enable == m_enabled)
        return;
    m_enabled = enable;
    if (!enable)
        m_loop.Stop();
    else if (!m_loop.IsRunning())
        m_loop.Start();
    m_enableChanged.Notify();
}

bool CThreadedTimer::IsEnabled() const {
    return m_enabled;
}

Core::IEventProvider &CThreadedTimer::GetEnableChangedEvent() {
    return m_enableChanged;
}

} // namespace Wexel::System
