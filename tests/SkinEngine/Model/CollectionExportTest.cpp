// The export of one skin model's objects into another under "<model name>.<id>": through
// multi-thread proxies for a model of another thread (the proxy's kind chosen by the interfaces the
// object supplies), or as the objects themselves for models of one thread; and their removal again.
#include "Wexel/SkinEngine/Model/CollectionExport.h"

#include "SkinEngine/Model/SkinModelFixtures.h"
#include "Support/LoopThread.h"
#include "Wexel/Core/Runtime/DynamicObject.h"
#include "Wexel/DataModel/Objects/CaptureCurve.h"
#include "Wexel/DataModel/Objects/CaptureCustomProperty.h"
#include "Wexel/DataModel/Objects/CaptureSurface.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace CollectionExportTest {

using namespace SkinModelFixtures;
using WexelTest::CLoopThread;
using WexelTest::RunOn;

// Null covers two cases, no entry under the identifier and an entry without interface I. Where a
// test must prove that nothing is registered it calls Find on the dictionary itself.
template <class I> I *EntryAs(CSkinModel &model, const char *id) {
    Runtime::IDynamicObject *entry = model.GetObjectsDictionary().Find(id);
    return entry ? Runtime::GetInterface<I>(*entry) : nullptr;
}

// A source model named "m" on a thread of its own and a target model on another; the test's body
// runs on the target's thread, where the target is also cleared.
class CollectionExport : public ::testing::Test {
public:
    CollectionExport() { source.SetName("m"); }
    // The models are emptied here while both loops still run, since the target has to be cleared
    // on its own thread. Tests that call ClearModels themselves reach this a second time with
    // empty models.
    ~CollectionExport() override { ClearModels(); }
    // Registers through add and publishes the object.
    template <class Object, class I>
    void Publish(const char *id, Object *object,
                 bool (CSkinModel::*add)(const char *, I *, const ISkinModelExposure *, int)) {
        // The member pointer picks kind and access, so one object class can be added as writable
        // or as read-only. The 1 goes with objects made by new and handed over; a test's own stack
        // object is added with 0. A failed ASSERT leaves only this method, not the test that
        // called it.
        ASSERT_TRUE((source.*add)(id, object, nullptr, 1));
        ASSERT_TRUE(source.AddExposedObject(id, nullptr));
    }
    // For objects of the test's own that the models must let go of first.
    void ClearModels() {
        // The target goes first: its proxies refer to objects of the source, which must still be
        // there while the proxies are taken down.
        RunOn(targetLoop, [this] { target.Clear(); });
        source.Clear();
    }
    // The result is a local captured by reference and read straight after, so this relies on RunOn
    // returning only once the closure has run.
    bool OnTarget(std::function<bool()> run) {
        bool result = false;
        RunOn(targetLoop, [&] { result = run(); });
        return result;
    }

    // The loops and the log stand before the models because members are built in this order and
    // destroyed in reverse: the models are given pointers to them and must not outlive them.
    CLoopThread sourceLoop;
    CLoopThread targetLoop;
    SkinTest::CLog log;
    CSkinModel source{nullptr, &sourceLoop, nullptr};
    CSkinModel target{nullptr, &targetLoop, &log};
};

