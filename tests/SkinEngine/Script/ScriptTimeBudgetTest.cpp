// The scripts' time budget on a clock of the test's own: the deadline of a run, read at every
// question, and the share of each second that the scripts take together.
#include "Wexel/SkinEngine/Script/ScriptTimeBudget.h"

#include <gtest/gtest.h>

namespace ScriptTimeBudgetTest {

using Wexel::AngelScriptEngine::CScriptTimeBudget;
using Clock = CScriptTimeBudget::Clock;
using std::chrono::milliseconds;

Clock::time_point g_now;

Clock::time_point Now() {
    return g_now;
}

class ScriptTimeBudget : public ::testing::Test {
protected:
    ScriptTimeBudget() { g_now = Clock::time_point() + std::chrono::hours(1); }

    // A run of the given length.
    void RunFor(CScriptTimeBudget &budget, int length) {
        CScriptTimeBudget::CRun run(budget);
        g_now += milliseconds(length);
    }
};

// Between two questions a script may do as much work as it likes (a loop whose work doubles at
// every turn): each question reads the clock.
TEST_F(ScriptTimeBudget, EveryQuestionReadsTheClock) {
    CScriptTimeBudget budget(Now);
    CScriptTimeBudget::CRun run(budget);
    for (int i = 0; i < 40; ++i) {
        g_now += milliseconds(24);
        EXPECT_FALSE(budget.IsExceeded()) << i;
    }
    g_now += milliseconds(41);
    EXPECT_TRUE(budget.IsExceeded());
    EXPECT_TRUE(budget.TakeReport());
    EXPECT_FALSE(budget.TakeReport());
}

TEST_F(ScriptTimeBudget, NestedRunsShareTheOutermostRunsClock) {
    CScriptTimeBudget budget(Now);
    {
        CScriptTimeBudget::CRun outer(budget);
        g_now += milliseconds(900);
        CScriptTimeBudget::CRun inner(budget);
        g_now += milliseconds(200);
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
        CScriptTimeBudget budget(Now);
        int step = 0;
        for (const CStep &s : c.steps) {
            if (s.run)
                RunFor(budget, s.run);
            g_now += milliseconds(s.wait);
            EXPECT_EQ(s.mayStart, budget.MayStart()) << c.name << ", step " << step;
            ++step;
        }
    }
}

} // namespace ScriptTimeBudgetTest
