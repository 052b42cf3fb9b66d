// ACTION_TRIGGER and TIMER: triggers over one or several events with and without a condition,
// paused with the model, run later on the model's invoker, holding the user interface's capture
// until their action ran; timers registered on the model's timer provider and ticking there.
#include "Wexel/DataModel/Formula/ParametrizedFormulaBuilder.h"
#include "Wexel/DataModel/Objects/ParametrizedCaptureObject.h"
#include "Wexel/SkinEngine/Model/ActionTrigger.h"

#include "SkinEngine/Support/ActionTestSupport.h"
#include "SkinEngine/Support/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TriggersAndTimersTest {

using ActionTest::CQueueingInvoker;
using ActionTest::CRecordingScriptEngineFactory;
using SkinTest::CModelDocument;
using CRecordingTimerProvider = ActionTest::CManualTimers;

namespace {

// Three parameters whose changes are the events, a gate for conditions and a script action that
// the triggers run.
const std::string kObjects = "<PARAM id='a' max='100'/><PARAM id='b' max='100'/><PARAM id='c' max='100'/>"
                             "<PARAM id='gate' max='1'/><ACTION type='Script' id='act' script='hit'/>"
                             "<EXPOSED_OBJECTS object_ids='a;b;c;gate'/>";

// A model document that starts with the objects of kObjects and records the script runs its
// triggers cause. Tests load a trigger, fire parameter changes and compare Runs(). The timers and
// the invoker are passed as plain pointers, so a test declares them before this object.
class CTriggerDocument {
public:
    explicit CTriggerDocument(Wexel::System::ITimerProvider *timers = nullptr,
                              Wexel::System::IThreadInvoker *invoker = nullptr)
        : m_document(timers, invoker) {
        // This has to happen before Load, since script actions are created there and need an
        // engine; a document without a factory reports an error for them instead.
        m_document.Factory().SetScriptEngineFactory(&m_engines);
    }

    // Prepends the shared objects, so a test's content may refer to a, b, c, gate and act. The
    // true asks for the pre-parse pass, which changes the error an invalid condition formula
    // gives.
    bool Load(const std::string &content) { return m_document.Load(kObjects + content, true); }
    // Fires the parameter's value-changed event.
    void Fire(const std::string &param) {
        auto &value = m_document.Param(param.c_str());
        // Adds one rather than setting a fixed value, so that firing the same parameter again is a
        // real change: a goes from 0 to 1, then to 2. The maximum of 100 leaves ample room for the
        // few firings of a test.
        value.SetValue(value.GetValue() + 1);
    }
    std::size_t Runs() const { return m_engines.record.runs.size(); }
    CModelDocument &Document() { return m_document; }
    ActionTest::CScriptRecord &Scripts() { return m_engines.record; }

private:
    // Declared ahead of the document, and so destroyed after it, because the document's factory
    // keeps a pointer to it.
    CRecordingScriptEngineFactory m_engines;
    CModelDocument m_document;
};

// A condition that counts its teardowns.
using Wexel::DataModel::Objects::CParametrizedCaptureParam;

// The formula is the constant 1, so the condition holds whenever it is asked. The counter is kept
// by reference and written in the destructor, so it must outlive the last owner of the condition.
class CCountedCondition : public CParametrizedCaptureParam {
public:
    explicit CCountedCondition(int &deleted)
        : CParametrizedCaptureParam(
              TParametrizedFunctionFormulaBuilder<Wexel::Math::IConstant>::CreateFromFormula("1")),
          m_deleted(deleted) {}
    ~CCountedCondition() override { ++m_deleted; }

private:
    int &m_deleted;
};

} // namespace

