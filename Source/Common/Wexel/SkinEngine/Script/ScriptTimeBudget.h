#pragma once

#include <chrono>
#include <cstdint>

namespace Wexel::AngelScriptEngine {

// The time a script run may take on its thread before it is aborted, so that a script that never
// ends cannot freeze the host. The outermost run starts the clock; runs nested in it (a script
// calling exec, a callback of an event the script caused) share the clock of the outermost one.
class CScriptTimeBudget {
public:
    static constexpr int kDefaultMilliseconds = 1000;

    void SetMilliseconds(int milliseconds) { m_milliseconds = milliseconds > 0 ? milliseconds : 1; }
    int GetMilliseconds() const { return m_milliseconds; }

    void BeginRun();
    void EndRun();
    bool IsRunning() const { return m_depth > 0; }
    // True when the run in progress has passed its budget; the clock is read once every few calls.
    bool IsExceeded();
    // True the first time it is asked after the budget was passed in the run in progress: the
    // abort is reported once per run.
    bool TakeReport();

    // Starts and ends a run on a budget.
    class CRun {
    public:
        explicit CRun(CScriptTimeBudget &budget) : m_budget(budget) { m_budget.BeginRun(); }
        CRun(const CRun &) = delete;
        CRun &operator=(const CRun &) = delete;
        ~CRun() { m_budget.EndRun(); }

    private:
        CScriptTimeBudget &m_budget;
    };

private:
    using Clock = std::chrono::steady_clock;

    int m_milliseconds = kDefaultMilliseconds;
    int m_depth = 0;
    Clock::time_point m_deadline;
    std::uint32_t m_calls = 0;
    bool m_exceeded = false;
    bool m_reported = false;
};

} // namespace Wexel::AngelScriptEngine
