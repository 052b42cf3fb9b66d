// The dialogs a skin opens that no click or key of the user asked for, through its triggers'
// actions: a few between two gestures, each further one refused and told once in the skin's log;
// counted also when the trigger runs inside a dialog that is open (a box a click opened), where the
// dialog is one of its own; a trigger that runs inside a script's run, which holds the limit
// already, leaves the telling to the run.
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/Core/System/Sync/ModalWait.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/SkinEngine/Model/ActionTrigger.h"
#include "Wexel/SkinEngine/Model/UnaskedDialogs.h"

#include "Support/GestureMark.h"
#include "Support/LambdaCommand.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace UnaskedDialogsTest {

using Wexel::AppEngine::CUnaskedDialogs;
using WexelTest::CGestureMark;

// A trigger on an event whose action opens a dialog: "+" when it is shown, "-" when refused.
class CDialogTrigger {
public:
    explicit CDialogTrigger(std::shared_ptr<CUnaskedDialogs> dialogs) {
        m_trigger.SetUnaskedDialogs(std::move(dialogs));
        m_trigger.SetAction(&m_action);
        m_trigger.SetEventProvider(&m_event);
    }
    // Fires the event the times given, each as nobody's work (a timer's tick).
    std::string Tick(int times) {
        const CGestureMark nobodys(false);
        m_shown.clear();
        for (int i = 0; i < times; ++i)
            m_event.Notify();
        return m_shown;
    }

private:
    std::string m_shown;
    WexelTest::CLambdaCommand m_open{[this] {
        const Wexel::System::CModalWaitScope dialog;
        m_shown += dialog.IsAllowed() ? "+" : "-";
    }};
    Wexel::DataModel::Objects::CAction m_action{&m_open, false};
    Wexel::Core::CEventProvider m_event;
    Wexel::AppEngine::CActionTrigger m_trigger{nullptr, nullptr};
};

class UnaskedDialogs : public ::testing::Test {
protected:
    UnaskedDialogs() { m_dialogs->SetReportLog(&m_log); }
    int Told() const {
        int told = 0;
        for (int i = 0; i < m_log.GetEntryCount(); ++i)
            told += m_log.GetEntry(i).text == CUnaskedDialogs::RefusalText().c_str();
        return told;
    }

    Wexel::CoreUtilities::CMemMessageLog m_log;
    std::shared_ptr<CUnaskedDialogs> m_dialogs = std::make_shared<CUnaskedDialogs>();
};

// Ticks that each open a dialog: three are shown, the next are refused, each told once as a
// warning, until the user's next gesture. (A trigger's action showed every one.)
TEST_F(UnaskedDialogs, ATriggersDialogsStopAtAFewUntilTheNextGesture) {
    static_assert(CUnaskedDialogs::kDialogs == 3);
    CDialogTrigger trigger(m_dialogs);
    EXPECT_EQ("++", trigger.Tick(2));
    EXPECT_EQ("+--", trigger.Tick(3));
    EXPECT_EQ(2, Told());
    EXPECT_EQ(2, m_log.GetMessagesCount(Wexel::Core::IMessageLog::kWarning));
    { const CGestureMark click(true); }
    EXPECT_EQ("+++-", trigger.Tick(4)) << "after a gesture, a few again";
    EXPECT_EQ(3, Told());
    // A trigger of a model read alone is not limited.
    CDialogTrigger alone(nullptr);
    EXPECT_EQ("+++++", alone.Tick(5));
    EXPECT_EQ(3, Told());
}

// A click opens a box and the user reads it while a timer's trigger opens dialogs in the box's
// loop: they are dialogs of their own, counted, and the fourth is refused. (Nested in the open
// box, they were part of it: never counted, box upon box while the user read the first.)
TEST_F(UnaskedDialogs, ATriggersDialogsInsideAnOpenDialogAreCounted) {
    CDialogTrigger trigger(m_dialogs);
    const CGestureMark click(true);
    const Wexel::System::CModalWaitScope clicked;
    ASSERT_TRUE(clicked.IsAllowed());
    EXPECT_EQ("+++-", trigger.Tick(4));
    EXPECT_EQ(1, Told());
}

// A trigger that runs inside a script's run, which made the skin's limit the thread's: its refused
// dialog is counted there, and the run tells it (outside the script's memory budget), not the
// trigger.
TEST_F(UnaskedDialogs, ATriggerInsideAScriptsRunLeavesTheTellingToTheRun) {
    CDialogTrigger trigger(m_dialogs);
    EXPECT_EQ("+++", trigger.Tick(3));
    {
        const Wexel::System::CUnaskedWaitLimit::CScope run(m_dialogs->GetLimit());
        EXPECT_EQ("-", trigger.Tick(1));
        EXPECT_EQ(0, Told());
    }
    EXPECT_EQ(1, m_dialogs->GetLimit().TakeRefused());
}

} // namespace UnaskedDialogsTest
