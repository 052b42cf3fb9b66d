// Custom action types: registration by name, the pre-processing that marks the identifiers an
// action looks up, actions created only when used, connected at the link stage with the loading
// log, run and disconnected through the model's action.
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/SkinEngine/Model/CustomActionType.h"

#include "SkinEngine/Support/ActionTestSupport.h"
#include "SkinEngine/Support/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace CustomActionTypeTest {

using ActionTest::CCountingActionFactory;
using ActionTest::CCustomRecord;
using SkinTest::CModelDocument;

// A factory that only counts its teardowns.
class CCountedFactory : public CCountingActionFactory {
public:
    // Keeps a reference to the counter, so the counter has to outlive the factory; a factory owned
    // by a document may be destroyed as late as the document itself.
    CCountedFactory(CCustomRecord &record, int &deleted) : CCountingActionFactory(record), m_deleted(deleted) {}
    ~CCountedFactory() override { ++m_deleted; }

private:
    int &m_deleted;
};

// Covers the name rules and the ownership flag together. A taken, empty or null name is refused,
// while "count" is accepted beside "Count" because names are compared with case. With the flag set
// to true, ownership passes even when registration is refused, so the rejected factory is
// destroyed at once.
TEST(CustomActionType, RegistersUnderAFreeNameOnly) {
    struct CCase {
        const char *name;
        bool registered;
    };
    const CCase cases[] = {{"Count", false}, {"", false}, {nullptr, false}, {"Other", true}, {"count", true}};
    CCustomRecord record;
    // Sized once and never resized, because the factories hold references to its elements. It also
    // stands before `document`, as does `record`, so both are still alive when the document
    // destroys the factories it accepted.
    std::vector<int> deletions(std::size(cases));
    CModelDocument document;
    ASSERT_TRUE(document.Factory().RegisterCustomActionFactory("Count", new CCountingActionFactory(record), true));
    // Registration already hands the document's log to the factory, before any action is created.
    EXPECT_EQ(record.factoryLog, &document.Log());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const CCase &c = cases[i];
        SCOPED_TRACE(c.name ? c.name : "(null)");
        EXPECT_EQ(
            document.Factory().RegisterCustomActionFactory(c.name, new CCountedFactory(record, deletions[i]), true),
            c.registered);
        // A count of 1 after a refusal means the factory was deleted exactly once inside the call;
        // 0 after a success means it now lives with the document.
        EXPECT_EQ(deletions[i], c.registered ? 0 : 1);
    }
    CCustomRecord borrowedRecord;
    int deleted = 0;
    {
        // Lives on the stack and is registered with ownership false, so neither the refusal under
        // "Count" nor the later unregistration may delete it. Deleting it would be a `delete` on a
        // stack object.
        CCountedFactory borrowed(borrowedRecord, deleted);
        EXPECT_FALSE(document.Factory().RegisterCustomActionFactory("Count", &borrowed, false));
        EXPECT_TRUE(document.Factory().RegisterCustomActionFactory("Borrowed", &borrowed, false));
        EXPECT_TRUE(document.Factory().UnregisterCustomActionFactory("Borrowed"));
        // The second removal fails because the first one has already freed the name.
        EXPECT_FALSE(document.Factory().UnregisterCustomActionFactory("Borrowed"));
        // Has to be checked inside the block: when the block ends, the local factory's own
        // destructor raises the counter.
        EXPECT_EQ(deleted, 0);
    }
    EXPECT_TRUE(document.Factory().UnregisterCustomActionFactory("Count"));
    // The document loaded nothing before this point. With "Count" unregistered the type is
    // unknown, and the failure shows up both as a message naming the type and as the general one
    // that ends the load.
    EXPECT_FALSE(document.Load("<ACTION type='Count' id='c'/>"));
    EXPECT_EQ(document.Log().Errors(),
              (std::vector<std::string>{"Count: unkown action type", "Fatal error: model parsing failed"}));
}

// Registers the counting factory before a test loads anything, since an action type must be known
// when the model is parsed. The document owns the factory.
class CustomAction : public ::testing::Test {
protected:
    CustomAction() {
        m_document.Factory().RegisterCustomActionFactory("Count", new CCountingActionFactory(m_record), true);
    }

    // Must come before `m_document`: the factory keeps writing to this record, and the document
    // that owns it is destroyed first, in reverse order of declaration.
    CCustomRecord m_record;
    CModelDocument m_document;
};

