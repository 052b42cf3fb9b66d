// The deferred connections of a skin's build: the object named by identifier is looked up only
// when the command runs, handed to the target in the form the command carries, and a miss (no
// object, wrong kind, no identifier) is reported by the lookup and leaves the target untouched.
#include "Wexel/DataModel/Objects/CaptureLinks.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"
#include "Wexel/DataModel/Objects/CaptureParamLink.h"
#include "Wexel/DataModel/Objects/CaptureString.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/Model/ConnectCommand.h"

#include "SkinEngine/Support/SkinTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ConnectCommandTest {

using Wexel::AppEngine::CAppObjectsDictionary;
using Wexel::AppEngine::TConnectByRefCommand;
using Wexel::AppEngine::TConnectByRefWithIdCommand;
using Wexel::AppEngine::TConnectCommand;
using Wexel::Runtime::CDynamicObject;
using Wexel::Runtime::IDynamicObject;
using namespace Wexel::DataModel::Objects;

namespace {

// Registers a dictionary entry that exposes the parameter under one or two interfaces. The
// read-only interface is added in both cases and the writable one only on request, so a lookup
// asking for `ICaptureParam` finds nothing usable in an entry made with `writable` false. The
// entry stores the address of `param` and not a copy, which is why the tests can later compare
// pointers with the original object.
void AddParam(CAppObjectsDictionary &dictionary, const char *id, CCaptureParam &param, bool writable) {
    auto *entry = new CDynamicObject(2);
    if (writable)
        entry->AddInterface<ICaptureParam>(&param, 0);
    entry->AddInterface<IConstCaptureParam>(&param, 0);
    dictionary.Add(id, entry, 1);
}

// Notes what it was connected to and answers false, which the command must not pass on.
struct CNamedTarget {
    // Keeps the name as a `std::string` copy, so the recorded text does not depend on how long the
    // caller's pointer lives. `name` must not be null, since a string cannot be built from a null
    // pointer; the command's fallback to the identifier is what guarantees that here.
    bool Bind(const char *name, IConstCaptureParam &param) {
        bound.emplace_back(name, &param);
        return false;
    }
    // Returns nothing, unlike `Bind`, so the by-reference commands are exercised with both a void
    // and a bool member function.
    void Watch(IConstCaptureParam &param) { watched = &param; }
    // Calls are kept in order, with repeats, so a test can check the sequence and the number of
    // bindings as well as the pointers.
    std::vector<std::pair<std::string, IConstCaptureParam *>> bound;
    IConstCaptureParam *watched = nullptr;
};

// Gives the tests an empty dictionary that reports into a log they can read, plus two parameters
// that are not registered yet. Tests choose the identifiers and the writability themselves through
// `AddParam`.
class CConnectFixture : public ::testing::Test {
protected:
    CConnectFixture() : m_dictionary(&m_log) {}

    // Declared before the dictionary because members are built in declaration order and the
    // dictionary's constructor receives the address of the log. Destruction runs the other way
    // round, so the log also outlives the dictionary.
    SkinTest::CLog m_log;
    CAppObjectsDictionary m_dictionary;
    CCaptureParam m_source;
    CCaptureParam m_target;
};

} // namespace

// Both commands are built while the dictionary is still empty and the entries are added
// afterwards. A lookup made in the constructor would miss and leave a message, so success together
// with an empty log shows that the search happens in `Execute`.
TEST_F(CConnectFixture, ALinkFindsEndsDeclaredAfterItsCommandsWereMade) {
    CCaptureParamLink link;
    link.Enable(true);
    TConnectCommand<CCaptureParamLink, IConstCaptureParam> from(m_dictionary, &link, &CCaptureParamLink::Connect,
                                                                "source");
    TConnectCommand<CCaptureParamLink, ICaptureParam> to(m_dictionary, &link, &CCaptureParamLink::SetTarget, "target");
    // Both ranges are widened to 10 so that the 4 set below fits on either side, and the value
    // read at the end is the one the link carried over.
    m_source.GetInfoRecord().SetMax(10);
    m_target.GetInfoRecord().SetMax(10);
    m_source.SetValue(4);
    // Read-only access is enough for the source, because `Connect` takes an `IConstCaptureParam`.
    // The target has to be writable, because `SetTarget` takes an `ICaptureParam`.
    AddParam(m_dictionary, "source", m_source, false);
    AddParam(m_dictionary, "target", m_target, true);

    EXPECT_TRUE(from.Execute());
    EXPECT_TRUE(to.Execute());
    EXPECT_EQ(link.GetSource(), &m_source);
    EXPECT_EQ(link.GetTarget(), &m_target);
    // The source was set to 4 before the link had any ends, so the target gets its value from the
    // act of connecting and not from a later change of the source.
    EXPECT_EQ(m_target.GetValue(), 4);
    EXPECT_TRUE(m_log.Entries().empty());
}

