// Registrations in a skin model: the entries each kind adds and their order, only the used ones,
// duplicates, ownership and the lists the forms go on; the values, informations and writable sides
// of the published sub-objects.
#include "SkinEngine/Model/SkinModelFixtures.h"

#include "Wexel/DataModel/Collection.h"
#include "Wexel/DataModel/DisconnectAndPause.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/DataModel/Objects/CaptureCurve.h"
#include "Wexel/DataModel/Objects/CaptureCustomProperty.h"
#include "Wexel/DataModel/Objects/CaptureSurface.h"
#include "Wexel/DataModel/CaptureValueWrappers.h"
#include "Wexel/DataModel/Formula/ParametrizedFormulaBuilder.h"
#include "Wexel/DataModel/Objects/ParametrizedCaptureObject.h"
#include "Wexel/Math/Functions/ConstantFunction.h"
#include "Wexel/SkinEngine/Model/ObjectsGroup.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>

namespace SkinModelRegistrationTest {

using namespace SkinModelFixtures;

// A collection without content: the tests need just a count of the disconnections and an event
// that they can raise by hand.
class CCollection : public DataModel::ICollection {
public:
    Core::TIArgEventProvider<int> &GetCountChangingEvent() const override { return m_countChanging; }
    Core::IEventProvider &GetChangedEvent() const override { return changed; }
    bool Prepare() override { return true; }
    void Disconnect() override { ++disconnections; }
    int GetCount() const override { return 0; }
    void SetCount(int) override {}