TEST_F(CollectionExport, EachKindGetsTheProxyOfItsKindAndAccess) {
    struct CCase {
        const char *id;
        std::function<void(CollectionExport &)> publish;
        // True when the target's entry is a proxy of the right kind and access.
        std::function<bool(CSkinModel &, const char *)> check;
    };
    // The argument is a null pointer whose only use is its type, from which the lambda takes the
    // interface to look for. It is never dereferenced.
    auto writable = [](auto *kind) {
        using I = std::remove_pointer_t<decltype(kind)>;
        return [](CSkinModel &model, const char *id) { return EntryAs<I>(model, id) != nullptr; };
    };
    // Finding the const interface is not enough, as a writable proxy might offer it too. The check
    // also demands that the writable interface is absent.
    auto readOnly = [](auto *constKind, auto *kind) {
        using IConst = std::remove_pointer_t<decltype(constKind)>;
        using I = std::remove_pointer_t<decltype(kind)>;
        return [](CSkinModel &model, const char *id) {
            return EntryAs<IConst>(model, id) != nullptr && EntryAs<I>(model, id) == nullptr;
        };
    };
    // Each pair of rows uses the same object class twice, for example CCaptureParam through
    // AddParam and through AddConstParam. The proxy's access must therefore follow from how the
    // object was registered, not from its class.
    const std::vector<CCase> cases = {
        {"p", [](CollectionExport &t) { t.Publish("p", new CCaptureParam, &CSkinModel::AddParam); },
         writable(static_cast<ICaptureParam *>(nullptr))},
        {"cp", [](CollectionExport &t) { t.Publish("cp", new CCaptureParam, &CSkinModel::AddConstParam); },
         readOnly(static_cast<IConstCaptureParam *>(nullptr), static_cast<ICaptureParam *>(nullptr))},
        {"s", [](CollectionExport &t) { t.Publish("s", new CCaptureString("x"), &CSkinModel::AddString); },
         writable(static_cast<ICaptureString *>(nullptr))},
        {"cs", [](CollectionExport &t) { t.Publish("cs", new CCaptureString("x"), &CSkinModel::AddConstString); },
         readOnly(static_cast<IConstCaptureString *>(nullptr), static_cast<ICaptureString *>(nullptr))},
        {"c", [](CollectionExport &t) { t.Publish("c", new CCaptureCurve, &CSkinModel::AddCurve); },
         writable(static_cast<ICaptureCurve *>(nullptr))},
        {"cc", [](CollectionExport &t) { t.Publish("cc", new CCaptureCurve, &CSkinModel::AddConstCurve); },
         readOnly(static_cast<IConstCaptureCurve *>(nullptr), static_cast<ICaptureCurve *>(nullptr))},
        {"f", [](CollectionExport &t) { t.Publish("f", new CCaptureSurface, &CSkinModel::AddSurface); },
         writable(static_cast<ICaptureSurface *>(nullptr))},
        {"cf", [](CollectionExport &t) { t.Publish("cf", new CCaptureSurface, &CSkinModel::AddConstSurface); },
         readOnly(static_cast<IConstCaptureSurface *>(nullptr), static_cast<ICaptureSurface *>(nullptr))},
        {"y", [](CollectionExport &t) { t.Publish("y", new CCaptureCustomProperty, &CSkinModel::AddCustomProperty); },
         writable(static_cast<ICaptureCustomProperty *>(nullptr))},
        {"cy",
         [](CollectionExport &t) { t.Publish("cy", new CCaptureCustomProperty, &CSkinModel::AddConstCustomProperty); },
         readOnly(static_cast<IConstCaptureCustomProperty *>(nullptr), static_cast<ICaptureCustomProperty *>(nullptr))},
    };
    // All objects are published first and then go across in one export, so the identifiers of the
    // rows must differ.
    for (const CCase &c : cases)
        c.publish(*this);
    ASSERT_TRUE(OnTarget([&] { return AppEngine::ExportCollectionThroughMTProxies(target, source, nullptr); }));
    RunOn(targetLoop, [&] {
        for (const CCase &c : cases) {
            const std::string id = std::string("m.") + c.id;
            SCOPED_TRACE(id);
            EXPECT_TRUE(c.check(target, id.c_str()));
            EXPECT_NE(source.GetObjectsDictionary().Find(c.id), target.GetObjectsDictionary().Find(id.c_str()))
                << "a proxy, never the object";
        }
    });
}

