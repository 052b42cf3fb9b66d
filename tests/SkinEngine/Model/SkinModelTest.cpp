// The skin model's frame: placeholders, enable state and the pause and proxy lists, owned and
// disconnected objects, persistence (full and differential) and its events, the script engine.
#include "SkinEngine/Model/SkinModelFixtures.h"

#include "Wexel/Core/Serialization/DataObjects/IncrementalMemDataObject.h"
#include "Wexel/DataModel/AppEngine/ModelState.h"
#include "Wexel/DataModel/DisconnectAndPause.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/DataModel/Objects/CaptureCurve.h"
#include "Wexel/DataModel/Objects/CaptureSurface.h"
#include "Wexel/SkinEngine/Model/AppScriptEngine.h"

#include <gtest/gtest.h>

namespace SkinModelTest {

using namespace SkinModelFixtures;

// A link that records what the model asks of it.
class CLink : public DataModel::IDisconnectAndPause {
public:
    // The list belongs to the caller and must outlive the link. Sharing one list with other
    // recorders shows the order of calls across different objects.
    explicit CLink(std::vector<std::string> &events) : m_events(events) {}
    void Pause(bool pause) override { m_events.push_back(pause ? "pause" : "resume"); }
    void Disconnect() override { m_events.push_back("disconnect"); }

private:
    std::vector<std::string> &m_events;
};

// Each placeholder is reached through its own getter. The iterator over the identifiers must be
// done straight after its reset, so a new model's dictionary is empty and a lookup cannot return a
// placeholder by accident.
TEST(SkinModel, PlaceholdersAreNamedAfterWhatIsMissingAndNotInTheDictionary) {
    SModel m;
    CSkinModel &model = m.model;
    EXPECT_STREQ("?", model.GetParamNotFound().GetInfo().GetName());
    EXPECT_STREQ("Parameter not found", model.GetParamNotFound().GetInfo().GetComment());
    EXPECT_STREQ("?", model.GetParamNotFound().GetInfo().GetUnit());
    EXPECT_EQ(ParamType::Real, model.GetParamNotFound().GetInfo().GetType());
    EXPECT_EQ(0, model.GetParamNotFound().GetInfo().GetMax());
    EXPECT_EQ(0, model.GetParamNotFound().GetValue());
    EXPECT_STREQ("Curve not found", model.GetCurveNotFound().GetInfo().GetComment());
    EXPECT_STREQ("?", model.GetCurveNotFound().GetInfo().GetYAxis().GetUnit());
    EXPECT_STREQ("Surface not found", model.GetSurfaceNotFound().GetInfo().GetComment());
    EXPECT_STREQ("?", model.GetSurfaceNotFound().GetInfo().GetZAxis().GetName());
    EXPECT_STREQ("String not found", model.GetStringNotFound().GetInfo().GetComment());
    EXPECT_STREQ("?", model.GetStringNotFound().GetValue());
    EXPECT_STREQ("?", model.GetActionNotFound().GetInfo().GetName());
    EXPECT_STREQ("Action not found", model.GetActionNotFound().GetInfo().GetComment());
    std::unique_ptr<Containers::IConstValueIterator<const char *>> ids(
        model.GetObjectsDictionary().CreateIdsIterator());
    ids->Reset();
    EXPECT_TRUE(ids->IsDone());
}

TEST(SkinModel, EnablingUpdatesProxiesThenResumesLinksAndDisablingNotifiesFirst) {
    SModel m;
    std::vector<std::string> events;
    CLink link(events);
    EXPECT_FALSE(m.model.IsEnabled());
    // The link lives on the stack, so false leaves its ownership with the test. The model is still
    // disabled here, and a link added to a disabled model is paused at once.
    m.model.AddDisconnectAndPause(link, false);
    EXPECT_EQ(std::vector<std::string>{"pause"}, events);
    ASSERT_TRUE(m.model.AddParamTimerProxy("t", new CFakeTimerProxy(events), nullptr, 1));
    // The listener asks the model for its state instead of assuming it, so the recorded word also
    // shows that IsEnabled has already changed when the event fires.
    CLambdaCommand enableChanged([&] { events.push_back(m.model.IsEnabled() ? "enabled" : "disabled"); });
    m.model.GetEnableChangedEvent().AddListener(enableChanged);

    events.clear();
    m.model.Enable(true);
    // The second call changes nothing, so the list below holds each entry once. The proxy is
    // updated before the link resumes, and the listeners hear of it last.
    m.model.Enable(true);
    EXPECT_EQ((std::vector<std::string>{"update", "resume", "enabled"}), events);
    events.clear();
    m.model.Enable(false);
    // Disabling runs the other way round: listeners are told while the link is still running, then
    // it is paused. The proxy gets no update.
    EXPECT_EQ((std::vector<std::string>{"disabled", "pause"}), events);
    events.clear();
    m.model.DisconnectAll();
    EXPECT_EQ(std::vector<std::string>{"disconnect"}, events);
    // The command is declared after the model and so destroyed before it; it has to leave the
    // event first, or the event would keep a dangling listener.
    m.model.GetEnableChangedEvent().RemoveListener(enableChanged);
}

// Something disconnectable that counts its disconnections and its deletion.
class CCounted : public Core::IDisconnect {
public:
    // The counters live outside the object because the model deletes it, and the count of
    // deletions has to be readable afterwards.
    CCounted(int &disconnections, int &deletions) : m_disconnections(disconnections), m_deletions(deletions) {}
    ~CCounted() override { ++m_deletions; }
    void Disconnect() override { ++m_disconnections; }

private:
    int &m_disconnections;
    int &m_deletions;
};

TEST(SkinModel, ARemovedDisconnectableIsNotDisconnectedButStillDeleted) {
    // Declared before the model, so they are still there for any destructor that runs during its
    // teardown.
    int disconnections = 0, deletions = 0;
    SModel m;
    auto *kept = new CCounted(disconnections, deletions);
    auto *removed = new CCounted(disconnections, deletions);
    // True hands the object over to the model; the test never deletes either of the two itself.
    m.model.AddDisconnect(*kept, true);
    m.model.AddDisconnect(*removed, true);
    m.model.RemoveDisconnect(*removed);
    m.model.Clear();
    // Only the kept object is disconnected by Clear, giving 1. Both are deleted, giving 2, because
    // RemoveDisconnect ends the disconnecting but not the ownership.
    EXPECT_EQ(1, disconnections);
    EXPECT_EQ(2, deletions);
}

TEST(SkinModel, PersistentObjectsNotifyBothEventsUntilRemoved) {
    SModel m;
    auto *gain = new CCaptureParam;
    // A range up to 10 leaves room for the values 3 and 4 set below.
    gain->GetInfoRecord().SetMax(10);
    ASSERT_TRUE(m.model.AddParam("gain", gain, nullptr, 1));
    // An identifier that is not in the dictionary is refused, and so is a second registration of
    // the same object two lines further on.
    EXPECT_FALSE(m.model.AddPersistentObject("absent", nullptr, true));
    ASSERT_TRUE(m.model.AddPersistentObject("gain", nullptr, true));
    EXPECT_FALSE(m.model.AddPersistentObject("gain", nullptr, true));
    ASSERT_TRUE(m.model.AddExposedObject("gain", nullptr));
    EXPECT_FALSE(m.model.AddExposedObject("absent", nullptr));

    std::vector<std::string> events;
    CLambdaCommand first([&] { events.push_back("first"); });
    CLambdaCommand second([&] { events.push_back("second"); });
    m.model.GetPersistentChangedEvent().AddListener(first);
    m.model.GetSecondPersistentChangedEvent().AddListener(second);
    gain->SetValue(3);
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), events);

    events.clear();
    m.model.RemoveObject("gain");
    EXPECT_EQ(nullptr, m.Find("gain"));
    EXPECT_EQ(nullptr, m.Find("gain.max"));
    EXPECT_EQ(nullptr, m.model.GetPersistentObjects().Find("gain"));
    EXPECT_EQ(nullptr, m.model.GetExposedObjects().Find("gain"));
    // The object outlives its removal from the model, so the pointer may still be used here. The
    // value goes from 3 to 4, a real change that would reach both events if the model were still
    // listening.
    gain->SetValue(4);
    EXPECT_TRUE(events.empty());
    m.model.GetPersistentChangedEvent().RemoveListener(first);
    m.model.GetSecondPersistentChangedEvent().RemoveListener(second);
}