// The exposed list keeps "c", and the action's own search for its target keeps "gain"; nothing
// mentions "mix", so it is dropped. Passing true to `Load` turns on the pre-processing pass that
// makes this selection.
TEST_F(CustomAction, ThePreParseMarksWhatItLooksUpAndTheLinkStageFindsIt) {
    ASSERT_TRUE(m_document.Load("<PARAM id='gain'/><PARAM id='mix'/>"
                                "<ACTION type='Count' id='c' target='gain'/>"
                                "<EXPOSED_OBJECTS object_ids='c'/>",
                                true));
    EXPECT_TRUE(m_document.Has("gain"));
    EXPECT_FALSE(m_document.Has("mix"));
    // The action connects twice. In the pre-processing pass no object exists yet, so the search
    // returns null and serves only to mark the identifier; at the link stage the same search
    // returns the real "gain".
    ASSERT_EQ(m_record.found.size(), 2u);
    EXPECT_EQ(m_record.found[0], nullptr);
    EXPECT_EQ(m_record.found[1], m_document.Objects().Find("gain"));
    // Pre-processing runs without a log; the link stage with the loading log, and the previous
    // log is back afterwards.
    EXPECT_EQ(m_record.logs, (std::vector<Wexel::Core::IMessageLog *>{nullptr, &m_document.Log()}));
    // One action is made for the pre-processing pass and one for the model. The first has been
    // deleted by now and the second is still in use.
    EXPECT_EQ(m_record.made, 2);
    EXPECT_EQ(m_record.deleted, 1);
}

// The target "gain" is not declared anywhere, yet the load succeeds. The action connects once,
// during pre-processing, where a miss is not reported, and is dropped before the link stage could
// look for it again. Two made and two deleted shows that neither pass leaves an instance behind.
TEST_F(CustomAction, AnActionNothingRefersToIsDroppedInBothPasses) {
    ASSERT_TRUE(m_document.Load("<ACTION type='Count' id='unused' target='gain'/>", true));
    EXPECT_FALSE(m_document.Has("unused"));
    EXPECT_EQ(m_record.made, 2);
    EXPECT_EQ(m_record.deleted, 2);
    EXPECT_EQ(m_record.connects, 1);
}

// Builds its own record and document for the cases, so errors and counts from one do not leak into
// the next. An empty id adds a message of its own before the general failure, while
// `invalid='true'` produces the general failure alone.
TEST_F(CustomAction, ReportsAnEmptyIdOnceAndAFactoryWithoutActionSilently) {
    struct CCase {
        const char *content;
        std::vector<std::string> errors;
    };
    const CCase cases[] = {
        {"<ACTION type='Count' id=''/>",
         {"Cannot create action of type Count: id field is empty.", "Fatal error: model parsing failed"}},
        {"<ACTION type='Count' id='c' invalid='true'/>", {"Fatal error: model parsing failed"}},
    };
    for (const CCase &c : cases) {
        SCOPED_TRACE(c.content);
        CCustomRecord record;
        CModelDocument document;
        document.Factory().RegisterCustomActionFactory("Count", new CCountingActionFactory(record), true);
        EXPECT_FALSE(document.Load(c.content));
        EXPECT_EQ(document.Log().Errors(), c.errors);
        EXPECT_FALSE(document.Has("c"));
        // Compared while the document is still alive, so an action created before the failure must
        // have been destroyed by the failed load and not merely by the document's destructor.
        EXPECT_EQ(record.made, record.deleted);
    }
}

// A failing connection makes `Load` return false but does not undo the creation: the object stays
// in the dictionary under its id, so a false result does not mean an empty model.
TEST_F(CustomAction, AFailedConnectionIsReportedAndTheActionStays) {
    EXPECT_FALSE(m_document.Load("<ACTION type='Count' id='c' target='missing'/>"));
    EXPECT_EQ(m_document.Log().Errors(),
              (std::vector<std::string>{"missing: not found", "Fatal error: model parsing failed"}));
    EXPECT_TRUE(m_document.Has("c"));
}

// Exposing "c.enabled" is enough to keep both the parameter and the action behind it through
// pre-processing. The first `Execute` finds the action disabled and runs nothing; after the
// parameter is set to 1 the next two calls count, which gives 2.
TEST_F(CustomAction, RunsWhileEnabledAndIsDisconnectedWithTheModel) {
    ASSERT_TRUE(m_document.Load("<ACTION type='Count' id='c' enabled='false' name='Counter'/>"
                                "<EXPOSED_OBJECTS object_ids='c.enabled'/>",
                                true));
    auto *action = m_document.Objects().GetAction("c", false);
    ASSERT_NE(action, nullptr);
    EXPECT_STREQ(action->GetInfo().GetName(), "Counter");
    // A cross-cast from the action interface to the command interface of the same object. It gives
    // null if the object does not implement both, hence the assertion before use.
    auto *command = dynamic_cast<Wexel::Core::ICommand *>(action);
    ASSERT_NE(command, nullptr);
    command->Execute();
    EXPECT_EQ(m_record.runs, 0);
    m_document.Param("c.enabled").SetValue(1);
    command->Execute();
    command->Execute();
    EXPECT_EQ(m_record.runs, 2);

    // Taken just before the call so that only the disconnection caused by `DisconnectAll` is
    // measured, whatever was counted while loading.
    const int before = m_record.disconnects;
    m_document.Model().DisconnectAll();
    EXPECT_EQ(m_record.disconnects, before + 1);
    // The wrapper keeps its command: the action still runs its custom action.
    command->Execute();
    EXPECT_EQ(m_record.runs, 3);
}

} // namespace CustomActionTypeTest