// Writable objects that the filter names reach the target read-only, whatever their kind; the
// others stay writable.
TEST_F(CollectionExport, WritableObjectsTheFilterNamesGetReadOnlyProxies) {
    Publish("p", new CCaptureParam, &CSkinModel::AddParam);
    Publish("s", new CCaptureString("x"), &CSkinModel::AddString);
    Publish("c", new CCaptureCurve, &CSkinModel::AddCurve);
    Publish("f", new CCaptureSurface, &CSkinModel::AddSurface);
    Publish("y", new CCaptureCustomProperty, &CSkinModel::AddCustomProperty);
    Publish("free", new CCaptureParam, &CSkinModel::AddParam);
    std::vector<std::string> asked;
    // Returning true makes the object's proxy read-only. The routine receives the source's own
    // identifier without the model name, which is why it compares with "free" and not with
    // "m.free".
    const AppEngine::ReadOnlyFilter readOnly = [&asked](const char *id) {
        asked.push_back(id);
        return std::string(id) != "free";
    };
    ASSERT_TRUE(
        OnTarget([&] { return AppEngine::ExportCollectionThroughMTProxies(target, source, nullptr, readOnly); }));
    // Six objects are published and the filter is asked six times, so it is not consulted for
    // sub-objects such as a parameter's max. The vector is filled during the export and read here
    // after OnTarget has returned.
    EXPECT_EQ(6u, asked.size());
    RunOn(targetLoop, [&] {
        EXPECT_TRUE(EntryAs<IConstCaptureParam>(target, "m.p") && !EntryAs<ICaptureParam>(target, "m.p"));
        EXPECT_TRUE(EntryAs<IConstCaptureString>(target, "m.s") && !EntryAs<ICaptureString>(target, "m.s"));
        EXPECT_TRUE(EntryAs<IConstCaptureCurve>(target, "m.c") && !EntryAs<ICaptureCurve>(target, "m.c"));
        EXPECT_TRUE(EntryAs<IConstCaptureSurface>(target, "m.f") && !EntryAs<ICaptureSurface>(target, "m.f"));
        EXPECT_TRUE(EntryAs<IConstCaptureCustomProperty>(target, "m.y") &&
                    !EntryAs<ICaptureCustomProperty>(target, "m.y"));
        EXPECT_NE(nullptr, EntryAs<ICaptureParam>(target, "m.free"));
    });
}

TEST_F(CollectionExport, AProxyCarriesWritesToTheSourceAndShowsItsChanges) {
    auto *gain = new CCaptureParam;
    // With the maximum at 10, the 4 and the 7 written below lie within the range and come through
    // unclamped.
    gain->GetInfoRecord().SetMax(10.0);
    Publish("gain", gain, &CSkinModel::AddParam);
    ASSERT_TRUE(OnTarget([&] { return AppEngine::ExportCollectionThroughMTProxies(target, source, nullptr); }));
    // The write happens on the target's thread and the source object is read right after RunOn
    // returns, so the proxy must have delivered the value by then.
    RunOn(targetLoop, [&] { EntryAs<ICaptureParam>(target, "m.gain")->SetValue(4.0); });
    EXPECT_EQ(4.0, gain->GetValue());
    // The source object is changed on its own thread. The read that follows runs on the target's
    // loop, where the proxy must already show the 7.
    RunOn(sourceLoop, [&] { gain->SetValue(7.0); });
    double shown = 0.0;
    RunOn(targetLoop, [&] { shown = EntryAs<ICaptureParam>(target, "m.gain")->GetValue(); });
    EXPECT_EQ(7.0, shown);
}

TEST_F(CollectionExport, AnObjectOfSeveralKindsGetsTheFirstKindsProxy) {
    CCaptureCurve curve;
    CCaptureParam param;
    CCaptureParam readOnlyToo;
    Runtime::CDynamicObject curveAndParam(2);
    curveAndParam.AddInterface<ICaptureCurve>(&curve, 0);
    curveAndParam.AddInterface<ICaptureParam>(&param, 0);
    // The const interface is added first, yet the expected proxy is writable, so the order of the
    // AddInterface calls does not settle the access.
    Runtime::CDynamicObject bothAccesses(2);
    bothAccesses.AddInterface<IConstCaptureParam>(&readOnlyToo, 0);
    bothAccesses.AddInterface<ICaptureParam>(&readOnlyToo, 0);
    // These objects were never added to the model under a kind, so the pointer is passed along;
    // Publish passes null because its object is already registered under that identifier.
    ASSERT_TRUE(source.AddExposedObject("mixed", &curveAndParam));
    ASSERT_TRUE(source.AddExposedObject("both", &bothAccesses));
    ASSERT_TRUE(OnTarget([&] { return AppEngine::ExportCollectionThroughMTProxies(target, source, nullptr); }));
    RunOn(targetLoop, [&] {
        EXPECT_NE(nullptr, EntryAs<ICaptureCurve>(target, "m.mixed"));
        // Asking for the const parameter interface as well shows that the proxy is a curve only
        // and does not merge the two kinds.
        EXPECT_EQ(nullptr, EntryAs<IConstCaptureParam>(target, "m.mixed"));
        EXPECT_NE(nullptr, EntryAs<ICaptureParam>(target, "m.both"));
    });
    // The objects live on this test's stack and are gone before the fixture's destructor runs, so
    // the models have to let go of them here.
    ClearModels();
}

