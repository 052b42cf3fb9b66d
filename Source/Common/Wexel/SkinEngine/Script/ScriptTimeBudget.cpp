/*
 * Measures the work a thread's scripts do, tells when a run must stop, and keeps a balance that
 * finished runs draw down and wall time refills. BeginRun notes the starting readings and sets up
 * the run's wait limits, IsExceeded and IsPastShare compare against those readings during the run,
 * and EndRun charges the work. Only the outermost BeginRun and EndRun do this; nested ones just
 * move the depth, so the calls must be paired. Both checks share the last work reading, which
 * keeps readings rare.
 */
#include "Wexel/SkinEngine/Script/ScriptTimeBudget.h"

#include "Wexel/Core/System/Sync/OwnWait.h"

#include <algorithm>

namespace Wexel::AngelScriptEngine {

namespace {

using std::chrono::milliseconds;

} // namespace

std::chrono::nanoseconds CScriptTimeBudget::ThreadWork() {
    return System::ThreadProcessorTime() - System::ModalWaitWork() +
           std::chrono::duration_cast<std::chrono::nanoseconds>(System::OwnWaitTime());
}

CScriptTimeBudget::CScriptTimeBudget(ClockReader now, WorkReader work, WaitReader waited)
    : m_now(now), m_work(work), m_waited(waited), m_balance(Capacity()), m_refilled(now()) {}

CScriptTimeBudget::Clock::duration CScriptTimeBudget::WorkOfRun() const {
    return std::chrono::duration_cast<Clock::duration>(m_work()) - m_workAtStart;
}

CScriptTimeBudget::Clock::duration CScriptTimeBudget::GetWorkLeft() const {
    if (m_depth == 0)
        return milliseconds(m_milliseconds);
    return std::max<Clock::duration>(milliseconds(m_milliseconds) - WorkOfRun(), Clock::duration::zero());
}

CScriptTimeBudget::Clock::duration CScriptTimeBudget::OwnWaitLeft() const {
    const milliseconds budget(m_milliseconds);
    // With a budget of 1000 ms and 300 ms of work done, 450 ms are left; the result goes below
    // zero once the work passes three quarters of the budget.
    return budget - budget / 4 - WorkOfRun();
}

CScriptTimeBudget::Clock::duration CScriptTimeBudget::Capacity() const {
    return milliseconds(m_shareMilliseconds + m_milliseconds);
}

void CScriptTimeBudget::SetClock(ClockReader now) {
    m_now = now;
    m_balance = Capacity();
    m_refilled = m_now();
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
    // At a share of 500, 200 ms of wall time pay back 100 ms.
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
    m_workAtStart = std::chrono::duration_cast<Clock::duration>(m_work());
    m_waitedAtStart = m_waited();
    m_workDone = Clock::duration::zero();
    m_workReadAt = m_start;
    m_exceeded = false;
    m_pastBackstop = false;
    m_pastDialogs = false;
    m_reported = false;
    m_dialogs.emplace(kDialogsPerRun);
    if (m_unaskedDialogs)
        m_unaskedDialogsScope.emplace(*m_unaskedDialogs);
    m_ownWaits.emplace([this] { return OwnWaitLeft(); });
}

void CScriptTimeBudget::EndRun() {
    if (m_depth == 0 || --m_depth > 0)
        return;
    m_ownWaits.reset();
    m_unaskedDialogsScope.reset();
    m_dialogs.reset();
    // The wall time of the run itself pays back too: at a share of 500, 400 ms of work done in 400
    // ms lower the balance by 200 ms.
    Refill(m_now(), WorkOfRun());
    // The debt of one long burst (a load's scripts) is at most one run's budget.
    m_balance = std::max<Clock::duration>(m_balance, -milliseconds(m_milliseconds));
}

bool CScriptTimeBudget::IsExceeded() {
    if (m_depth == 0)
        return false;
    if (m_exceeded)
        return true;
    if (m_dialogs->IsPassed()) {
        m_pastDialogs = true;
        m_exceeded = true;
        return true;
    }
    const Clock::time_point now = m_now();
    const milliseconds budget(m_milliseconds);
    // The modal waits are read only once the wall time alone is past the backstop.
    const Clock::duration held = now - m_start;
    // A budget of 1000 ms puts the backstop at 30 s: a run that held the thread for 40 s, 15 s of
    // them in dialogs, counts 25 s and goes on.
    const bool pastBackstop =
        held > budget * kBackstopFactor && held - (m_waited() - m_waitedAtStart) > budget * kBackstopFactor;
    // The work of one thread grows no faster than the wall clock.
    const Clock::duration sinceReading = now - m_workReadAt;
    // With 300 ms of work at the last reading, a budget of 1000 ms cannot be passed within the
    // next 700 ms, so no reading is made until then. A run past the backstop skips both tests.
    if (!pastBackstop && (m_workDone + sinceReading <= budget || sinceReading < kReadingInterval))
        return false;
    m_workDone = WorkOfRun();
    m_workReadAt = now;
    m_exceeded = m_workDone > budget || pastBackstop;
    // A run past both limits counts as past its budget of work.
    m_pastBackstop = m_workDone <= budget && pastBackstop;
    return m_exceeded;
}

bool CScriptTimeBudget::IsPastShare(int percent) {
    if (m_depth == 0)
        return false;
    if (IsExceeded())
        return true;
    const Clock::duration share = milliseconds(m_milliseconds) * percent / 100;
    if (m_workDone > share)
        return true;
    const Clock::time_point now = m_now();
    const Clock::duration sinceReading = now - m_workReadAt;
    if (m_workDone + sinceReading <= share || sinceReading < kReadingInterval)
        return false;
    m_workDone = WorkOfRun();
    m_workReadAt = now;
    return m_workDone > share;
}

void CScriptTimeBudget::SetExceeded() {
    // IsExceeded answers from this flag before it reads a clock, so the run stays exceeded to its
    // end.
    if (m_depth > 0)
        m_exceeded = true;
}

bool CScriptTimeBudget::TakeReport() {
    if (!m_exceeded || m_reported)
        return false;
    m_reported = true;
    return true;
}

} // namespace Wexel::AngelScriptEngine
