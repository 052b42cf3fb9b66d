// The scripts' time budget on clocks of the test's own (the wall clock and the thread's processor
// time): the deadline of a run's own work, its backstop in wall time, and the share of each second
// that the scripts take together, and the dialogs a run may open. On the real clocks: the waits of
// the project's own code and the runs nested in a dialog's loop are the thread's, not the user's.
#include "Wexel/SkinEngine/Script/ScriptTimeBudget.h"

#include "Wexel/Core/System/Sync/ModalWait.h"
#include "Wexel/Core/System/Sync/OwnWait.h"
#include "Wexel/Core/System/Sync/ThreadProcessorTime.h"
#include "Wexel/Core/System/Sync/UserGestureState.h"

#include "Support/GestureMark.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ScriptTimeBudgetTest {

using Wexel::AngelScriptEngine::CScriptTimeBudget;
using Clock = CScriptTimeBudget::Clock;
using std::chrono::milliseconds;
using Wexel::System::CModalWaitScope;
using WexelTest::CGestureMark;

Clock::time_point g_now;
std::chrono::nanoseconds g_work;
int g_workReadings = 0;
Clock::duration g_waited;

Clock::time_point Now() {
    return g_now;
}
std::chrono::nanoseconds ReadWork() {
    ++g_workReadings;
    return g_work;
}
Clock::duration ReadWaited() {
    return g_waited;
}

class ScriptTimeBudget : public ::testing::Test {
protected:
    ScriptTimeBudget() {
        g_now = Clock::time_point() + std::chrono::hours(1);
        g_work = std::chrono::hours(2);
        g_workReadings = 0;
        g_waited = std::chrono::hours(3);
    }

    // The scripts' thread works for the time given, with the processor to itself.
    static void Work(int length) {
        g_now += milliseconds(length);
        g_work += milliseconds(length);
    }
    // The thread works for the time given on a machine that gives it a third of the processor.
    static void WorkOnABusyMachine(int length) {
        g_now += milliseconds(3 * length);
        g_work += milliseconds(length);
    }
    // Time passes without the thread working (it waits on something).
    static void Wait(int length) { g_now += milliseconds(length); }
    // The user holds a modal dialog open for the time given.
    static void HoldDialog(int length) {
        g_now += milliseconds(length);
        g_waited += milliseconds(length);
    }
    // A run of the given length.
    void RunFor(CScriptTimeBudget &budget, int length) {
        CScriptTimeBudget::CRun run(budget);
        Work(length);
    }
};

// Between two questions a script may do as much work as it likes (a loop whose work doubles at
// every turn): each question reads the wall clock, and the processor time when the wall clock
// could have taken the work past the budget.
TEST_F(ScriptTimeBudget, EveryQuestionReadsTheClock) {
    CScriptTimeBudget budget(Now, ReadWork, ReadWaited);
    CScriptTimeBudget::CRun run(budget);
    for (int i = 0; i < 40; ++i) {
        Work(24);
        EXPECT_FALSE(budget.IsExceeded()) << i;
    }
    Work(41);
    EXPECT_TRUE(budget.IsExceeded());
    EXPECT_FALSE(budget.IsPastBackstop());
    EXPECT_TRUE(budget.TakeReport());
    EXPECT_FALSE(budget.TakeReport());
}