TEST_F(CollectionExport, OnlyPublishedObjectsOfAKnownKindThatTheFilterAcceptsGo) {
    Publish("a", new CCaptureParam, &CSkinModel::AddParam);
    Publish("b", new CCaptureParam, &CSkinModel::AddParam);
    // This one is registered in the source but not published, and so must stay behind.
    ASSERT_TRUE(source.AddParam("unpublished", new CCaptureParam, nullptr, 1));
    Runtime::CDynamicObject unknownKind(0);
    ASSERT_TRUE(source.AddExposedObject("unknown", &unknownKind));
    // The exposure is matched against the name in the target, prefix included, whereas the
    // read-only filter is given the plain identifier.
    CExactNames onlyA{"m.a"};
    // The export still succeeds: an object that the exposure turns away is no error.
    ASSERT_TRUE(OnTarget([&] { return AppEngine::ExportCollectionThroughMTProxies(target, source, &onlyA); }));
    RunOn(targetLoop, [&] {
        EXPECT_NE(nullptr, target.GetObjectsDictionary().Find("m.a"));
        for (const char *left : {"m.b", "m.unpublished", "m.unknown", "a", "b"})
            EXPECT_EQ(nullptr, target.GetObjectsDictionary().Find(left)) << left;
    });
    ClearModels();
}

TEST_F(CollectionExport, AnIdentifierTheTargetHoldsFailsTheExportAndTheOthersStillGo) {
    Publish("a", new CCaptureParam, &CSkinModel::AddParam);
    Publish("b", new CCaptureString("x"), &CSkinModel::AddConstString);
    CCaptureParam taken;
    // The identifier is occupied before the export by an object of the target's own, added with 0
    // because it lives on this stack.
    RunOn(targetLoop, [&] { ASSERT_TRUE(target.AddConstParam("m.a", &taken, nullptr, 0)); });
    // The clash makes the result false without ending the export, so false does not mean that
    // nothing was registered: m.b is there afterwards.
    EXPECT_FALSE(OnTarget([&] { return AppEngine::ExportCollectionThroughMTProxies(target, source, nullptr); }));
    RunOn(targetLoop, [&] {
        // The entry must still be the very object that was there before, not a proxy that replaced
        // it. The cast brings both pointers to the same interface type for the comparison.
        EXPECT_EQ(static_cast<IConstCaptureParam *>(&taken), EntryAs<IConstCaptureParam>(target, "m.a"));
        EXPECT_NE(nullptr, EntryAs<IConstCaptureString>(target, "m.b"));
    });
    EXPECT_TRUE(log.Contains("'m.a' : this object identifier already exists"));
    ClearModels();
}

TEST_F(CollectionExport, ASourceWithoutAThreadIsNotReachedThroughProxies) {
    // The second argument is the model's loop. Without one there is no thread on which a proxy
    // could reach the source's objects, so the export is refused.
    CSkinModel threadless(nullptr, nullptr, nullptr);
    ASSERT_TRUE(threadless.AddParam("a", new CCaptureParam, nullptr, 1));
    ASSERT_TRUE(threadless.AddExposedObject("a", nullptr));
    EXPECT_FALSE(OnTarget([&] { return AppEngine::ExportCollectionThroughMTProxies(target, threadless, nullptr); }));
    // This source was given no name, so an export would have used the plain identifier without a
    // prefix.
    RunOn(targetLoop, [&] { EXPECT_EQ(nullptr, target.GetObjectsDictionary().Find("a")); });
}

// Models of one thread share the objects themselves.
struct SSameThreadCase {
    const char *name;
    // Both routines have this signature, so one table can run the export of published objects and
    // the export of every object through the same checks.
    bool (*exportRoutine)(AppEngine::ISkinModel &, AppEngine::ISkinModel &, AppEngine::ISkinModelExposure *);
    const char *sourceName;
    std::vector<std::string> expected;
};

