// Actions: what runs, the running state counted through nested runs, enable and disconnection.
#include "Wexel/DataModel/Objects/Action.h"

#include "Support/EventCounter.h"
#include "Support/LambdaCommand.h"

#include <gtest/gtest.h>

namespace ActionTest {

using Wexel::DataModel::Objects::CAction;
using Wexel::DataModel::Objects::CActionInfo;
using WexelTest::CEventCounter;
using WexelTest::CLambdaCommand;

TEST(Action, ARunIsAnnouncedAtItsStartAndAtTheEndOfTheOutermostRun) {
    int runs = 0;
    bool runningInside = false;
    // The command is built before the action exists, so it reaches the action through this
    // pointer, which must be set before the first Execute.
    CAction *self = nullptr;
    CAction action(new CLambdaCommand([&] {
                       // Runs 1 and 2 start another run and run 3 stops, so the value kept at the
                       // end was written at nesting depth three.
                       runningInside = self->IsRunning();
                       if (++runs < 3)
                           self->Execute();
                   }),
                   true);
    self = &action;
    CEventCounter running(action.GetRunningChangedEvent());
    action.Execute();
    EXPECT_EQ(3, runs);
    EXPECT_TRUE(runningInside);
    EXPECT_FALSE(action.IsRunning());
    // One event when the outermost run starts and one when it ends; the two nested runs add none.
    EXPECT_EQ(2, running.Take());
}

TEST(Action, ADisabledOrEmptyActionDoesNothing) {
    int runs = 0;
    CAction disabled(new CLambdaCommand([&] { ++runs; }), true);
    CEventCounter enableChanged(disabled.GetEnableChangedEvent());
    // The action was enabled from the start, so this changes nothing and raises no event.
    disabled.Enable(true);
    EXPECT_EQ(0, enableChanged.Take());
    disabled.Enable(false);
    EXPECT_EQ(1, enableChanged.Take());
    CAction empty;
    CAction disconnected(new CLambdaCommand([&] { ++runs; }), true);
    disconnected.Disconnect();
    // Three ways to have nothing to run: disabled, built without a command, and disconnected. None
    // may announce a run either.
    for (CAction *action : {&disabled, &empty, &disconnected}) {
        CEventCounter running(action->GetRunningChangedEvent());
        action->Execute();
        EXPECT_EQ(0, running.Take());
    }
    EXPECT_EQ(0, runs);
}

// The command runs once through the action and once directly. Passing false means that neither
// Disconnect nor the end of the action may delete this stack object.
TEST(Action, ABorrowedCommandOutlivesTheAction) {
    int runs = 0;
    CLambdaCommand command([&] { ++runs; });
    {
        CAction action(&command, false);
        action.Execute();
        action.Disconnect();
    }
    command.Execute();
    EXPECT_EQ(2, runs);
}

TEST(Action, InformationTextsMayBeNull) {
    CActionInfo info(nullptr, nullptr);
    EXPECT_STREQ("", info.GetName());
    EXPECT_STREQ("", info.GetComment());
    EXPECT_EQ(nullptr, info.GetGraphics());
    // A null graphic given as owned is accepted and reads back as null.
    info.SetGraphics(nullptr, true);
    EXPECT_EQ(nullptr, info.GetGraphics());
}

} // namespace ActionTest