    int disconnections = 0;
    // Mutable because the const getters hand out non-const references to the events; public so
    // that a test can notify it directly.
    mutable Core::CEventProvider changed;

private:
    mutable Core::TArgEventProvider<int> m_countChanging;
};

// Registers one object of a kind under "o" with the exposure given, owned by the model.
using Registration = std::function<bool(CSkinModel &, const ISkinModelExposure *)>;

// Order of a parameter's entries: the object, its information, then each sub-object directly
// followed by its own change event, and the parameter's own change event last. Writable and
// read-only parameters add the same identifiers; they differ in the interfaces that the entries
// answer.
const std::vector<const char *> kParamEntries = {"o",
                                                 "o.info",
                                                 "o.default",
                                                 "o.default.value_changed",
                                                 "o.min",
                                                 "o.min.value_changed",
                                                 "o.max",
                                                 "o.max.value_changed",
                                                 "o.unit",
                                                 "o.unit.value_changed",
                                                 "o.name",
                                                 "o.name.value_changed",
                                                 "o.capturing",
                                                 "o.capturing.value_changed",
                                                 "o.value_changed"};

// A null exposure means that everything is wanted. With an exposure, a used name brings its
// parents but not its children: "o.capturing.value_changed" gives "o", "o.capturing" and itself,
// whereas "o.max" gives "o" and "o.max" without the latter's change event.
TEST(SkinModelRegistration, EachKindAddsItsEntriesInOrderAndOnlyTheUsedOnes) {
    struct {
        const char *kind;
        Registration add;
        std::vector<const char *> everything;
        std::vector<const char *> used;
        std::vector<const char *> usedEntries;
    } cases[] = {
        {"parameter",
         [](CSkinModel &m, auto *u) { return m.AddParam("o", new CCaptureParam, u, 1); },
         kParamEntries,
         {"o.max"},
         {"o", "o.max"}},
        {"read-only parameter",
         [](CSkinModel &m, auto *u) { return m.AddConstParam("o", new CCaptureParam, u, 1); },
         kParamEntries,
         {"o.capturing.value_changed"},
         {"o", "o.capturing", "o.capturing.value_changed"}},
        {"string",
         [](CSkinModel &m, auto *u) { return m.AddString("o", new CCaptureString, u, 1); },
         {"o", "o.length", "o.length.value_changed", "o.capturing", "o.capturing.value_changed", "o.value_changed"},
         {"o.length"},
         {"o", "o.length"}},
        {"curve",
         [](CSkinModel &m, auto *u) { return m.AddCurve("o", new CCaptureCurve, u, 1); },
         {"o", "o.x_info", "o.y_info", "o.value_changed"},
         {"o.y_info"},
         {"o", "o.y_info"}},
        {"surface",
         [](CSkinModel &m, auto *u) { return m.AddSurface("o", new CCaptureSurface, u, 1); },
         {"o", "o.x_info", "o.y_info", "o.z_info", "o.value_changed"},
         {"o.value_changed"},
         {"o", "o.value_changed"}},
        {"custom property",
         [](CSkinModel &m, auto *u) { return m.AddCustomProperty("o", new CCaptureCustomProperty, u, 1); },
         {"o", "o.value_changed"},
         {"o"},
         {"o"}},
        {"action",
         [](CSkinModel &m, auto *u) { return m.AddConstAction("o", new CAction, u, 1); },
         {"o", "o.running", "o.running.value_changed", "o.name", "o.name.value_changed"},
         {"o.name"},
         {"o", "o.name"}},
        {"collection",
         [](CSkinModel &m, auto *u) { return m.AddCollection("o", new CCollection, u, 1); },
         {"o"},
         {"o"},
         {"o"}},
        {"objects group",
         [](CSkinModel &m, auto *u) { return m.AddObjectsGroup("o", new AppEngine::CObjectsGroup, u, 1); },
         {"o", "o.value_changed"},
         {"o.value_changed"},
         {"o", "o.value_changed"}},
    };
    for (const auto &c : cases) {
        // A new model for each run, because every kind registers under the same "o" and a second
        // registration would be refused.
        SModel all;
        EXPECT_TRUE(c.add(all.model, nullptr)) << c.kind;
        EXPECT_EQ(std::vector<std::string>(c.everything.begin(), c.everything.end()), all.added) << c.kind;

        SModel used;
        AppEngine::CSkinModelExposure exposure;
        for (const char *name : c.used)
            exposure.AddExposed(name);
        EXPECT_TRUE(c.add(used.model, &exposure)) << c.kind;
        EXPECT_EQ(std::vector<std::string>(c.usedEntries.begin(), c.usedEntries.end()), used.added) << c.kind;
        // Leaving out an unused entry is normal, so it returns true and logs nothing.
        EXPECT_TRUE(used.log.Entries().empty()) << c.kind;
    }
}

TEST(SkinModelRegistration, AnUnusedIdentifierStillPublishesTheUsedSubObjects) {
    SModel m;
    // The exact set is needed here: the real exposure would add the parent "p" along with
    // "p.value_changed", and the case of an unwanted object with a wanted sub-object could not
    // arise.
    const CExactNames exposure{"p.value_changed"};
    EXPECT_TRUE(m.model.AddParam("p", new CCaptureParam, &exposure, 1));
    EXPECT_EQ(std::vector<std::string>{"p.value_changed"}, m.added);
}

TEST(SkinModelRegistration, ADuplicateIsRefusedOnceWithoutSubObjectsAndStillOwned) {
    SModel m;
    int deletions = 0;
    ASSERT_TRUE(m.model.AddParam("gain", new CCaptureParam, nullptr, 1));
    // Forgets the entries of the first parameter, so that the list shows what the refused one
    // adds.
    m.added.clear();
    EXPECT_FALSE(m.model.AddParam("gain", new CCountedParam(deletions), nullptr, 1));
    EXPECT_TRUE(m.added.empty());
    // One message, although the fourteen sub-objects would collide as well: registration stops at
    // the refused object before it reaches them.
    EXPECT_EQ(std::vector<std::string>{"'gain' : this object identifier already exists, use another identifier."},
              m.log.Errors());
    // The caller has given the object away even though it was refused. The model keeps it until
    // Clear and does not delete it at once, so the caller must not delete it either.
    EXPECT_EQ(0, deletions);
    m.model.Clear();
    EXPECT_EQ(1, deletions);
}

// Ownership depends on the value being exactly 1: 2 counts as not owned, just as 0 does. An object
// that the exposure leaves out still belongs to the model if it was given with 1, or it would
// leak.
TEST(SkinModelRegistration, OwnershipIsTakenOnlyForOneAndEvenWhenUnused) {
    const CExactNames nothing{};
    struct {
        int owned;
        const ISkinModelExposure *exposure;
        int deletionsAtClear;
    } cases[] = {{1, nullptr, 1}, {1, &nothing, 1}, {0, nullptr, 0}, {2, nullptr, 0}};
    for (const auto &c : cases) {
        int deletions = 0;
        auto *param = new CCountedParam(deletions);
        {
            // The inner scope ends the model before the parameter is deleted below, so the model
            // never holds a pointer to a deleted object.
            SModel m;
            m.model.AddConstParam("p", param, c.exposure, c.owned);
            m.model.Clear();
            // Read while the model still exists, so the count belongs to Clear and not to the
            // destructor.
            EXPECT_EQ(c.deletionsAtClear, deletions) << c.owned;
        }
        // For 0 and 2 the model has left the object alone, and the test has to delete it. For 1
        // this would be a second deletion.
        if (c.deletionsAtClear == 0)
            delete param;
    }
}

// A wrapper over a parameter's value that counts how often the model disconnects it.
using ValueWrapper = DataModel::TCaptureParamWrapper<CCaptureParam, double>;
class CCountedWrapper : public ValueWrapper {
public:
    // Reads and writes go to the owner through its member functions, and the owner's change event
    // serves as the wrapper's. The owner must therefore outlive the wrapper; the test declares it
    // outside the loop that makes the models.
    explicit CCountedWrapper(CCaptureParam &owner)
        : ValueWrapper(&owner, &CCaptureParam::GetValue, &CCaptureParam::SetValue, {}, {},
                       &owner.GetValueChangedEventProvider(), nullptr, nullptr) {}
    // Counts first and then forwards, so the wrapper is still really disconnected from its owner.
    void Disconnect() override {
        ++disconnections;
        ValueWrapper::Disconnect();
    }
    int disconnections = 0;
};

TEST(SkinModelRegistration, OnlyAnExposedWrapperGoesOnTheDisconnectList) {
    CCaptureParam owner;
    for (bool exposed : {true, false}) {
        SModel m;
        auto *wrapper = new CCountedWrapper(owner);
        // "other" leaves the wrapper out. Its registration still succeeds and the model still owns
        // it, so the pointer stays valid for the count below, but DisconnectAll does not reach it.
        const CExactNames exposure{exposed ? "w" : "other"};
        EXPECT_TRUE(m.model.AddParamWrapper("w", wrapper, &exposure, 1));
        m.model.DisconnectAll();
        EXPECT_EQ(exposed ? 1 : 0, wrapper->disconnections) << exposed;
    }
}

TEST(SkinModelRegistration, ATimerProxyAnswersItsRefreshTimeAndIsUpdatedWhenEnabled) {
    SModel m;
    std::vector<std::string> events;
    ASSERT_TRUE(m.model.AddParamTimerProxy("t", new CFakeTimerProxy(events), nullptr, 1));
    ASSERT_TRUE(m.model.AddParam("p", new CCaptureParam, nullptr, 1));
    EXPECT_NE(nullptr, m.Get<Core::IRefreshTime>("t"));
    EXPECT_NE(nullptr, m.Get<ICaptureParam>("t"));
    // An ordinary parameter has no refresh time; the interface belongs to the entry of a timer
    // proxy.
    EXPECT_EQ(nullptr, m.Get<Core::IRefreshTime>("p"));
    m.model.Enable(true);
    m.model.SetProxiesActive(false);
    // Enabling asks for one update and does not activate the proxy; activation comes from
    // SetProxiesActive alone. Registration itself causes neither.
    EXPECT_EQ((std::vector<std::string>{"update", "inactive"}), events);
}

TEST(SkinModelRegistration, ARefusedAxisInformationStopsTheAxes) {
    SModel m;
    const CExactNames only{"c.x_info"};
    // Takes the identifier of the first axis in advance. The exact set keeps this parameter from
    // adding sub-objects of its own, which leaves a single collision for the curve to meet.
    ASSERT_TRUE(m.model.AddParam("c.x_info", new CCaptureParam, &only, 1));
    m.added.clear();
    EXPECT_FALSE(m.model.AddCurve("c", new CCaptureCurve, nullptr, 1));
    // The curve itself was added before its axis was refused, and nothing after that follows:
    // neither "c.y_info" nor "c.value_changed". A false result can therefore leave part of an
    // object registered.
    EXPECT_EQ(std::vector<std::string>{"c"}, m.added);
}

TEST(SkinModelRegistration, AnOwnedEventIsDeletedWithItsRefusedEntry) {
    SModel m;
    ASSERT_TRUE(m.model.AddEventProvider("e", new Core::CEventProvider, nullptr, 1));
    // The test keeps no pointer to the refused event, so the model has to delete it; a leak would
    // show in a leak checker and not in the expectations here. The first event still answers under
    // the identifier.
    EXPECT_FALSE(m.model.AddEventProvider("e", new Core::CEventProvider, nullptr, 1));
    EXPECT_NE(nullptr, m.Get<Core::IEventProvider>("e"));
}

// Sub-objects of a read-only parameter with range 0 to 10, default 5, unit dB, named Gain.
struct SGain {
    // Fills the parameter's own information record, which the sub-objects read. The tests lend the
    // parameter to the model with 0 as the ownership argument and declare it first, so it outlives
    // the model.
    SGain() {
        param.GetInfoRecord().CopyFrom(
            static_cast<const IConstParamInfo &>(CParamInfo(ParamType::Real, 0, 10, 5, "Gain", "dB", "")));
    }
    CCaptureParam param;
};

TEST(SkinModelRegistration, ReadOnlyParameterSubObjectsReadTheInformation) {
    SGain gain;
    SModel m;
    ASSERT_TRUE(m.model.AddConstParam("gain", &gain.param, nullptr, 0));
    // Read-only limits are their own range: "gain.max" is 10 with minimum, maximum and default 10.
    // The default keeps the parameter's range of 0 to 10. The capturing flag runs from 0 to 1 and
    // is named after the identifier "gain", where the others use the name "Gain".
    struct {
        const char *id;
        double value, min, max, defaultValue;
        const char *name;
    } numbers[] = {
        {"gain.min", 0, 0, 0, 0, "Gain Min"},
        {"gain.max", 10, 10, 10, 10, "Gain Max"},
        {"gain.default", 5, 0, 10, 5, "Gain Default"},
        {"gain.capturing", 0, 0, 1, 0, "gain Capturing"},
    };
    for (const auto &n : numbers) {
        auto *sub = m.Get<IConstCaptureParam>(n.id);
        ASSERT_NE(nullptr, sub) << n.id;
        // Being read-only means that the writable interface is absent, so a caller finds out by
        // asking for it and not by a failed write.
        EXPECT_EQ(nullptr, m.Get<ICaptureParam>(n.id)) << n.id;
        EXPECT_EQ(n.value, sub->GetValue()) << n.id;
        EXPECT_EQ(n.min, sub->GetInfo().GetMin()) << n.id;
        EXPECT_EQ(n.max, sub->GetInfo().GetMax()) << n.id;
        EXPECT_EQ(n.defaultValue, sub->GetInfo().GetDefault()) << n.id;
        EXPECT_STREQ(n.name, sub->GetInfo().GetName()) << n.id;
    }
    struct {
        const char *id, *value, *name;
    } texts[] = {{"gain.unit", "dB", "Gain Unit"}, {"gain.name", "Gain", "Gain Name"}};
    for (const auto &t : texts) {
        auto *sub = m.Get<IConstCaptureString>(t.id);
        ASSERT_NE(nullptr, sub) << t.id;
        EXPECT_EQ(nullptr, m.Get<ICaptureString>(t.id)) << t.id;
        EXPECT_STREQ(t.value, sub->GetValue()) << t.id;
        EXPECT_STREQ(t.value, sub->GetInfo().GetDefaultValue()) << t.id;
        EXPECT_STREQ(t.name, sub->GetInfo().GetName()) << t.id;
    }
    // Compares addresses: the entry is the parameter's information itself and not a copy, so later
    // changes show through it.
    EXPECT_EQ(&gain.param.GetInfo(), m.Get<IConstParamInfo>("gain.info"));

    // Every sub-object read from the information follows each of its changes.
    std::vector<std::unique_ptr<CEventCounter>> counters;
    for (const char *id : {"gain.default", "gain.min", "gain.max", "gain.unit", "gain.name"})
        counters.push_back(std::make_unique<CEventCounter>(
            *m.Get<Core::IEventProvider>((std::string(id) + ".value_changed").c_str())));
    // Changes the unit alone, yet all five events fire, once each. They pass on the information's
    // single change event and do not compare values, so a listener may be called when its own
    // value is the same.
    gain.param.GetInfoRecord().SetUnit("%");
    for (auto &counter : counters)
        EXPECT_EQ(1, counter->Take());
    EXPECT_STREQ("%", m.Get<IConstCaptureString>("gain.unit")->GetValue());
}

TEST(SkinModelRegistration, WritableParameterSubObjectsChangeTheParameter) {
    SGain gain;
    SModel m;
    ASSERT_TRUE(m.model.AddParam("gain", &gain.param, nullptr, 0));
    auto *max = m.Get<ICaptureParam>("gain.max");
    ASSERT_NE(nullptr, max);
    CEventCounter infoChanged(gain.param.GetInfo().GetInfoChangedEvent());
    CEventCounter maxChanged(*m.Get<Core::IEventProvider>("gain.max.value_changed"));
    // One write gives one notification on each side: the information's event and the event of the
    // sub-object. Zero would mean a missed change and two a doubled one.
    max->SetValue(20);
    EXPECT_EQ(20, gain.param.GetInfo().GetMax());
    EXPECT_EQ(1, infoChanged.Take());
    EXPECT_EQ(1, maxChanged.Take());
    // The writable limit has an unbounded range, so 20 is accepted above the former 10. Its
    // default stays at 10, the maximum at registration, and does not follow the new value.
    EXPECT_EQ(-DBL_MAX, max->GetInfo().GetMin());
    EXPECT_EQ(DBL_MAX, max->GetInfo().GetMax());
    EXPECT_EQ(10, max->GetInfo().GetDefault());

    // The remaining writable sub-objects go into the same record. A minimum of -5 and a default of
    // 1 keep the order minimum, default, maximum with the 20 set above.
    m.Get<ICaptureString>("gain.name")->SetValue("Drive");
    m.Get<ICaptureString>("gain.unit")->SetValue("%");
    m.Get<ICaptureParam>("gain.min")->SetValue(-5);
    m.Get<ICaptureParam>("gain.default")->SetValue(1);
    EXPECT_STREQ("Drive", gain.param.GetInfo().GetName());
    EXPECT_STREQ("%", gain.param.GetInfo().GetUnit());
    EXPECT_EQ(-5, gain.param.GetInfo().GetMin());
    EXPECT_EQ(1, gain.param.GetInfo().GetDefault());

    // Capturing a writable sub-object is its own gesture: the parameter is not captured.
    max->Capture();
    EXPECT_TRUE(max->IsCaptured());
    EXPECT_FALSE(gain.param.IsCaptured());
    // Ends the gesture, so the sub-object is not left captured when the model goes away.
    max->Release();
}

TEST(SkinModelRegistration, CapturingRunningAndLengthFollowTheirObjects) {
    CCaptureParam param;
    CCaptureString text("abc");
    CAction action(new CLambdaCommand([] {}), true);
    SModel m;
    ASSERT_TRUE(m.model.AddConstParam("p", &param, nullptr, 0));
    ASSERT_TRUE(m.model.AddString("s", &text, nullptr, 0));
    ASSERT_TRUE(m.model.AddAction("a", &action, nullptr, 0));

    auto *capturing = m.Get<IConstCaptureParam>("p.capturing");
    CEventCounter capturingChanged(*m.Get<Core::IEventProvider>("p.capturing.value_changed"));
    param.Capture();
    // The flag reads the parameter's state at the time of the call: 1 while it is captured, 0
    // after the release, with one event for each change.
    EXPECT_EQ(1, capturing->GetValue());
    EXPECT_EQ(1, capturingChanged.Take());
    param.Release();
    EXPECT_EQ(0, capturing->GetValue());
    EXPECT_EQ(1, capturingChanged.Take());
    // The flag reports on another object's capture and is not captured itself.
    EXPECT_FALSE(capturing->IsCaptured());

    auto *length = m.Get<IConstCaptureParam>("s.length");
    EXPECT_EQ(3, length->GetValue());
    EXPECT_EQ(1e16, length->GetInfo().GetMax());
    CEventCounter lengthChanged(*m.Get<Core::IEventProvider>("s.length.value_changed"));
    // A null text counts as empty: the length drops from 3 to 0 with a single notification.
    text.SetValue(nullptr);
    EXPECT_EQ(0, length->GetValue());
    EXPECT_EQ(1, lengthChanged.Take());

    auto *running = m.Get<IConstCaptureParam>("a.running");
    std::vector<double> seen;
    // Reads the value from inside the notification. The command is over when Execute returns, so a
    // read after it could no longer see the 1; the recorded 1 and 0 show that the flag is already
    // up to date when listeners are called.
    CLambdaCommand watch([&] { seen.push_back(running->GetValue()); });
    action.GetRunningChangedEvent().AddListener(watch);
    action.Execute();
    // The listener and the list it fills are declared after the action and so are destroyed before
    // it; it has to leave the event first.
    action.GetRunningChangedEvent().RemoveListener(watch);
    EXPECT_EQ((std::vector<double>{1, 0}), seen);
    EXPECT_STREQ("a Running", running->GetInfo().GetName());
}

TEST(SkinModelRegistration, FormulaObjectsAreWrappersThatTheModelDisconnects) {
    // Declared before the model, so it outlives the formula that listens to it and that the model
    // owns.
    CCaptureCurve shape;
    SModel m;
    auto *curve =
        new CParametrizedCaptureCurve(CParametrizedFunctionFormulaBuilder::CreateFromFormula("shape(x)", "x"));
    ASSERT_TRUE(m.model.AddConstCurveWrapper("formula", curve, nullptr, 1));
    ASSERT_NE(nullptr, m.Get<IConstParamInfo>("formula.x_info"));
    // Until this call the formula's "shape" stands for no curve. Registration comes first, so the
    // model must accept an object whose variables are not connected yet.
    curve->ConnectCurveVariable("shape", shape);
    CEventCounter changed(*m.Get<Core::IEventProvider>("formula.value_changed"));
    shape.SetValue(Math::CConstantFunction(2));
    EXPECT_EQ(1, changed.Take());
    // The formula is shape(x) and the shape is the constant 2, so any x, here 5, gives 2.
    EXPECT_EQ(2, curve->GetValue().Compute(5));
    // Cuts the formula off from its variables while keeping its last result: after the shape
    // becomes 3 there is no event, and the formula still computes 2.
    m.model.DisconnectAll();
    shape.SetValue(Math::CConstantFunction(3));
    EXPECT_EQ(0, changed.Take());
    EXPECT_EQ(2, curve->GetValue().Compute(5));
}

TEST(SkinModelRegistration, APersistentCollectionIsWatchedThroughItsChangedEvent) {
    SModel m;
    auto *collection = new CCollection;
    ASSERT_TRUE(m.model.AddCollection("rows", collection, nullptr, 1));
    // The last argument decides which of the two persistent events reports the object: with false
    // it is the first, and the second stays silent.
    ASSERT_TRUE(m.model.AddPersistentObject("rows", nullptr, false));
    CEventCounter first(m.model.GetPersistentChangedEvent());
    CEventCounter second(m.model.GetSecondPersistentChangedEvent());
    collection->changed.Notify();
    EXPECT_EQ(1, first.Take());
    EXPECT_EQ(0, second.Take());
    // Does two things at once: it disconnects the collection, counted once, and it ends the
    // model's watch on the changed event, so the next notification no longer reaches the
    // persistent event. The collection is owned by the model and still alive, so it can be read
    // and raised afterwards.
    m.model.DisconnectAll();
    EXPECT_EQ(1, collection->disconnections);
    collection->changed.Notify();
    EXPECT_EQ(0, first.Take());
}

} // namespace SkinModelRegistrationTest