// Only the scripts' own work counts toward a run's budget: a dialog held open or a machine busy
// with other programs stops nothing, while a run that works a second is stopped whatever the wall
// clock says. A run that holds its thread without working is stopped at its backstop, which the
// time of a modal dialog does not reach.
TEST_F(ScriptTimeBudget, ARunIsStoppedByItsOwnWorkOrAtItsBackstop) {
    struct CStep {
        void (*pass)(int length);
        int length;
        bool exceeded;
    };
    const struct {
        const char *name;
        CStep steps[4];
        bool pastBackstop;
    } cases[] = {
        {"a dialog held open past the backstop",
         {{Work, 400, false}, {HoldDialog, 60000, false}, {Work, 500, false}, {Work, 101, true}},
         false},
        {"a wait beside a dialog",
         {{HoldDialog, 60000, false}, {Wait, 29999, false}, {Wait, 1, false}, {Wait, 1, true}},
         true},
        {"a busy machine",
         {{WorkOnABusyMachine, 600, false},
          {WorkOnABusyMachine, 399, false},
          {WorkOnABusyMachine, 1, false},
          {WorkOnABusyMachine, 7, true}},
         false},
        {"a run that only waits",
         {{Wait, 15000, false}, {Wait, 14999, false}, {Wait, 1, false}, {Wait, 1, true}},
         true},
        {"a long step of work", {{Work, 40000, true}, {Work, 0, true}, {Wait, 0, true}, {Wait, 0, true}}, false},
    };
    for (const auto &c : cases) {
        CScriptTimeBudget budget(Now, ReadWork, ReadWaited);
        CScriptTimeBudget::CRun run(budget);
        int step = 0;
        for (const CStep &s : c.steps) {
            s.pass(s.length);
            EXPECT_EQ(s.exceeded, budget.IsExceeded()) << c.name << ", step " << step;
            ++step;
        }
        EXPECT_EQ(c.pastBackstop, budget.IsPastBackstop()) << c.name;
    }
}

// A share of a run's budget is past once the run's own work is, however busy the machine, and a run
// past its budget is past every share; asked at every turn, the processor time is read as seldom as
// for the budget. Work stopped at a share makes the run past its budget, which is told once.
TEST_F(ScriptTimeBudget, AShareOfTheBudgetIsPastOnceTheRunsWorkIs) {
    {
        CScriptTimeBudget budget(Now, ReadWork, ReadWaited);
        CScriptTimeBudget::CRun run(budget);
        int questions = 0;
        while (!budget.IsPastShare(75)) {
            g_now += std::chrono::microseconds(30);
            g_work += std::chrono::microseconds(10);
            ++questions;
        }
        EXPECT_GE(questions, 75000);
        EXPECT_LE(questions, 77000);
        EXPECT_LT(g_workReadings, 100);
        EXPECT_FALSE(budget.IsExceeded());
        budget.SetExceeded();
        EXPECT_TRUE(budget.IsExceeded());
        EXPECT_TRUE(budget.TakeReport());
        EXPECT_FALSE(budget.TakeReport());
    }
    {
        CScriptTimeBudget budget(Now, ReadWork, ReadWaited);
        CScriptTimeBudget::CRun run(budget);
        WorkOnABusyMachine(700);
        EXPECT_FALSE(budget.IsPastShare(75));
        WorkOnABusyMachine(60);
        EXPECT_TRUE(budget.IsPastShare(75));
        EXPECT_FALSE(budget.IsPastShare(80));
        Work(300);
        EXPECT_TRUE(budget.IsExceeded());
        EXPECT_TRUE(budget.IsPastShare(100));
    }
    CScriptTimeBudget budget(Now, ReadWork, ReadWaited);
    Work(5000);
    EXPECT_FALSE(budget.IsPastShare(10));
    budget.SetExceeded();
    EXPECT_FALSE(budget.IsExceeded());
}

// The processor time may be dear to read (tens of microseconds under Wine): a loop that asks at
// every turn reads it only as the wall clock nears the budget, about once a millisecond at most.
TEST_F(ScriptTimeBudget, TheProcessorTimeIsReadSeldom) {
    CScriptTimeBudget budget(Now, ReadWork, ReadWaited);
    CScriptTimeBudget::CRun run(budget);
    int questions = 0;
    while (!budget.IsExceeded()) {
        g_now += std::chrono::microseconds(30);
        g_work += std::chrono::microseconds(10);
        ++questions;
    }
    EXPECT_GT(questions, 99000);
    EXPECT_LT(g_workReadings, 100);
}

