// The typed lookups of the skin's objects dictionary: an object found through the interface asked
// for, and the two errors, written only when asked for and only to a dictionary that has a log.
#include "Wexel/DataModel/Collection.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/DataModel/Objects/CaptureCurve.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"
#include "Wexel/DataModel/Objects/CaptureString.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/Model/ConstObjectsDictionaryMux.h"
#include "Wexel/SkinEngine/Model/ObjectLookup.h"

#include "SkinEngine/Support/SkinTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ObjectLookupsTest {

using Wexel::AppEngine::CAppObjectsDictionary;
using Wexel::AppEngine::IConstAppObjectsDictionary;
using Wexel::Runtime::CDynamicObject;
using namespace Wexel::DataModel::Objects;

namespace {

// A dictionary with a writable parameter "gain", a read-only parameter "meter", a string "title",
// a curve "shape" and an event "clicked", entered as a skin model enters them: one dynamic object
// per identifier answering for the interfaces of the object's kind and access.
class CLookupFixture : public ::testing::Test {
protected:
    // The dictionary gets the address of m_log, the log in which the tests look for its errors.
    CLookupFixture() : m_dictionary(&m_log) {
        // The number given to CDynamicObject matches the AddInterface calls that follow it: two
        // for a writable object, which answers to both its writable and its const interface, and
        // one for the others. Keep them in step when adding an interface.
        auto *gain = new CDynamicObject(2);
        gain->AddInterface<ICaptureParam>(&m_gain, 0);
        gain->AddInterface<IConstCaptureParam>(&m_gain, 0);
        m_dictionary.Add("gain", gain, 1);
        // The meter is a CCaptureParam just like the gain. What makes it read-only is that its
        // dynamic object offers the const interface alone, so a lookup for ICaptureParam finds the
        // identifier but not the type.
        auto *meter = new CDynamicObject(1);
        meter->AddInterface<IConstCaptureParam>(&m_meter, 0);
        m_dictionary.Add("meter", meter, 1);
        auto *title = new CDynamicObject(2);
        title->AddInterface<ICaptureString>(&m_title, 0);
        title->AddInterface<IConstCaptureString>(&m_title, 0);
        m_dictionary.Add("title", title, 1);
        auto *shape = new CDynamicObject(2);
        shape->AddInterface<ICaptureCurve>(&m_shape, 0);
        shape->AddInterface<IConstCaptureCurve>(&m_shape, 0);
        m_dictionary.Add("shape", shape, 1);
        // An event has a single interface and no const counterpart, so one entry is enough.
        auto *clicked = new CDynamicObject(1);
        clicked->AddInterface<Wexel::Core::IEventProvider>(&m_clicked, 0);
        m_dictionary.Add("clicked", clicked, 1);
    }

    // Members are destroyed in reverse order. The dictionary comes last so that it goes first,
    // while the log it writes to and the objects its interfaces point to are still alive.
    SkinTest::CLog m_log;
    CCaptureParam m_gain;
    CCaptureParam m_meter;
    CCaptureString m_title{nullptr};
    CCaptureCurve m_shape{nullptr, false};
    Wexel::Core::CEventProvider m_clicked;
    CAppObjectsDictionary m_dictionary;
};

struct CLookupCase {
    // Used in the trace of a failing case; the lookup itself is done by find.
    const char *lookup;
    // The lookups return pointers to unrelated interfaces. Turning the results into const void *
    // lets them share one table, at the price that a case can test for null but not for the right
    // object.
    std::function<const void *(const IConstAppObjectsDictionary &, const char *)> find;
    const char *id;
    bool found;
    // The message without the log's "E: " prefix, or null when the lookup must write nothing at
    // all.
    const char *error;
};

} // namespace

