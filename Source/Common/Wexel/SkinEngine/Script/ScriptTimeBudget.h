#pragma once

#include "Wexel/Core/System/Sync/ModalWait.h"
#include "Wexel/Core/System/Sync/OwnWait.h"
#include "Wexel/Core/System/Sync/ThreadProcessorTime.h"

#include <chrono>
#include <optional>

namespace Wexel::AngelScriptEngine {

// The time a skin's scripts may take on their thread, so that scripts cannot freeze the host. What
// counts is the scripts' own work, the processor time of their thread: a dialog that a script
// opened and the user holds open (the wait, and the dialog's own work in its loop), or a machine
// busy with other programs, takes none of it. A run
// past its own budget is aborted: the outermost run starts the clock, and runs nested in it (a
// script calling exec, a callback of an event the script caused, a timer's run in the loop of a
// dialog the script opened) share the clock of the outermost one. What the thread waits for in the
// project's own code (a save waiting for a reader, System::WaitOwnTime) is its work too, and such a
// wait never takes what the run has left, less a quarter of its budget for the work after it (a box
// that says the save failed): the save gives up and fails with its reason, and the run goes on
// instead of being stopped. A run that holds its thread without working (waiting on something) is
// aborted too, after kBackstopFactor times its budget of wall time, less the time the thread waited
// for the user in a modal dialog (System::CModalWaitScope; the runs nested in the dialog's loop are
// not that). A run may open kDialogsPerRun dialogs; the next is refused and the run aborted, so
// that a script cannot show box after box. Dialogs that no gesture of the user asked for (a
// timer's) are limited across runs too, with the rest of the skin's (SetUnaskedDialogs): the next
// ones are not shown (the run goes on; the skin's log says so) until the user's next gesture. And
// the skin's scripts together may take a share of each second of wall time: the work
// they do is paid back at that rate, and a run that would start while they are in debt is skipped,
// so that scripts run again and again by timers leave the thread time for its windows. They may run
// ahead by one run's budget and one share, so that a single run that takes its whole budget does
// not keep the others from their turn.
class CScriptTimeBudget {
public:
    using Clock = std::chrono::steady_clock;
    using ClockReader = Clock::time_point (*)();
    // The work the scripts' thread has done so far.
    using WorkReader = std::chrono::nanoseconds (*)();
    // The wall time the scripts' thread has waited in modal dialogs so far.
    using WaitReader = Clock::duration (*)();

    static constexpr int kDefaultMilliseconds = 1000;
    static constexpr int kDefaultShareMilliseconds = 500;
    // The wall time a run may hold its thread, in budgets of work: well above what a machine under
    // load stretches a run's work to (twelve times under Wine at a load of 40 on eight cores).
    static constexpr int kBackstopFactor = 30;
    // The dialogs (message boxes, file dialogs, menus) one outermost run may open.
    static constexpr int kDialogsPerRun = 3;
    // The least wall time between two readings of the thread's processor time within a run. A
    // reading is a round trip to the wineserver under Wine (76 us, about half of it waiting, in
    // steps of 10 ms): near the end of a budget, where the wall clock alone no longer tells, a run
    // whose work stayed just short of it read it every millisecond. So a run reads it at most once
    // in this time (a fiftieth of a run's default budget), and its work goes past its budget by
    // this much at most.
    static constexpr std::chrono::milliseconds kReadingInterval{20};

    // The calling thread's work: its processor time outside the dialogs it waits in, and its own
    // waits.
    static std::chrono::nanoseconds ThreadWork();

    explicit CScriptTimeBudget(ClockReader now = Clock::now, WorkReader work = ThreadWork,
                               WaitReader waited = System::ModalWaitTime);

    // Reads the wall time from another clock from now on, with all the scripts may run ahead;
    // between runs only.
    void SetClock(ClockReader now);
    // Reads the thread's work from another reader from now on; between runs only.
    void SetWorkReader(WorkReader work) { m_work = work; }
    // The dialogs no gesture of the user asked for that the scripts may open between two gestures,
    // counted with those the skin opens otherwise (AppEngine::CUnaskedDialogs), and made the
    // thread's during a run; null: not limited. It must outlive the runs; between runs only.
    void SetUnaskedDialogs(System::CUnaskedWaitLimit *dialogs) { m_unaskedDialogs = dialogs; }