// When the processor time was read, on the wall clock.
std::vector<Clock::time_point> g_readingTimes;
std::chrono::nanoseconds ReadWorkNotingWhen() {
    g_readingTimes.push_back(g_now);
    return g_work;
}

// The most readings within any one second of wall time.
std::size_t MostReadingsInASecond() {
    std::size_t most = 0;
    for (auto first = g_readingTimes.begin(); first != g_readingTimes.end(); ++first) {
        const auto end = std::lower_bound(first, g_readingTimes.end(), *first + std::chrono::seconds(1));
        most = std::max(most, static_cast<std::size_t>(end - first));
    }
    return most;
}

// Each reading of the processor time is a round trip to the wineserver under Wine, on which the
// thread waits: a run reads it a few dozen times a second at most, whatever the pace of its work,
// and is still stopped within its budget and one interval between readings. (Near the end of the
// budget, a run read it every millisecond, as long as the work stayed short of the budget: a run
// whose thread the machine or the readings themselves kept from working read it a thousand
// times a second.)
TEST_F(ScriptTimeBudget, TheProcessorTimeIsReadAFewTimesASecondOfALongRun) {
    using std::chrono::microseconds;
    using std::chrono::nanoseconds;
    const struct {
        const char *name;
        // The work done at full pace before the thread slows down, then the wall time and the work
        // between two questions.
        microseconds fullPace;
        microseconds wall;
        nanoseconds work;
        bool pastBackstop;
    } cases[] = {
        {"at full pace", microseconds(0), microseconds(10), microseconds(10), false},
        {"a twentieth of the processor", microseconds(0), microseconds(20), microseconds(1), false},
        {"near the budget, then waiting", microseconds(99500), microseconds(1000), nanoseconds(10), true},
    };
    const std::size_t mostPerSecond = std::chrono::seconds(1) / CScriptTimeBudget::kReadingInterval + 1;
    for (const auto &c : cases) {
        g_readingTimes.clear();
        CScriptTimeBudget budget(Now, ReadWorkNotingWhen, ReadWaited);
        budget.SetMilliseconds(100);
        CScriptTimeBudget::CRun run(budget);
        const std::chrono::nanoseconds start = g_work;
        g_now += c.fullPace;
        g_work += c.fullPace;
        while (!budget.IsExceeded()) {
            g_now += c.wall;
            g_work += c.work;
        }
        EXPECT_LE(MostReadingsInASecond(), mostPerSecond) << c.name;
        EXPECT_EQ(c.pastBackstop, budget.IsPastBackstop()) << c.name;
        if (!c.pastBackstop) {
            EXPECT_LE(g_work - start, milliseconds(100) + CScriptTimeBudget::kReadingInterval + c.work)
                << c.name;
        }
    }
}

TEST_F(ScriptTimeBudget, NestedRunsShareTheOutermostRunsClock) {
    CScriptTimeBudget budget(Now, ReadWork, ReadWaited);
    {
        CScriptTimeBudget::CRun outer(budget);
        Work(900);
        CScriptTimeBudget::CRun inner(budget);
        Work(200);
        EXPECT_TRUE(budget.IsExceeded());
    }
    EXPECT_TRUE(budget.WasExceeded());
    RunFor(budget, 10);
    EXPECT_FALSE(budget.WasExceeded());
}