TEST_F(CLookupFixture, EachLookupFindsItsKindAndNamesTheKindItWanted) {
    using D = const IConstAppObjectsDictionary &;
    // Two kinds of miss are told apart. An identifier that exists but lacks the interface is a
    // wrong object type, and the message names the kind that was wanted: "meter" through GetParam
    // fails as a parameter, while GetConstParam finds it. An identifier that is not in the
    // dictionary does not exist, whatever the lookup wanted. "Gain" belongs to the second kind,
    // because identifiers are case-sensitive. A null identifier is reported as an empty one, so
    // its message starts with the colon.
    const std::vector<CLookupCase> cases = {
        {"GetParam", [](D d, const char *id) -> const void * { return d.GetParam(id, true); }, "gain", true, nullptr},
        {"GetParam", [](D d, const char *id) -> const void * { return d.GetParam(id, true); }, "meter", false,
         "meter: Unknown parameter identifier (wrong object type)."},
        {"GetConstParam", [](D d, const char *id) -> const void * { return d.GetConstParam(id, true); }, "gain", true,
         nullptr},
        {"GetConstParam", [](D d, const char *id) -> const void * { return d.GetConstParam(id, true); }, "meter", true,
         nullptr},
        {"GetConstParam", [](D d, const char *id) -> const void * { return d.GetConstParam(id, true); }, "title", false,
         "title: Unknown read only parameter identifier (wrong object type)."},
        {"GetString", [](D d, const char *id) -> const void * { return d.GetString(id, true); }, "title", true,
         nullptr},
        {"GetConstString", [](D d, const char *id) -> const void * { return d.GetConstString(id, true); }, "gain",
         false, "gain: Unknown read only string identifier (wrong object type)."},
        {"GetCurve", [](D d, const char *id) -> const void * { return d.GetCurve(id, true); }, "shape", true, nullptr},
        {"GetConstCurve", [](D d, const char *id) -> const void * { return d.GetConstCurve(id, true); }, "gain", false,
         "gain: Unknown read only curve identifier (wrong object type)."},
        {"GetSurface", [](D d, const char *id) -> const void * { return d.GetSurface(id, true); }, "shape", false,
         "shape: Unknown surface identifier (wrong object type)."},
        {"GetConstSurface", [](D d, const char *id) -> const void * { return d.GetConstSurface(id, true); }, "shape",
         false, "shape: Unknown read only surface identifier (wrong object type)."},
        {"GetCustomProperty", [](D d, const char *id) -> const void * { return d.GetCustomProperty(id, true); }, "gain",
         false, "gain: Unknown custom property identifier (wrong object type)."},
        {"GetConstCustomProperty",
         [](D d, const char *id) -> const void * { return d.GetConstCustomProperty(id, true); }, "gain", false,
         "gain: Unknown read only custom property identifier (wrong object type)."},
        {"GetAction", [](D d, const char *id) -> const void * { return d.GetAction(id, true); }, "gain", false,
         "gain: Unknown action identifier (wrong object type)."},
        {"GetConstCollection", [](D d, const char *id) -> const void * { return d.GetConstCollection(id, true); },
         "gain", false, "gain: Unknown read only collection identifier (wrong object type)."},
        {"GetEventProvider", [](D d, const char *id) -> const void * { return d.GetEventProvider(id, true); },
         "clicked", true, nullptr},
        {"GetEventProvider", [](D d, const char *id) -> const void * { return d.GetEventProvider(id, true); }, "title",
         false, "title: Unknown event identifier (wrong object type)."},
        {"GetObject", [](D d, const char *id) -> const void * { return d.GetObject(id, true); }, "clicked", true,
         nullptr},
        {"GetParam", [](D d, const char *id) -> const void * { return d.GetParam(id, true); }, "Gain", false,
         "Gain: Unknown identifier (object does not exist)."},
        {"GetObject", [](D d, const char *id) -> const void * { return d.GetObject(id, true); }, "missing", false,
         "missing: Unknown identifier (object does not exist)."},
        {"GetConstParam", [](D d, const char *id) -> const void * { return d.GetConstParam(id, true); }, nullptr, false,
         ": Unknown identifier (object does not exist)."},
    };
    for (const CLookupCase &c : cases) {
        // The null identifier needs its own text here, since a std::string must not be built from
        // a null pointer.
        SCOPED_TRACE(std::string(c.lookup) + "(" + (c.id ? c.id : "null") + ")");
        // The log belongs to the fixture and is shared by all cases of the loop, so the error of
        // the previous case has to go first.
        m_log.Clear();
        EXPECT_EQ(c.find(m_dictionary, c.id) != nullptr, c.found);
        // All entries are compared, not just the errors, so a stray information line would fail
        // the case too.
        if (c.error)
            EXPECT_EQ(m_log.Entries(), std::vector<std::string>{std::string("E: ") + c.error});
        else
            EXPECT_TRUE(m_log.Entries().empty());
    }
}

TEST_F(CLookupFixture, TheFoundInterfaceIsTheRegisteredObjects) {
    // The casts turn the object's address into that of the interface before comparing, as the two
    // may differ when a class has several bases.
    EXPECT_EQ(m_dictionary.GetParam("gain", true), static_cast<ICaptureParam *>(&m_gain));
    EXPECT_EQ(m_dictionary.GetConstString("title", true), static_cast<IConstCaptureString *>(&m_title));
    EXPECT_EQ(m_dictionary.GetEventProvider("clicked", true), &m_clicked);
    // GetObject asks for no interface and returns the dynamic object itself, the same pointer as
    // Find.
    EXPECT_EQ(m_dictionary.GetObject("gain", true), m_dictionary.Find("gain"));
}