TEST(SkinModel, StateIsSavedAsStateAndRestoredFullyOrDifferentially) {
    struct {
        bool differential;
        // Whether a state holding only "gain" is written before the restore; otherwise the stream
        // stays empty.
        bool writeState;
        bool result;
        // The values expected after the restore, both starting from 0.75.
        double gain, mix;
    } cases[] = {
        // A full state without "mix" puts it back to its default; a differential one keeps it.
        {false, true, true, 0.25, 0.5},
        {true, true, true, 0.25, 0.75},
        // No state at all: a full stream fails and resets everything, a differential one keeps it.
        {false, false, false, 0.5, 0.5},
        {true, false, false, 0.75, 0.75},
    };
    for (const auto &c : cases) {
        SModel m;
        auto *gain = new CCaptureParam;
        auto *mix = new CCaptureParam;
        for (CCaptureParam *p : {gain, mix}) {
            p->GetInfoRecord().SetMax(1);
            // The default 0.5 differs from the saved 0.25 and the current 0.75, so each result
            // tells whether a value was restored, reset or kept.
            p->GetInfoRecord().SetDefault(0.5);
        }
        m.model.AddParam("gain", gain, nullptr, 1);
        m.model.AddParam("mix", mix, nullptr, 1);
        // Only "gain" is persistent when the state is written, so the state has no entry for
        // "mix", which joins later.
        m.model.AddPersistentObject("gain", nullptr, true);

        Serialization::CIncrementalMemDataObject stored;
        if (c.writeState) {
            gain->SetValue(0.25);
            ASSERT_TRUE(m.model.SerializeTo(stored));
            EXPECT_TRUE(stored.Contains("state"));
        }
        m.model.AddPersistentObject("mix", nullptr, true);
        gain->SetValue(0.75);
        mix->SetValue(0.75);
        // The mode is set on the data object after writing, so the same stored content serves both
        // kinds of restore. With 0.25 saved for "gain", a full restore gives 0.25 and 0.5, a
        // differential one 0.25 and 0.75.
        stored.SetDifferential(c.differential);
        m.model.Enable(true);
        int enableChanges = 0;
        CLambdaCommand count([&] { ++enableChanges; });
        m.model.GetEnableChangedEvent().AddListener(count);
        EXPECT_EQ(c.result, m.model.DeSerializeFrom(stored)) << c.differential << c.writeState;
        EXPECT_EQ(c.gain, gain->GetValue()) << c.differential << c.writeState;
        EXPECT_EQ(c.mix, mix->GetValue()) << c.differential << c.writeState;
        // An enabled model is disabled for the restore and enabled again afterwards, also when the
        // restore fails. The listener was added after Enable, so that first change is not counted.
        EXPECT_EQ(2, enableChanges);
        EXPECT_TRUE(m.model.IsEnabled());
        m.model.GetEnableChangedEvent().RemoveListener(count);
    }
}