// The scripts together may take 500 ms of each second, running ahead by at most one run and one
// share: what they spend beyond it is paid back at that rate before another run may start, and
// what one long burst owes is at most one run's budget.
TEST_F(ScriptTimeBudget, RunsWaitWhileTheScriptsOweTime) {
    struct CStep {
        int run;      // the length of a run made now, if any
        int wait;     // then the time that passes
        bool mayStart;
    };
    const struct {
        const char *name;
        CStep steps[4];
    } cases[] = {
        {"runs within the share", {{400, 0, true}, {50, 0, true}, {0, 0, true}, {0, 0, true}}},
        {"runs past the share", {{1000, 0, true}, {1000, 0, true}, {1000, 0, false}, {0, 2, true}}},
        {"a long burst", {{5000, 0, false}, {0, 1999, false}, {0, 2, true}, {0, 0, true}}},
        {"runs spread over time", {{450, 550, true}, {450, 550, true}, {450, 550, true}, {450, 550, true}}},
    };
    for (const auto &c : cases) {
        CScriptTimeBudget budget(Now, ReadWork, ReadWaited);
        int step = 0;
        for (const CStep &s : c.steps) {
            if (s.run)
                RunFor(budget, s.run);
            g_now += milliseconds(s.wait);
            EXPECT_EQ(s.mayStart, budget.MayStart()) << c.name << ", step " << step;
            ++step;
        }
    }
    // A run that waits 3 s on a dialog and works 400 ms spends 400 ms.
    CScriptTimeBudget budget(Now, ReadWork, ReadWaited);
    for (int run = 0; run < 5; ++run) {
        CScriptTimeBudget::CRun dialog(budget);
        Work(200);
        Wait(3000);
        Work(200);
    }
    EXPECT_TRUE(budget.MayStart());
}

// A run, and the runs nested in it, may open a few dialogs: the next is refused and the run
// stopped, so that a script that shows box after box in a loop ends. The next run may open as many.
TEST_F(ScriptTimeBudget, ARunMayOpenAFewDialogs) {
    CScriptTimeBudget budget(Now, ReadWork, ReadWaited);
    for (int run = 0; run < 2; ++run) {
        const CGestureMark click(true);
        CScriptTimeBudget::CRun outer(budget);
        for (int dialog = 0; dialog < CScriptTimeBudget::kDialogsPerRun; ++dialog) {
            CScriptTimeBudget::CRun nested(budget);
            CModalWaitScope box;
            EXPECT_TRUE(box.IsAllowed()) << run << ", " << dialog;
        }
        EXPECT_FALSE(budget.IsExceeded()) << run;
        CModalWaitScope box;
        EXPECT_FALSE(box.IsAllowed()) << run;
        EXPECT_TRUE(budget.IsExceeded()) << run;
        EXPECT_TRUE(budget.IsPastDialogs()) << run;
        EXPECT_FALSE(budget.IsPastBackstop()) << run;
    }
    CModalWaitScope outsideARun;
    EXPECT_TRUE(outsideARun.IsAllowed());
}

// Dialogs that no gesture asked for (a timer's runs, each new): the scripts may open a few across
// their runs, then the next are refused, each counted for the skin's log, without stopping the run,
// until the user's next gesture; a gesture's own dialogs are not counted. (A 50 ms timer showed a
// box about every 2 s without end.)
TEST_F(ScriptTimeBudget, DialogsNoGestureAskedForStopAtAFewUntilTheNextGesture) {
    CScriptTimeBudget budget(Now, ReadWork, ReadWaited);
    Wexel::System::CUnaskedWaitLimit limit(3);
    budget.SetUnaskedDialogs(&limit);
    const CGestureMark timer(false);
    const auto openUnasked = [&budget](int dialogs) {
        std::string shown;
        CScriptTimeBudget::CRun run(budget);
        for (int dialog = 0; dialog < dialogs; ++dialog) {
            CModalWaitScope box;
            shown += box.IsAllowed() ? "+" : "-";
        }
        EXPECT_FALSE(budget.IsExceeded());
        return shown;
    };
    EXPECT_EQ("++", openUnasked(2));
    EXPECT_EQ(0, budget.TakeUnaskedDialogsRefused());
    EXPECT_EQ("+-", openUnasked(2));
    EXPECT_EQ("-", openUnasked(1));
    EXPECT_EQ(2, budget.TakeUnaskedDialogsRefused());
    {
        const CGestureMark click(true);
        EXPECT_EQ("+++", openUnasked(3)) << "a gesture's dialogs are the user's";
    }
    EXPECT_EQ("+++-", openUnasked(4)) << "after a gesture, a few again";
    EXPECT_EQ(1, budget.TakeUnaskedDialogsRefused());
    CModalWaitScope outsideARun;
    EXPECT_TRUE(outsideARun.IsAllowed());
}

