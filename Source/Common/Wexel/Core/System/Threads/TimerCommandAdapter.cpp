/*
 * Turns bursts of Execute calls into single runs of the wrapped command: Execute sets a flag, and
 * a periodic tick command consumes it. Three calls within one 50 ms period give one run.
 */
#include "Wexel/Core/System/Threads/TimerCommandAdapter.h"

namespace Wexel::System {

CTimerCommandAdapter::CTimerCommandAdapter(ITimerProvider *timers, Core::ICommand *command, int ownership)
    : m_timers(timers), m_command(command, ownership),
      m_tick(new Core::TCommand<CTimerCommandAdapter>(this, &CTimerCommandAdapter::Tick)) {
    m_timers->AddTimer(m_period, m_tick);
}

CTimerCommandAdapter::~CTimerCommandAdapter() {
    m_timers->RemoveTimer(m_tick, true);
}

void CTimerCommandAdapter::Execute() {
    m_pending = true;
}

void CTimerCommandAdapter::Tick() {
    // Activity is tested first, so a suspended tick leaves the request pending. The flag is
    // cleared before the run, so a request made during it gets another tick.
    if (m_active && m_pending.exchange(false) && m_command.Get())
        m_command.Get()->Execute();
}

void CTimerCommandAdapter::SetRefreshTime(int milliseconds) {
    // Deletes the old tick command, hence the new one below.
    m_timers->RemoveTimer(m_tick, true);
    m_tick = new Core::TCommand<CTimerCommandAdapter>(this, &CTimerCommandAdapter::Tick);
    m_timers->AddTimer(milliseconds, m_tick);
    m_period = milliseconds;
}

int CTimerCommandAdapter::GetRefreshTime() const {
    return m_period;
}

bool CTimerCommandAdapter::Suspend(bool suspend) {
    m_active = !suspend;
    return m_active;
}

bool CTimerCommandAdapter::IsSuspended() const {
    return !m_active;
}

} // namespace Wexel::System