TEST(CollectionExportOnOneThread, TheObjectsThemselvesGoUnderThePrefixedIdentifier) {
    // An unnamed source adds neither prefix nor dot, so the object arrives as "a".
    // ExportWidgetCollection pays no heed to publication: it also brings "hidden", which was never
    // exposed, and the sub-object "a.max".
    const std::vector<SSameThreadCase> cases = {
        {"published", &AppEngine::ExportCollection, "m", {"m.a"}},
        {"unnamed source", &AppEngine::ExportCollection, "", {"a"}},
        {"every object", &AppEngine::ExportWidgetCollection, "m", {"m.a", "m.a.max", "m.hidden"}},
    };
    for (const SSameThreadCase &c : cases) {
        SCOPED_TRACE(c.name);
        CSkinModel source(nullptr, nullptr, nullptr);
        CSkinModel target(nullptr, nullptr, nullptr);
        source.SetName(c.sourceName);
        auto *a = new CCaptureParam;
        ASSERT_TRUE(source.AddParam("a", a, nullptr, 1));
        ASSERT_TRUE(source.AddParam("hidden", new CCaptureParam, nullptr, 1));
        ASSERT_TRUE(source.AddExposedObject("a", nullptr));
        ASSERT_TRUE(c.exportRoutine(target, source, nullptr));
        for (const std::string &id : c.expected)
            EXPECT_NE(nullptr, target.GetObjectsDictionary().Find(id.c_str())) << id;
        const std::string aId = std::string(*c.sourceName ? "m." : "") + "a";
        // With no proxy between the models, the target's entry has to yield the same pointer that
        // was added to the source.
        EXPECT_EQ(static_cast<ICaptureParam *>(a), EntryAs<ICaptureParam>(target, aId.c_str()));
        // The row for every object expects m.hidden, so its absence can be checked only for the
        // routine that exports published objects.
        if (c.exportRoutine == &AppEngine::ExportCollection) {
            EXPECT_EQ(nullptr, target.GetObjectsDictionary().Find("m.hidden"));
        }
        // The target holds the source's own objects, so it is emptied before the source gives them
        // up.
        target.Clear();
        source.Clear();
    }
}

TEST(CollectionExportOnOneThread, AnEmptyPublicationExportsNothingAndSucceeds) {
    CSkinModel source(nullptr, nullptr, nullptr);
    CSkinModel target(nullptr, nullptr, nullptr);
    source.SetName("m");
    // The parameter is registered but never exposed, so there is nothing to export, which counts
    // as success and not as failure.
    ASSERT_TRUE(source.AddParam("a", new CCaptureParam, nullptr, 1));
    EXPECT_TRUE(AppEngine::ExportCollection(target, source, nullptr));
    EXPECT_EQ(nullptr, target.GetObjectsDictionary().Find("m.a"));
}

// The removal takes what the export registered, "m.a" and its sub-objects, and leaves the target's
// own object of the plain identifier "a".
TEST_F(CollectionExport, RemovalTakesThePrefixedIdentifiersTheExportRegistered) {
    Publish("a", new CCaptureParam, &CSkinModel::AddParam);
    Publish("b", new CCaptureString("x"), &CSkinModel::AddString);
    RunOn(targetLoop, [&] {
        // The target gets an object of its own whose identifier equals the source's unprefixed
        // one. A removal that went by the plain identifier would take it by mistake.
        ASSERT_TRUE(target.AddParam("a", new CCaptureParam, nullptr, 1));
        ASSERT_TRUE(AppEngine::ExportCollectionThroughMTProxies(target, source, nullptr));
        // This makes the later checks mean something: the sub-object was registered by the export,
        // so its absence afterwards is the work of the removal.
        ASSERT_NE(nullptr, target.GetObjectsDictionary().Find("m.a.max"));
        AppEngine::RemoveCollectionObjects(target, source);
        for (const char *gone : {"m.a", "m.a.max", "m.b", "m.b.length"})
            EXPECT_EQ(nullptr, target.GetObjectsDictionary().Find(gone)) << gone;
        EXPECT_NE(nullptr, target.GetObjectsDictionary().Find("a"));
        EXPECT_NE(nullptr, target.GetObjectsDictionary().Find("a.max"));
        // A repeated removal no longer finds m.a or m.b, and must not fall back on the target's
        // own "a" instead.
        AppEngine::RemoveCollectionObjects(target, source);
        EXPECT_NE(nullptr, target.GetObjectsDictionary().Find("a")) << "a second removal finds nothing";
    });
}

} // namespace CollectionExportTest