// A wait of the project's own code (a save that waits for a reader of its file to let go) takes no
// processor time, yet it is the run's: it counts toward the run's budget and is paid back from the
// scripts' share. It never takes what the run has left (less a quarter of the budget): a wait past
// that is refused, and the run is not stopped for it. (The wait went on and the run was stopped.)
TEST(ScriptThreadTime, AWaitOfTheProjectsOwnCodeIsTheRunsWorkUpToWhatTheRunHasLeft) {
    CScriptTimeBudget budget;
    budget.SetMilliseconds(200);
    budget.SetShareMilliseconds(10);
    for (int run = 0; run < 3; ++run) {
        CScriptTimeBudget::CRun outer(budget);
        const auto before = Wexel::System::OwnWaitTime();
        EXPECT_TRUE(Wexel::System::WaitOwnTime(milliseconds(100))) << run;
        {
            CScriptTimeBudget::CRun nested(budget);
            EXPECT_FALSE(Wexel::System::WaitOwnTime(milliseconds(100))) << run;
        }
        EXPECT_EQ(milliseconds(100), Wexel::System::OwnWaitTime() - before) << run;
        EXPECT_FALSE(budget.IsExceeded()) << run;
    }
    EXPECT_FALSE(budget.MayStart());
    EXPECT_TRUE(Wexel::System::WaitOwnTime(milliseconds(1))) << "outside a run a wait is not bounded";
}

// A dialog's own work in its loop (its painting, its messages, the host's timers) is not the run's
// that opened it: the run goes on past it, and its own work after the dialog still counts. The work
// of a dialog the user held open took the run past its budget now and then on a busy machine.
TEST(ScriptThreadTime, TheWorkOfADialogsLoopIsNotTheRuns) {
    const auto work = [](milliseconds length) {
        const auto start = Wexel::System::ThreadProcessorTime();
        for (volatile int turns = 0; Wexel::System::ThreadProcessorTime() - start < length; turns = turns + 1) {
        }
    };
    CScriptTimeBudget budget;
    budget.SetMilliseconds(50);
    CScriptTimeBudget::CRun run(budget);
    {
        CModalWaitScope box;
        work(milliseconds(150));
    }
    EXPECT_FALSE(budget.IsExceeded());
    work(milliseconds(80));
    EXPECT_TRUE(budget.IsExceeded());
    EXPECT_FALSE(budget.IsPastBackstop());
}

// The user's time in a dialog is left out of a run's backstop, but not the time of a run nested in
// the dialog's loop (a timer's), which holds the thread itself: held past the backstop, it is stopped.
// The thread does no work meanwhile (a busy machine could charge it a budget this short).
TEST(ScriptThreadTime, ARunNestedInADialogIsStoppedAtTheBackstop) {
    for (const bool nestedRun : {true, false}) {
        CScriptTimeBudget budget(Clock::now, [] { return std::chrono::nanoseconds(0); });
        budget.SetMilliseconds(10);
        CScriptTimeBudget::CRun outer(budget);
        CModalWaitScope dialog;
        std::optional<CScriptTimeBudget::CRun> nested;
        if (nestedRun)
            nested.emplace(budget);
        std::this_thread::sleep_for(milliseconds(10 * CScriptTimeBudget::kBackstopFactor + 50));
        EXPECT_EQ(nestedRun, budget.IsExceeded()) << nestedRun;
        EXPECT_EQ(nestedRun, budget.IsPastBackstop()) << nestedRun;
    }
}

} // namespace ScriptTimeBudgetTest