TEST(ActionTrigger, RunsItsActionForItsEventsWhileItsConditionHolds) {
    struct CCase {
        const char *trigger;
        double gate;
        std::vector<std::string> fired;
        std::size_t runs;
    };
    // A filled event_ids wins over event_id: in the second case c is ignored and only a and b
    // count, giving 2. An empty event_ids falls back to event_id, so the third case runs for c
    // alone. With gate at 1, the formula gate * 2 - 1 gives 1 and the trigger runs. The last case
    // names a script directly in place of an action.
    const CCase cases[] = {
        {"<ACTION_TRIGGER event_id='a.value_changed' action_id='act'/>", 0, {"a", "b", "a"}, 2},
        {"<ACTION_TRIGGER event_ids='a.value_changed;b.value_changed' event_id='c.value_changed' action_id='act'/>",
         0,
         {"a", "b", "c"},
         2},
        {"<ACTION_TRIGGER event_ids='' event_id='c.value_changed' action_id='act'/>", 0, {"a", "c"}, 1},
        {"<ACTION_TRIGGER event_id='a.value_changed' action_id='act' condition_formula='gate'/>", 0, {"a", "a"}, 0},
        {"<ACTION_TRIGGER event_id='a.value_changed' action_id='act' condition_formula='gate'/>", 1, {"a", "a"}, 2},
        {"<ACTION_TRIGGER event_id='a.value_changed' action_id='act' condition_formula='gate * 2 - 1'/>", 1, {"a"}, 1},
        {"<ACTION_TRIGGER event_ids='a.value_changed;b.value_changed;c.value_changed' action_id='act' "
         "condition_formula='gate'/>",
         1,
         {"a", "b", "c"},
         3},
        {"<ACTION_TRIGGER event_ids='a.value_changed;b.value_changed;c.value_changed' action_id='act' "
         "condition_formula='gate'/>",
         0,
         {"a", "b", "c"},
         0},
        {"<ACTION_TRIGGER event_id='a.value_changed' script='hit'/>", 0, {"a"}, 1},
    };
    for (const CCase &c : cases) {
        SCOPED_TRACE(c.trigger);
        CTriggerDocument document;
        ASSERT_TRUE(document.Load(c.trigger));
        // The gate is set after loading and before the first firing; none of the triggers listens
        // to it, so this step adds no run.
        document.Document().Param("gate").SetValue(c.gate);
        for (const std::string &param : c.fired)
            document.Fire(param);
        EXPECT_EQ(document.Runs(), c.runs);
        EXPECT_TRUE(document.Document().Log().Errors().empty());
    }
}

TEST(ActionTrigger, AConditionFollowsItsVariablesAfterTheBuild) {
    CTriggerDocument document;
    ASSERT_TRUE(document.Load("<ACTION_TRIGGER event_ids='a.value_changed;b.value_changed' action_id='act' "
                              "condition_formula='gate'/>"));
    document.Fire("a");
    document.Document().Param("gate").SetValue(1);
    document.Fire("b");
    document.Document().Param("gate").SetValue(0);
    document.Fire("a");
    // Only the middle firing counts: gate is 0 for the first, 1 for the second and 0 again for the
    // third. A condition value fixed at load time would give 0 runs.
    EXPECT_EQ(document.Runs(), 1u);
}

TEST(ActionTrigger, ReportsWhatIsMissingAndKeepsItsTriggersWithAnInvalidCondition) {
    struct CCase {
        const char *trigger;
        bool loaded;
        std::vector<std::string> errors;
    };
    // The order of the messages is part of the expectation. In the last case both names are
    // unknown, and the action is reported before the event. The message for a bad formula is the
    // one from the pre-parse pass.
    const CCase cases[] = {
        {"<ACTION_TRIGGER event_id='a.value_changed'/>",
         false,
         {"Cannot create action trigger: empty 'action_id' and 'script' attributes.",
          "Fatal error: model parsing failed"}},
        {"<ACTION_TRIGGER event_ids='' action_id='act'/>",
         false,
         {"Cannot create action trigger: 'event_id' field is empty.", "Fatal error: model parsing failed"}},
        {"<ACTION_TRIGGER event_id='a.value_changed' action_id='act' condition_formula='gate +'/>",
         false,
         {"ACTION_TRIGGER: cannot create object (invalid formula)", "Fatal error: model parsing failed"}},
        {"<ACTION_TRIGGER event_id='nothing' action_id='missing'/>",
         false,
         {"missing: Unknown identifier (object does not exist).",
          "nothing: Unknown identifier (object does not exist).", "Fatal error: model parsing failed"}},
    };
    for (const CCase &c : cases) {
        SCOPED_TRACE(c.trigger);
        CTriggerDocument document;
        EXPECT_EQ(document.Load(c.trigger), c.loaded);
        EXPECT_EQ(document.Document().Log().Errors(), c.errors);
    }

    // Without a pre-parse pass the invalid condition is the element's own error, and its trigger
    // still runs the action, unconditionally.
    CTriggerDocument document;
    // Goes round CTriggerDocument::Load, which asks for the pre-parse pass, so kObjects has to be
    // prepended here by hand. Although this returns false, the objects built so far stay in the
    // document, and the firing below relies on that.
    EXPECT_FALSE(document.Document().Load(
        kObjects + "<ACTION_TRIGGER event_id='a.value_changed' action_id='act' condition_formula='gate +'/>"));
    EXPECT_EQ(document.Document().Log().Errors(),
              (std::vector<std::string>{"Cannot create action trigger, invalid condition formula.",
                                        "Fatal error: model parsing failed"}));
    document.Fire("a");
    EXPECT_EQ(document.Runs(), 1u);
}

