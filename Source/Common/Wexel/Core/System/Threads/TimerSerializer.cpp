/*
 * Serves many periodic timers from a single timer on the target, whose period is the greatest
 * common divisor of theirs. Each tick advances the counters, marks the timers that are due and
 * runs them in list order. A tick that takes too long stops early and leaves its cursor in place,
 * so the next one resumes there and later timers are not starved.
 */
#include "Wexel/Core/System/Threads/TimerSerializer.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace Wexel::System {
namespace {

int GreatestCommonDivisor(int a, int b) {
    while (b != 0) {
        const int rest = a % b;
        a = b;
        b = rest;
    }
    return a == 0 ? 10 : a;
}

} // namespace

CTimerSerializer::CTimerSerializer(ITimerProvider *target, ClockReader now)
    : m_cursor(m_entries.end()), m_now(now), m_target(target) {}

CTimerSerializer::~CTimerSerializer() = default;

void CTimerSerializer::AddTimer(int milliseconds, Core::ICommand *command) {
    if (!command)
        return;
    // Rounded in 64 bits: the longest periods have no next multiple of 10 within an int.
    const std::int64_t rounded = ((static_cast<std::int64_t>(std::max(milliseconds, 10)) + 9) / 10) * 10;
    // Periods are multiples of 10, at least 10: 3 becomes 10 and 25 becomes 30.
    const int period = static_cast<int>(std::min<std::int64_t>(rounded, INT_MAX / 10 * 10));
    m_entries.push_back({command, 0, period, false});
    // -1 means no timers. Periods of 30 and 50 give a base of 10.
    SetBasePeriod(m_basePeriod == -1 ? period : GreatestCommonDivisor(m_basePeriod, period));
}

void CTimerSerializer::RemoveTimer(Core::ICommand *command, bool deleteCommand) {
    if (!command)
        return;
    auto found = std::find_if(m_entries.begin(), m_entries.end(),
                              [command](const Entry &entry) { return entry.command == command; });
    if (found != m_entries.end()) {
        // Erasing would invalidate a cursor resting on this entry, also when a running command
        // removes a timer.
        if (found == m_cursor)
            ++m_cursor;
        m_entries.erase(found);
    }
    if (deleteCommand)
        delete command;
    if (m_entries.empty()) {
        if (m_target)
            m_target->RemoveTimer(this, false);
        m_basePeriod = -1;
        return;
    }
    // Recomputed over the remaining timers, since a removal can raise the base: without the 50, a
    // lone 30 ticks every 30.
    int base = m_entries.front().period;
    for (const Entry &entry : m_entries)
        base = GreatestCommonDivisor(base, entry.period);
    SetBasePeriod(std::max(base, 10));
}

void CTimerSerializer::ResetCounters() {
    for (Entry &entry : m_entries) {
        entry.counter = 0;
        entry.due = false;
    }
    m_cursor = m_entries.end();
}

bool CTimerSerializer::AnyDue() const {
    return std::any_of(m_entries.begin(), m_entries.end(), [](const Entry &entry) { return entry.due; });
}

void CTimerSerializer::SetBasePeriod(int period) {
    if (period == m_basePeriod)
        return;
    m_basePeriod = period;
    if (m_enabled) {
        // The target learns the new period only by registering again; listeners are notified of
        // both switches.
        Enable(false);
        Enable(true);
    }
}

void CTimerSerializer::Execute() {
    Core::CDeletionWatch::CScope alive(m_watch);
    const Clock::time_point start = m_now();
    for (Entry &entry : m_entries) {
        // With base 10, a period of 30 falls due on the third tick. A timer still waiting to run
        // does not count on, so missed periods don't pile up.
        if (!entry.due && (entry.counter += m_basePeriod) >= entry.period) {
            entry.counter = 0;
            entry.due = true;
        }
    }
    // From where a tick cut short stopped, else from the first timer; each timer is looked at
    // once (those a timer adds meanwhile are not due).
    if (m_cursor == m_entries.end())
        m_cursor = m_entries.begin();
    for (std::size_t left = m_entries.size(); left > 0 && !m_entries.empty(); --left) {
        if (m_cursor == m_entries.end())
            m_cursor = m_entries.begin();
        // Advanced before the run, so the command may remove its own timer.
        Entry &entry = *m_cursor++;
        if (!entry.due)
            continue;
        entry.due = false;
        entry.command->Execute();
        // Once deleted, no member may be touched.
        if (alive.IsDeleted())
            return;
        // Returns without resetting the cursor, which marks where to resume.
        if (m_now() - start >= kLongestTick && AnyDue())
            return;
    }
    m_cursor = m_entries.end();
}

void CTimerSerializer::Enable(bool enable) {
    if (enable == m_enabled)
        return;
    m_enabled = enable;
    if (m_target) {
        if (enable && m_basePeriod != -1)
            m_target->AddTimer(m_basePeriod, this);
        else
            m_target->RemoveTimer(this, false);
    }
    m_enableChanged.Notify();
}

bool CTimerSerializer::IsEnabled() const {
    return m_enabled;
}

Core::IEventProvider &CTimerSerializer::GetEnableChangedEvent() {
    return m_enableChanged;
}

} // namespace Wexel::System