    void SetMilliseconds(int milliseconds) { m_milliseconds = milliseconds > 0 ? milliseconds : 1; }
    int GetMilliseconds() const { return m_milliseconds; }
    int GetBackstopMilliseconds() const { return m_milliseconds * kBackstopFactor; }
    // The milliseconds of each second that the scripts may take together; the scripts start with
    // all they may run ahead.
    void SetShareMilliseconds(int milliseconds);
    int GetShareMilliseconds() const { return m_shareMilliseconds; }

    // Whether an outermost run may start now: false while the scripts are in debt.
    bool MayStart();
    void BeginRun();
    void EndRun();
    bool IsRunning() const { return m_depth > 0; }
    // True when the run in progress has passed its budget of work or its backstop. The wall clock
    // (cheap) is read at every call, since the work between two calls may grow as fast as a script
    // likes; the processor time only when the wall time passed since its last reading could have
    // taken the work past the budget, and kReadingInterval at the soonest after the last reading.
    bool IsExceeded();
    // True when the run in progress has done more than the percentage of its budget given, or has
    // passed its budget or backstop; the processor time read as seldom as IsExceeded reads it.
    bool IsPastShare(int percent);
    // From now on the run in progress has passed its budget: for work stopped at a share of the
    // budget, whose undoing takes the rest.
    void SetExceeded();
    // What the run in progress has left of its budget of work, none once past it.
    Clock::duration GetWorkLeft() const;
    // Whether the run passed its backstop rather than its budget of work.
    bool IsPastBackstop() const { return m_pastBackstop; }
    // Whether the run was aborted for a dialog past kDialogsPerRun.
    bool IsPastDialogs() const { return m_pastDialogs; }
    // True the first time it is asked after the budget was passed in the run in progress: the
    // abort is reported once per run.
    bool TakeReport();
    // Whether the last outermost run passed its budget (until the next one begins).
    bool WasExceeded() const { return m_exceeded; }
    // The dialogs no gesture asked for that were not shown since the last call.
    int TakeUnaskedDialogsRefused() { return m_unaskedDialogs ? m_unaskedDialogs->TakeRefused() : 0; }

    // Starts and ends a run on a budget. A run is the thread's work, also in a dialog's loop.
    class CRun {
    public:
        explicit CRun(CScriptTimeBudget &budget) : m_budget(budget) { m_budget.BeginRun(); }
        CRun(const CRun &) = delete;
        CRun &operator=(const CRun &) = delete;
        ~CRun() { m_budget.EndRun(); }

    private:
        System::CModalWaitPause m_work;
        CScriptTimeBudget &m_budget;
    };

private:
    // Pays back, at the share's rate, for the time passed since the last call, less what the
    // scripts spent meanwhile; never more than the capacity is kept.
    void Refill(Clock::time_point now, Clock::duration spent);
    // What the scripts may run ahead.
    Clock::duration Capacity() const;

    // The processor time of the thread since the outermost run began.
    Clock::duration WorkOfRun() const;
    // What the thread's own waits may take in the run in progress.
    Clock::duration OwnWaitLeft() const;

    ClockReader m_now;
    WorkReader m_work;
    WaitReader m_waited;
    int m_milliseconds = kDefaultMilliseconds;
    int m_shareMilliseconds = kDefaultShareMilliseconds;
    int m_depth = 0;
    // When the outermost run began, on the wall clock, in the thread's processor time and in its
    // modal waits.
    Clock::time_point m_start;
    Clock::duration m_workAtStart{};
    Clock::duration m_waitedAtStart{};
    // The run's work at the last reading of the processor time, and when that was.
    Clock::duration m_workDone{};
    Clock::time_point m_workReadAt;
    bool m_exceeded = false;
    bool m_pastBackstop = false;
    bool m_pastDialogs = false;
    bool m_reported = false;
    // The dialogs the outermost run in progress may still open.
    std::optional<System::CModalWaitLimit> m_dialogs;
    // The dialogs no gesture asked for, counted across runs, and made the thread's during a run.
    System::CUnaskedWaitLimit *m_unaskedDialogs = nullptr;
    std::optional<System::CUnaskedWaitLimit::CScope> m_unaskedDialogsScope;
    // What the waits of the outermost run in progress may still take.
    std::optional<System::COwnWaitLimit> m_ownWaits;
    // What the scripts may still spend; below zero, what they owe.
    Clock::duration m_balance;
    Clock::time_point m_refilled;
};

} // namespace Wexel::AngelScriptEngine
