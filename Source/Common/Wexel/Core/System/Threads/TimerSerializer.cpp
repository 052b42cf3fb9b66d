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

CTimerSerializer::CTimerSerializer(ITimerProvider *target) : m_cursor(m_entries.end()), m_target(target) {}

CTimerSerializer::~CTimerSerializer() = default;

void CTimerSerializer::AddTimer(int milliseconds, Core::ICommand *command) {
    if (!command)
        return;
    // Rounded in 64 bits: the longest periods have no next multiple of 10 within an int.
    const std::int64_t rounded = ((static_cast<std::int64_t>(std::max(milliseconds, 10)) + 9) / 10) * 10;
    const int period = static_cast<int>(std::min<std::int64_t>(rounded, INT_MAX / 10 * 10));
    m_entries.push_back({command, 0, period});
    SetBasePeriod(m_basePeriod == -1 ? period : GreatestCommonDivisor(m_basePeriod, period));
}

void CTimerSerializer::RemoveTimer(Core::ICommand *command, bool deleteCommand) {
    if (!command)
        return;
    auto found = std::find_if(m_entries.begin(), m_entries.end(),
                              [command](const Entry &entry) { return entry.command == command; });
    if (found != m_entries.end()) {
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
    int base = m_entries.front().period;
    for (const Entry &entry : m_entries)
        base = GreatestCommonDivisor(base, entry.period);
    SetBasePeriod(std::max(base, 10));
}

void CTimerSerializer::ResetCounters() {
    for (Entry &entry : m_entries)
        entry.counter = 0;
}

void CTimerSerializer::SetBasePeriod(int period) {
    if (period == m_basePeriod)
        return;
    m_basePeriod = period;
    if (m_enabled) {
        Enable(false);
        Enable(true);
    }
}

void CTimerSerializer::Execute() {
    Core::CDeletionWatch::CScope alive(m_watch);
    m_cursor = m_entries.begin();
    while (m_cursor != m_entries.end()) {
        Entry &entry = *m_cursor++;
        entry.counter += m_basePeriod;
        if (entry.counter >= entry.period) {
            entry.counter = 0;
            entry.command->Execute();
            if (alive.IsDeleted())
                return;
        }
    }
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