TEST(ActionTrigger, AScriptWithoutEngineIsReportedAndTheElementStillSucceeds) {
    // A bare model document is used on purpose: unlike CTriggerDocument it sets no script engine
    // factory.
    CModelDocument document;
    EXPECT_TRUE(document.Load("<PARAM id='a'/><ACTION_TRIGGER event_id='a.value_changed' script='hit'/>", true));
    EXPECT_EQ(document.Log().Errors(),
              std::vector<std::string>{"no script engine available, cannot use script actions."});
    // The event still fires with no script behind it; the test only needs this call to return.
    document.Param("a").SetValue(1);
}

TEST(ActionTrigger, TriggersSharingAConditionDeleteItOnceAfterTheLast) {
    // Declared first, since the condition's destructor writes to it.
    int deleted = 0;
    auto condition = std::make_shared<CCountedCondition>(deleted);
    std::vector<std::unique_ptr<Wexel::AppEngine::CActionTrigger>> triggers;
    for (int i = 0; i < 3; ++i) {
        triggers.push_back(std::make_unique<Wexel::AppEngine::CActionTrigger>(nullptr, nullptr));
        triggers.back()->SetCondition(condition);
    }
    // Drops the test's own reference, leaving the three triggers as the only owners.
    condition.reset();
    // One trigger is disconnected before it goes and the next is simply destroyed, so both ways
    // are covered. Erasing index 1 and then index 0 leaves the former third trigger, which still
    // keeps the condition alive.
    triggers[1]->Disconnect();
    triggers.erase(triggers.begin() + 1);
    triggers.erase(triggers.begin());
    EXPECT_EQ(deleted, 0);
    triggers.clear();
    EXPECT_EQ(deleted, 1);
}

TEST(ActionTrigger, APausedModelRemembersEventsOnceAndRunsWhenEnabledAgain) {
    CTriggerDocument document;
    ASSERT_TRUE(document.Load("<ACTION_TRIGGER event_ids='a.value_changed;b.value_changed' action_id='act'/>"));
    document.Document().Model().Enable(false);
    for (int i = 0; i < 3; ++i)
        document.Fire("a");
    document.Fire("b");
    EXPECT_EQ(document.Runs(), 0u);
    document.Document().Model().Enable(true);
    // While paused, a fired three times and b once. Each event is remembered once, so enabling the
    // model gives 1 + 1 = 2 runs, not 4. The next firing runs at once and makes 3, which shows
    // that nothing remembered is replayed.
    EXPECT_EQ(document.Runs(), 2u);
    document.Fire("a");
    EXPECT_EQ(document.Runs(), 3u);
}

TEST(ActionTrigger, AnAsyncTriggerRunsOnTheModelsInvokerWhenThereIsOne) {
    for (bool withInvoker : {true, false}) {
        SCOPED_TRACE(withInvoker);
        // Must outlive the document, which may have posted to it; hence it comes first.
        CQueueingInvoker invoker;
        CTriggerDocument document(nullptr, withInvoker ? &invoker : nullptr);
        ASSERT_TRUE(document.Load("<ACTION_TRIGGER event_id='a.value_changed' action_id='act' async='true'/>"));
        document.Fire("a");
        // With an invoker the run is only queued, so nothing has happened yet. Without one, async
        // has no effect and the action has already run inside Fire; RunQueued then finds an empty
        // queue and the count stays at 1.
        EXPECT_EQ(document.Runs(), withInvoker ? 0u : 1u);
        invoker.RunQueued();
        EXPECT_EQ(document.Runs(), 1u);
    }
}

TEST(ActionTrigger, ARunPostedBeforeTheModelWentDoesNothing) {
    CQueueingInvoker invoker;
    {
        CTriggerDocument document(nullptr, &invoker);
        ASSERT_TRUE(document.Load("<ACTION_TRIGGER event_id='a.value_changed' action_id='act' async='true'/>"));
        document.Fire("a");
    }
    // The document and its script engines are gone, but the posted call is still in the queue.
    // This makes sure that RunQueued has something to run, as the test would otherwise prove
    // nothing.
    ASSERT_EQ(invoker.queue.size(), 1u);
    invoker.RunQueued();
}

TEST(ActionTrigger, HoldsTheCapturedUserInterfaceUntilItsActionRan) {
    for (double gate : {1.0, 0.0}) {
        SCOPED_TRACE(gate);
        CQueueingInvoker invoker;
        ActionTest::CCountedCapture ui;
        CTriggerDocument document(nullptr, &invoker);
        // Set before Load, so that the capture is known when the trigger is created.
        document.Document().Factory().SetUICapture(&ui);
        ASSERT_TRUE(document.Load(
            "<ACTION_TRIGGER event_id='a.value_changed' action_id='act' async='true' condition_formula='gate'/>"));
        document.Document().Param("gate").SetValue(gate);
        document.Fire("a");
        // Nothing is captured yet, so the first firing is queued without taking a hold.
        EXPECT_EQ(ui.holds, 0);
        ui.Capture();
        document.Fire("a");
        document.Fire("a");
        // One hold is the capture itself and two come from the firings after it. The count is the
        // same with gate at 0, so the hold is taken whether or not the condition will let the
        // action run.
        EXPECT_EQ(ui.holds, 3);
        invoker.RunQueued();
        // Both trigger holds are given back and the capture's own remains. With gate at 0 no
        // action runs, yet the holds must still be released, or the user interface would stay
        // captured.
        EXPECT_EQ(ui.holds, 1);
        EXPECT_EQ(document.Runs(), gate != 0 ? 3u : 0u);
    }
}