TEST_F(CLookupFixture, NothingIsReportedUnlessAskedOrWithoutALog) {
    // One miss of each kind: an unknown identifier, then a known one of the wrong type. Both
    // return null without a word when the second argument is false.
    EXPECT_EQ(m_dictionary.GetParam("missing", false), nullptr);
    EXPECT_EQ(m_dictionary.GetParam("meter", false), nullptr);
    EXPECT_TRUE(m_log.Entries().empty());

    // With the log taken away, the same two lookups ask for a report and still must return null
    // without failing. The old log must stay empty, which shows that the dictionary has let go of
    // it.
    m_dictionary.SetMessageLog(nullptr);
    EXPECT_EQ(m_dictionary.GetParam("missing", true), nullptr);
    EXPECT_EQ(m_dictionary.GetParam("meter", true), nullptr);
    EXPECT_TRUE(m_log.Entries().empty());
}

TEST_F(CLookupFixture, AChainedViewLooksUpThroughItsDictionariesAndReportsToItsOwnLog) {
    // This dictionary is empty and has no log, so whatever the view finds comes from m_dictionary.
    CAppObjectsDictionary outer;
    Wexel::AppEngine::CConstObjectsDictionaryMux view(m_dictionary, outer);
    SkinTest::CLog viewLog;
    view.SetMessageLog(&viewLog);
    EXPECT_NE(view.GetParam("gain", true), nullptr);
    EXPECT_EQ(view.GetParam("nothing", true), nullptr);
    EXPECT_EQ(viewLog.Errors(), std::vector<std::string>{"nothing: Unknown identifier (object does not exist)."});
    // m_dictionary has a log of its own, yet the miss is not written there: the view searches its
    // dictionaries quietly and reports once, to viewLog.
    EXPECT_TRUE(m_log.Entries().empty());
}

TEST_F(CLookupFixture, TheFindLookupsReportToTheLogGivenUnderTheCallersTypeName) {
    using namespace Wexel::AppEngine;
    SkinTest::CLog caller;
    EXPECT_EQ(FindParam(m_dictionary, "gain", &caller, "parameter"), static_cast<ICaptureParam *>(&m_gain));
    // The last argument goes into the message word for word, between "Unknown" and "identifier". A
    // caller can therefore say what the parameter was meant for, as "target parameter" does here.
    EXPECT_EQ(FindParam(m_dictionary, "meter", &caller, "target parameter"), nullptr);
    EXPECT_EQ(FindConstParam(m_dictionary, "meter", &caller, "read only parameter"),
              static_cast<IConstCaptureParam *>(&m_meter));
    EXPECT_EQ(FindString(m_dictionary, "title", &caller, "string"), static_cast<ICaptureString *>(&m_title));
    EXPECT_EQ(FindConstString(m_dictionary, "gain", &caller, "read only string"), nullptr);
    EXPECT_EQ(FindAction(m_dictionary, "missing", &caller, "action"), nullptr);
    // A null log turns reporting off, so this miss leaves no entry below.
    EXPECT_EQ(FindAction(m_dictionary, "gain", nullptr, "action"), nullptr);
    // Seven lookups leave three errors: three succeeded and one had no log. The message for an
    // identifier that does not exist leaves out the type name, so "action" does not appear in it.
    EXPECT_EQ(caller.Errors(),
              (std::vector<std::string>{"meter: Unknown target parameter identifier (wrong object type).",
                                        "gain: Unknown read only string identifier (wrong object type).",
                                        "missing: Unknown identifier (object does not exist)."}));
    EXPECT_TRUE(m_log.Entries().empty()) << "the dictionary's own log is not the caller's";
}

TEST_F(CLookupFixture, AParametersInformationIsFoundUnderItsOwnIdentifier) {
    auto *info = new CDynamicObject(1);
    // The const_cast is needed to pass the address from GetInfo to AddInterface. The interface
    // registered is still the const one, so lookups hand out read-only access.
    info->AddInterface<IConstParamInfo>(const_cast<IConstParamInfo *>(&m_gain.GetInfo()), 0);
    m_dictionary.Add("gain.info", info, 1);
    EXPECT_EQ(m_dictionary.GetParamInfo("gain.info", true), &m_gain.GetInfo());
    // The information is not reachable through the parameter's own identifier, because the object
    // under "gain" offers the two parameter interfaces and nothing else.
    EXPECT_EQ(m_dictionary.GetParamInfo("gain", true), nullptr);
    EXPECT_EQ(m_log.Errors(), std::vector<std::string>{"gain: Unknown parameter info identifier (wrong object type)."});
}

} // namespace ObjectLookupsTest