// The source entry is writable and still satisfies the read-only request, because `AddParam` adds
// both interfaces. The reverse does not hold: "meter" offers the read-only interface alone, so the
// command asking for `ICaptureParam` fails and never calls `SetTarget`.
TEST_F(CConnectFixture, AReadOnlyTargetIsTheWrongKindAndTheLinkKeepsOnlyItsSource) {
    AddParam(m_dictionary, "source", m_source, true);
    AddParam(m_dictionary, "meter", m_target, false);
    CCaptureParamLink link;
    TConnectCommand<CCaptureParamLink, IConstCaptureParam> from(m_dictionary, &link, &CCaptureParamLink::Connect,
                                                                "source");
    TConnectCommand<CCaptureParamLink, ICaptureParam> to(m_dictionary, &link, &CCaptureParamLink::SetTarget, "meter");
    EXPECT_TRUE(from.Execute());
    EXPECT_FALSE(to.Execute());
    EXPECT_EQ(link.GetSource(), &m_source);
    EXPECT_EQ(link.GetTarget(), nullptr);
    // The identifier exists here, so the lookup complains about the object type. A missing
    // identifier gives the other message, "object does not exist", checked in the next test.
    EXPECT_EQ(m_log.Errors(), std::vector<std::string>{"meter: Unknown parameter identifier (wrong object type)."});
}

// The link is first connected to a real text. If a failed command still called `Connect` with a
// null pointer, the source would be lost, and the final comparison with `&text` would catch it.
TEST_F(CConnectFixture, MissesAreReportedEachTimeAndLeaveTheTargetAsItWas) {
    CCaptureString text;
    CCaptureStringLink link;
    auto *entry = new CDynamicObject(1);
    entry->AddInterface<IConstCaptureString>(&text, 0);
    m_dictionary.Add("text", entry, 1);
    TConnectCommand<CCaptureStringLink, IConstCaptureString> first(m_dictionary, &link, &CCaptureStringLink::Connect,
                                                                   "text");
    ASSERT_TRUE(first.Execute());

    // The commands are held and run through the `TIReturnCommand<bool>` interface, the view a
    // caller has when it keeps commands of different target types in one list.
    std::vector<std::unique_ptr<Wexel::Core::TIReturnCommand<bool>>> misses;
    // The same unknown identifier is used twice on purpose: two equal messages are expected, so
    // the lookup does not remember or suppress a miss it has already reported.
    misses.emplace_back(new TConnectCommand<CCaptureStringLink, IConstCaptureString>(
        m_dictionary, &link, &CCaptureStringLink::Connect, "nowhere"));
    misses.emplace_back(new TConnectCommand<CCaptureStringLink, IConstCaptureString>(
        m_dictionary, &link, &CCaptureStringLink::Connect, "nowhere"));
    misses.emplace_back(new TConnectCommand<CCaptureStringLink, IConstCaptureString>(m_dictionary, &link,
                                                                                     &CCaptureStringLink::Connect, ""));
    // A null identifier is accepted and reported exactly like the empty one above, with nothing in
    // front of the colon.
    misses.emplace_back(new TConnectCommand<CCaptureStringLink, IConstCaptureString>(
        m_dictionary, &link, &CCaptureStringLink::Connect, nullptr));
    for (auto &command : misses)
        EXPECT_FALSE(command->Execute());
    EXPECT_EQ(link.GetSource(), &text);
    EXPECT_EQ(m_log.Errors(), (std::vector<std::string>{"nowhere: Unknown identifier (object does not exist).",
                                                        "nowhere: Unknown identifier (object does not exist).",
                                                        ": Unknown identifier (object does not exist).",
                                                        ": Unknown identifier (object does not exist)."}));
}

// Three commands share one entry and one target. `watch` passes the object alone, `aliased` passes
// the given name "level", and `plain` has a null name and therefore passes the identifier "gain".
// `Bind` answers false both times, yet `Execute` must return true, because its result tells
// whether the object was found.
TEST_F(CConnectFixture, ByReferenceCommandsPassTheObjectAndANameThatFallsBackToTheIdentifier) {
    AddParam(m_dictionary, "gain", m_source, true);
    CNamedTarget target;
    TConnectByRefCommand<CNamedTarget, IConstCaptureParam> watch(m_dictionary, &target, &CNamedTarget::Watch, "gain");
    TConnectByRefWithIdCommand<CNamedTarget, IConstCaptureParam> aliased(m_dictionary, &target, &CNamedTarget::Bind,
                                                                         "gain", "level");
    TConnectByRefWithIdCommand<CNamedTarget, IConstCaptureParam> plain(m_dictionary, &target, &CNamedTarget::Bind,
                                                                       "gain", nullptr);
    EXPECT_TRUE(watch.Execute());
    EXPECT_TRUE(aliased.Execute());
    EXPECT_TRUE(plain.Execute());
    EXPECT_EQ(target.watched, &m_source);
    using Binding = std::pair<std::string, IConstCaptureParam *>;
    // The order follows the order of execution, and both pairs hold the same address: the name
    // changes what the target is told, not which object is looked up.
    EXPECT_EQ(target.bound, (std::vector<Binding>{{"level", &m_source}, {"gain", &m_source}}));
}

// Asking for `IDynamicObject` yields the dictionary entry itself instead of one of the interfaces
// stored in it, so the pointer equals the result of `Find`. The test also shows that the target
// may be a plain `int` and the action a lambda instead of a member function.
TEST_F(CConnectFixture, AnyObjectIsFoundWithoutATypeCheck) {
    AddParam(m_dictionary, "gain", m_source, true);
    std::vector<std::pair<std::string, IDynamicObject *>> members;
    int group = 0;
    TConnectByRefWithIdCommand<int, IDynamicObject> member(
        m_dictionary, &group,
        [&members](int &, const char *name, IDynamicObject &object) { members.emplace_back(name, &object); }, "gain",
        nullptr);
    EXPECT_TRUE(member.Execute());
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].first, "gain");
    EXPECT_EQ(members[0].second, m_dictionary.Find("gain"));
}

} // namespace ConnectCommandTest