TEST(SkinModel, RestoringADisabledModelLeavesItDisabled) {
    SModel m;
    int enableChanges = 0;
    CLambdaCommand count([&] { ++enableChanges; });
    m.model.GetEnableChangedEvent().AddListener(count);
    // The model was never enabled, so there is no switching off and on around the restore and the
    // event stays silent.
    m.model.RestoreState(AppEngine::CModelState(), false);
    EXPECT_EQ(0, enableChanges);
    EXPECT_FALSE(m.model.IsEnabled());
    m.model.GetEnableChangedEvent().RemoveListener(count);
}

class CEngine : public AppEngine::IAppScriptEngine {
public:
    explicit CEngine(int &deletions) : m_deletions(deletions) {}
    ~CEngine() override { ++m_deletions; }
    bool AddScriptFile(const char *, Core::IMessageLog *) override { return true; }
    bool AddScriptSection(const char *, const char *, Core::IMessageLog *) override { return true; }
    bool CompileScripts(Core::IMessageLog *) override { return true; }
    void Disconnect() override {}
    bool PreCompileScriptModel(const AppEngine::IConstAppObjectsDictionary &) override { return true; }
    bool BuildScriptModel(const AppEngine::IConstAppObjectsDictionary &) override { return true; }
    Core::ICommand *CreateScriptCommand(const char *, const char *, const char *, int) override { return nullptr; }

private:
    int &m_deletions;
};

class CFactory : public AppEngine::IAppScriptEngineFactory {
public:
    explicit CFactory(int &deletions) : m_deletions(deletions) {}
    AppEngine::IAppScriptEngine *CreateScriptEngine() override { return failing ? nullptr : new CEngine(m_deletions); }
    // Starts out failing and is public, so the test can switch the same factory to success midway.
    bool failing = true;

private:
    int &m_deletions;
};

TEST(SkinModel, TheScriptEngineIsMadeOnRequestAndGoesWithClear) {
    int deletions = 0;
    // Declared before the model, which is given its address, so it outlives the model.
    CFactory factory(deletions);
    SModel m;
    EXPECT_EQ(nullptr, m.model.GetOrCreateScriptEngine());
    EXPECT_EQ(nullptr, m.model.SetScriptEngineFactory(&factory));
    // A factory that returns null leaves no engine behind, and the failure is not remembered: the
    // next request asks the factory again and succeeds.
    EXPECT_EQ(nullptr, m.model.GetOrCreateScriptEngine());
    factory.failing = false;
    AppEngine::IAppScriptEngine *engine = m.model.GetOrCreateScriptEngine();
    ASSERT_NE(nullptr, engine);
    // Later requests return the engine already made instead of asking for another.
    EXPECT_EQ(engine, m.model.GetOrCreateScriptEngine());
    EXPECT_EQ(engine, m.model.GetScriptEngine());
    m.model.Clear();
    // Clear itself deletes the engine, since the count is read while the model still exists, and
    // the getter returns null afterwards.
    EXPECT_EQ(1, deletions);
    EXPECT_EQ(nullptr, m.model.GetScriptEngine());
}

} // namespace SkinModelTest
