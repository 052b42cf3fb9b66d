// The timer serializer: one tick at the greatest common divisor of its timers' periods.
#include "Wexel/Core/System/Threads/TimerSerializer.h"

#include "Support/FreedObjectCanary.h"
#include "Support/SystemTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace TimerSerializerTest {

using namespace Wexel::System;
using SystemTest::CLambdaCommand;
using SystemTest::CRecordingTimerProvider;
using WexelTest::TFreedObjectCanary;

namespace {

// A period is rounded up to a multiple of 10, with 10 as the least, before the divisor is taken.
// So 25 and 50 become 30 and 50, which gives 10; 101 alone gives 110; and 0 or -5 gives 10.
TEST(TimerSerializer, RegistersItsTickAtTheGreatestCommonDivisorOfRoundedPeriods) {
    const struct {
        std::vector<int> periods;
        int base;
    } cases[] = {
        {{25, 50}, 10},
        {{40, 60}, 20},
        {{0}, 10},
        {{-5}, 10},
        {{101}, 110},
        {{50, 50}, 50},
        {{300, 450, 600}, 150},
        // Periods too long to round up stay at the longest multiple of 10.
        {{INT_MAX}, 2147483640},
        {{2147483640}, 2147483640},
        {{2147483641}, 2147483640},
    };
    for (const auto &c : cases) {
        CRecordingTimerProvider target;
        CTimerSerializer serializer(&target);
        CLambdaCommand command([] {});
        // The same command is added for every period and each call makes an entry of its own. If a
        // later call replaced the earlier one, 300, 450 and 600 would give 600 instead of 150.
        for (int period : c.periods)
            serializer.AddTimer(period, &command);
        EXPECT_EQ(c.base, serializer.GetBasePeriod());
        // The period the serializer reports and the one it registered with its target are separate
        // values and must agree.
        EXPECT_EQ(c.base, target.PeriodOf(&serializer));
    }
}

// At a base of 10 ms, 25 is rounded to 30 and runs every 3rd tick, while 50 runs every 5th. Over
// 15 ticks 'a' is due at 3, 6, 9, 12 and 15 and 'b' at 5, 10 and 15, so the last tick logs both,
// in the order added.
TEST(TimerSerializer, EachEntryRunsEveryPeriodOverBaseTicks) {
    CRecordingTimerProvider target;
    CTimerSerializer serializer(&target);
    std::string log;
    CLambdaCommand thirty([&] { log += 'a'; }), fifty([&] { log += 'b'; });
    serializer.AddTimer(25, &thirty);
    serializer.AddTimer(50, &fifty);
    ASSERT_EQ(10, target.PeriodOf(&serializer));
    std::string perTick;
    for (int tick = 1; tick <= 15; ++tick) {
        log.clear();
        target.TickAll();
        // An idle tick is logged as a dash, so that the position in the string shows the tick.
        perTick += log.empty() ? std::string("-") : log;
    }
    EXPECT_EQ("--a-ba--ab-a--ab", perTick);

    // With the 30 ms entry gone the divisor of what is left is 50, and the tick is registered anew
    // at that period.
    serializer.RemoveTimer(&thirty, false);
    EXPECT_EQ(50, target.PeriodOf(&serializer));
    serializer.RemoveTimer(&fifty, false);
    EXPECT_EQ(-1, target.PeriodOf(&serializer));
    // -1 stands for no base period, as there is no timer left.
    EXPECT_EQ(-1, serializer.GetBasePeriod());
}

// The reset comes before tick 3, where 'a' would have been due. Counting starts again, so 'a' runs
// three ticks later, at 5 and then at 8, and 'b' runs at 7.
TEST(TimerSerializer, ResetCountersStartsEveryTimerAFullPeriodAgain) {
    CRecordingTimerProvider target;
    CTimerSerializer serializer(&target);
    std::string log;
    CLambdaCommand thirty([&] { log += 'a'; }), fifty([&] { log += 'b'; });
    serializer.AddTimer(30, &thirty);
    serializer.AddTimer(50, &fifty);
    std::string perTick;
    for (int tick = 1; tick <= 8; ++tick) {
        if (tick == 3)
            serializer.ResetCounters();
        log.clear();
        target.TickAll();
        perTick += log.empty() ? std::string("-") : log;
    }
    EXPECT_EQ("----a-ba", perTick);
}

// All three entries are due at every tick. In the first, 'a' removes itself, which must not make
// the loop skip 'b', and 'b' removes 'c' before its turn. The second tick runs 'b' alone, and its
// removal of the absent 'c' does nothing, which gives "abb".
TEST(TimerSerializer, EntriesMayBeRemovedWhileTheTickRuns) {
    CRecordingTimerProvider target;
    CTimerSerializer serializer(&target);
    std::string log;
    CLambdaCommand *first = nullptr;
    CLambdaCommand third([&] { log += 'c'; });
    CLambdaCommand second([&] {
        log += 'b';
        serializer.RemoveTimer(&third, false);
    });
    CLambdaCommand one([&] {
        log += 'a';
        serializer.RemoveTimer(first, false);
    });
    first = &one;
    serializer.AddTimer(10, &one);
    serializer.AddTimer(10, &second);
    serializer.AddTimer(10, &third);
    serializer.Execute();
    serializer.Execute();
    EXPECT_EQ("abb", log);
}

// Its owner may stop and delete the serializer from one of its timers: the tick then stops.
TEST(TimerSerializer, TimerMayDeleteTheSerializerWhileTheTickRuns) {
    CRecordingTimerProvider target;
    TFreedObjectCanary<CTimerSerializer> canary;
    CTimerSerializer &serializer = canary.Make(&target);
    std::string log;
    CLambdaCommand deleting([&] {
        log += 'd';
        // Disabling takes the tick out of the target, so the target keeps no pointer to the
        // serializer deleted on the next line.
        canary.Get().Enable(false);
        canary.Destroy();
    });
    CLambdaCommand later([&] { log += 'l'; });
    serializer.AddTimer(10, &deleting);
    serializer.AddTimer(10, &later);
    Wexel::Core::ICommand &tick = serializer;
    // Execute is still on the stack when its object is deleted, so after the command returns it
    // must leave without reading a member or going on to the next entry.
    tick.Execute();
    // The second timer was due in the same tick, but its entry went with the serializer.
    EXPECT_EQ("d", log);
    EXPECT_TRUE(target.timers.empty());
    EXPECT_TRUE(canary.IsUntouched());
}

// A clock that moves only when a test's timer says it took time.
CTimerSerializer::Clock::time_point g_now;
// Handed to the serializer as its clock, so the time a tick seems to take is set by the test and
// not by the speed of the machine.
CTimerSerializer::Clock::time_point Now() {
    return g_now;
}

// Timers that each take 60 ms: a tick stops once it has held its thread 100 ms, and the timers
// still due run first at the next tick, so that each runs in turn and none is left behind. Timers
// that take no time all run at each tick, in order; a timer removed while it waits does not run.
TEST(TimerSerializer, ATickThatHeldItsThreadLongLeavesTheTimersStillDueToTheNextTick) {
    // With 60 ms each, 'a' and 'b' bring the first tick to 120 ms, past the limit, and 'c' is left
    // over. The next tick starts with 'c', then runs 'a' and stops, leaving 'b' to lead the third.
    // With 0 ms the limit is never reached.
    const struct {
        const char *name;
        int took;
        const char *perTick;
    } cases[] = {
        {"slow timers", 60, "ab|ca|bc|ab|"},
        {"quick timers", 0, "abc|abc|abc|abc|"},
    };
    for (const auto &c : cases) {
        CRecordingTimerProvider target;
        CTimerSerializer serializer(&target, Now);
        std::string log;
        const auto timer = [&](char name) {
            // The name is captured by value because the parameter is gone once the maker returns.
            // The log and the case outlive the commands and can be captured by reference.
            return CLambdaCommand([&log, &c, name] {
                log += name;
                g_now += std::chrono::milliseconds(c.took);
            });
        };
        CLambdaCommand a = timer('a'), b = timer('b'), d = timer('c');
        serializer.AddTimer(10, &a);
        serializer.AddTimer(10, &b);
        serializer.AddTimer(10, &d);
        for (int tick = 0; tick < 4; ++tick) {
            target.TickAll();
            log += '|';
        }
        EXPECT_EQ(c.perTick, log) << c.name;
    }

    CRecordingTimerProvider target;
    CTimerSerializer serializer(&target, Now);
    std::string log;
    CLambdaCommand a([&] {
        log += 'a';
        // One run of 150 ms is over the limit by itself, so 'b' is still waiting when the first
        // tick ends.
        g_now += std::chrono::milliseconds(150);
    });
    CLambdaCommand b([&] { log += 'b'; });
    serializer.AddTimer(10, &a);
    serializer.AddTimer(10, &b);
    target.TickAll();
    // Removes 'b' between being due and being run. The second tick must drop it from those left
    // over and run 'a' alone.
    serializer.RemoveTimer(&b, false);
    target.TickAll();
    EXPECT_EQ("aa", log);
}

// A changed base period goes through a disable and an enable, each of which notifies, so a change
// adds 2 to the notifications. The remove count is 1 after the very first timer because the
// disable asks the target to remove a tick even when none was registered.
TEST(TimerSerializer, NewBasePeriodReregistersTheTickByDisablingAndEnabling) {
    CRecordingTimerProvider target;
    CTimerSerializer serializer(&target);
    int notified = 0;
    CLambdaCommand listener([&] { ++notified; });
    serializer.GetEnableChangedEvent().AddListener(&listener);
    CLambdaCommand fifty([] {}), thirty([] {});

    // Traced through the steps: 50 alone gives 50; adding 25, rounded to 30, gives 10; adding 40
    // keeps 10; a null command is ignored. Taking out the 30 leaves 50 and 40, still 10. The fifty
    // command has two entries, and each removal takes one, the older first, so 40 remains.
    // Removing the last entry takes the tick out without a disable, hence no notification.
    const struct {
        const char *step;
        std::function<void()> change;
        int period, notified, adds, removes;
    } steps[] = {
        {"first timer", [&] { serializer.AddTimer(50, &fifty); }, 50, 2, 1, 1},
        {"smaller divisor", [&] { serializer.AddTimer(25, &thirty); }, 10, 4, 2, 2},
        {"same divisor", [&] { serializer.AddTimer(40, &fifty); }, 10, 4, 2, 2},
        {"null command", [&] { serializer.AddTimer(10, nullptr); }, 10, 4, 2, 2},
        {"divisor kept", [&] { serializer.RemoveTimer(&thirty, false); }, 10, 4, 2, 2},
        {"back to one timer", [&] { serializer.RemoveTimer(&fifty, false); }, 40, 6, 3, 3},
        {"last timer gone", [&] { serializer.RemoveTimer(&fifty, false); }, -1, 6, 3, 4},
    };
    for (const auto &step : steps) {
        // The counters run on from step to step, so the expected values are totals and the order
        // of the table matters.
        step.change();
        EXPECT_EQ(step.period, target.PeriodOf(&serializer)) << step.step;
        EXPECT_EQ(step.notified, notified) << step.step;
        EXPECT_EQ(step.adds, target.adds) << step.step;
        EXPECT_EQ(step.removes, target.removes) << step.step;
    }
}

TEST(TimerSerializer, DisablingRemovesTheTickAndNotifies) {
    CRecordingTimerProvider target;
    CTimerSerializer serializer(&target);
    int notified = 0;
    CLambdaCommand listener([&] { ++notified; });
    serializer.GetEnableChangedEvent().AddListener(&listener);
    CLambdaCommand command([] {});

    // The serializer starts out enabled, so this is a real change and gives the first
    // notification.
    serializer.Enable(false);
    // The entry is kept while disabled but no tick is registered; enabling later registers it at
    // 20.
    serializer.AddTimer(20, &command);
    EXPECT_EQ(-1, target.PeriodOf(&serializer));
    serializer.Enable(true);
    EXPECT_EQ(20, target.PeriodOf(&serializer));
    serializer.Enable(true);
    EXPECT_TRUE(serializer.IsEnabled());
    // Counts the disable and the first enable. Neither adding a timer while disabled nor enabling
    // twice notifies.
    EXPECT_EQ(2, notified);
    serializer.Enable(false);
    EXPECT_EQ(-1, target.PeriodOf(&serializer));
    EXPECT_EQ(3, notified);
}

} // namespace

} // namespace TimerSerializerTest
