/*
 * Keeps the registration with the timer provider in step with the enabled state and the period.
 */
#include "Wexel/SkinEngine/Model/AppEngineTimer.h"

#include "Wexel/Core/System/Threads/TimerProvider.h"

namespace Wexel::AppEngine {

CAppEngineTimer::~CAppEngineTimer() {
    if (m_enabled && m_provider)
        m_provider->RemoveTimer(this, false);
}

void CAppEngineTimer::Enable(bool enable) {
    if (enable == m_enabled)
        return;
    m_enabled = enable;
    if (m_provider) {
        if (enable)
            m_provider->AddTimer(m_period, this);
        else
            m_provider->RemoveTimer(this, false);
    }
    // Notified last, so listeners find the new state and registration in place.
    m_enableChanged.Notify();
}

void CAppEngineTimer::SetRefreshTime(int milliseconds) {
    if (milliseconds == m_period)
        return;
    m_period = milliseconds;
    if (m_enabled && m_provider) {
        // A running timer is registered anew to take the new period; a disabled one just stores it
        // for the next Enable.
        m_provider->RemoveTimer(this, false);
        m_provider->AddTimer(m_period, this);
    }
}

} // namespace Wexel::AppEngine
