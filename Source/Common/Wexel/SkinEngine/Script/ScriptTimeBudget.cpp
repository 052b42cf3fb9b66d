#include "Wexel/SkinEngine/Script/ScriptTimeBudget.h"

#include <algorithm>

namespace Wexel::AngelScriptEngine {

namespace {

using std::chrono::milliseconds;

} // namespace

CScriptTimeBudget::CScriptTimeBudget(ClockReader now) : m_now(now), m_balance(Capacity()), m_refilled(now()) {}

CScriptTimeBudget::Clock::duration CScriptTimeBudget::Capacity() const {
    return milliseconds(m_shareMilliseconds + m_milliseconds);
}

void CScriptTimeBudget::SetShareMilliseconds(int share) {
    m_shareMilliseconds = share > 0 ? share : 1;
    m_balance = Capacity();
    m_refilled = m_now();
}

void CScriptTimeBudget::Refill(Clock::time_point now, Clock::duration spent) {
    // Past an hour the debt is paid whatever it was; the cap keeps the product in range.
    const Clock::duration passed = std::min<Clock::duration>(now - m_refilled, std::chrono::hours(1));
    m_refilled = now;
    m_balance = std::min<Clock::duration>(m_balance + passed * m_shareMilliseconds / 1000 - spent, Capacity());
}

bool CScriptTimeBudget::MayStart() {
    Refill(m_now(), Clock::duration::zero());
    return m_balance > Clock::duration::zero();
}

void CScriptTimeBudget::BeginRun() {
    if (m_depth++ > 0)
        return;
    m_start = m_now();
    m_deadline = m_start + milliseconds(m_milliseconds);
    m_exceeded = false;
    m_reported = false;
}

void CScriptTimeBudget::EndRun() {
    if (m_depth == 0 || --m_depth > 0)
        return;
    const Clock::time_point now = m_now();
    Refill(now, now - m_start);
    // The debt of one long burst (a load's scripts) is at most one run's budget.
    m_balance = std::max<Clock::duration>(m_balance, -milliseconds(m_milliseconds));
}

bool CScriptTimeBudget::IsExceeded() {
    if (m_depth == 0)
        return false;
    if (!m_exceeded)
        m_exceeded = m_now() > m_deadline;
    return m_exceeded;
}

bool CScriptTimeBudget::TakeReport() {
    if (!m_exceeded || m_reported)
        return false;
    m_reported = true;
    return true;
}

} // namespace Wexel::AngelScriptEngine