TEST(Timer, IsRegisteredOnTheModelsProviderAtItsPeriodWhileEnabled) {
    struct CCase {
        const char *timer;
        int period;
    };
    // A period of -1 stands for a timer that must not be registered. Without refresh_time_ms a
    // timer is registered with a period of 0, and enabled counts as true when it is left out.
    const CCase cases[] = {
        {"<TIMER id='t'/>", 0},
        {"<TIMER id='t' refresh_time_ms='40'/>", 40},
        {"<TIMER id='t' refresh_time_ms='40' enabled='true'/>", 40},
        {"<TIMER id='t' refresh_time_ms='40' enabled='false'/>", -1},
    };
    for (const CCase &c : cases) {
        SCOPED_TRACE(c.timer);
        CRecordingTimerProvider timers;
        {
            CModelDocument document(&timers);
            ASSERT_TRUE(document.Load(c.timer, true));
            ASSERT_EQ(timers.timers.size(), c.period < 0 ? 0u : 1u);
            if (c.period >= 0) {
                EXPECT_EQ(timers.timers[0].milliseconds, c.period);
            }
            // The event exists for the disabled timer as well, so a trigger can refer to it before
            // the timer is switched on.
            EXPECT_TRUE(document.Has("t.elapsed"));
        }
        // The inner scope has destroyed the document, which must take its registration with it;
        // the provider lives on and would otherwise tick a dead timer.
        EXPECT_TRUE(timers.timers.empty());
    }
}

TEST(Timer, TicksRunTheTriggersOfItsElapsedEvent) {
    CRecordingTimerProvider timers;
    CTriggerDocument document(&timers);
    ASSERT_TRUE(document.Load("<TIMER id='t' refresh_time_ms='20'/><TIMER id='unreferenced' refresh_time_ms='30'/>"
                              "<ACTION_TRIGGER event_id='t.elapsed' action_id='act'/>"));
    // Both timers are registered, including the one whose event no trigger uses. TickAll reaches
    // both, but only t has a trigger, so two rounds give two runs.
    ASSERT_EQ(timers.timers.size(), 2u);
    timers.TickAll();
    timers.TickAll();
    EXPECT_EQ(document.Runs(), 2u);
}

TEST(Timer, ItsPublishedSwitchAndPeriodReRegisterIt) {
    CRecordingTimerProvider timers;
    CModelDocument document(&timers);
    ASSERT_TRUE(document.Load("<TIMER id='t' refresh_time_ms='20'/>"
                              "<EXPOSED_OBJECTS object_ids='t.enabled;t.refresh_time_ms'/>",
                              true));
    ASSERT_EQ(timers.timers.size(), 1u);
    document.Param("t.refresh_time_ms").SetValue(100);
    // Still one entry: the new period replaces the old registration instead of adding a second.
    ASSERT_EQ(timers.timers.size(), 1u);
    EXPECT_EQ(timers.timers[0].milliseconds, 100);
    document.Param("t.enabled").SetValue(0);
    EXPECT_TRUE(timers.timers.empty());
    // A change of period while disabled must not bring the timer back. The 60 is only kept, and
    // takes effect when the switch goes to 1 below.
    document.Param("t.refresh_time_ms").SetValue(60);
    EXPECT_TRUE(timers.timers.empty());
    document.Param("t.enabled").SetValue(1);
    ASSERT_EQ(timers.timers.size(), 1u);
    EXPECT_EQ(timers.timers[0].milliseconds, 60);
}

TEST(Timer, WithoutAProviderItIsASwitchThatNeverTicks) {
    CModelDocument document;
    ASSERT_TRUE(document.Load("<TIMER id='t' refresh_time_ms='20'/><EXPOSED_OBJECTS object_ids='t.enabled'/>", true));
    // With no provider to register on, switching off and on again only has to leave the document
    // intact.
    document.Param("t.enabled").SetValue(0);
    document.Param("t.enabled").SetValue(1);
    EXPECT_TRUE(document.Has("t.elapsed"));
}

} // namespace TriggersAndTimersTest
