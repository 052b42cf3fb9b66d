/*
 * Checks how a control presents the action it is connected to: its events are written to a log in
 * order and compared with the expected sequence. Connecting to another action announces the new
 * action first, then its enabled state if that differs, then its description, and stops listening
 * to the old action. Later changes of the connected action reach the control's listeners as they
 * happen, while capturing the control leaves the action alone.
 */
#include "Wexel/DataModel/Controls/ActionControl.h"

#include "Support/LambdaCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ActionControlTest {

using namespace Wexel::DataModel::Controls;
using namespace Wexel::DataModel::Objects;
using WexelTest::CLambdaCommand;

// Writes down, in order, which of the control's events fired.
class CActionEventsLog {
public:
    explicit CActionEventsLog(CActionControl &control)
        : m_control(control), m_action([this] { m_log.push_back("action"); }),
          m_enabled([this] { m_log.push_back("enabled"); }), m_info([this] { m_log.push_back("info"); }) {
        control.GetActionChangedEvent().AddListener(m_action);
        control.GetEnableChangedEvent().AddListener(m_enabled);
        control.GetActionInfoChangedEvent().AddListener(m_info);
    }
    CActionEventsLog(const CActionEventsLog &) = delete;
    CActionEventsLog &operator=(const CActionEventsLog &) = delete;
    // Takes the listeners off while the control still exists, so the log has to be destroyed
    // first. The tests ensure this by declaring it after the control.
    ~CActionEventsLog() {
        m_control.GetActionChangedEvent().RemoveListener(m_action);
        m_control.GetEnableChangedEvent().RemoveListener(m_enabled);
        m_control.GetActionInfoChangedEvent().RemoveListener(m_info);
    }
    // Moving out of the vector leaves it empty, so each call returns only the events since the one
    // before.
    std::vector<std::string> Take() { return std::move(m_log); }

private:
    CActionControl &m_control;
    CLambdaCommand m_action, m_enabled, m_info;
    std::vector<std::string> m_log;
};

using Log = std::vector<std::string>;

TEST(ActionControl, ConnectTellsTheNewActionThenItsStateThenItsDescription) {
    // The "enabled" entry is expected only where the two states differ; from true to true, the log
    // goes straight from the action to its description.
    struct {
        bool fromEnabled, toEnabled;
        Log log;
    } const cases[] = {{true, false, {"action", "enabled", "info"}},
                       {true, true, {"action", "info"}},
                       {false, true, {"action", "enabled", "info"}},
                       {false, false, {"action", "info"}}};
    for (const auto &test : cases) {
        CAction from, to;
        from.Enable(test.fromEnabled);
        to.Enable(test.toEnabled);
        CActionControl control(from);
        CActionEventsLog log(control);
        control.Connect(to);
        EXPECT_EQ(test.log, log.Take()) << test.fromEnabled << " to " << test.toEnabled;
        EXPECT_EQ(test.toEnabled, control.IsEnabled());
        EXPECT_EQ(&to, &control.GetAction());
        // Changes both the state and the name of the old action, which would add "enabled" and
        // "info" if the control still listened to it.
        from.Enable(!from.IsEnabled());
        from.GetInfoRecord().SetName("old");
        EXPECT_TRUE(log.Take().empty()) << "the old action is no longer heard";
    }
}

TEST(ActionControl, FollowsTheActionsStateAndDescriptionAndCapturesOnlyItself) {
    int runs = 0;
    CLambdaCommand run([&] { ++runs; });
    CAction action(&run);
    CActionControl control(action);
    CActionEventsLog log(control);
    action.Enable(false);
    action.GetInfoRecord().SetName("Save");
    EXPECT_EQ((Log{"enabled", "info"}), log.Take());
    EXPECT_FALSE(control.IsEnabled());
    control.Capture();
    EXPECT_TRUE(control.IsCaptured());
    // The action would count a run through its command, so the flag and the counter together show
    // that the capture stayed with the control.
    EXPECT_FALSE(action.IsRunning());
    EXPECT_EQ(0, runs) << "capture neither runs nor captures the action";
    control.Release();
    EXPECT_FALSE(control.IsCaptured());
}

} // namespace ActionControlTest
