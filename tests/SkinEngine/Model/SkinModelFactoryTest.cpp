// The model factory's two passes and its build: which objects a pre-parse leaves out, the
// messages of the build in order, its fatal error, the model's "alive" switch and refresh times,
// and models of a realistic size built and torn down.
#include "Wexel/Core/System/Threads/RefreshTime.h"
#include "Wexel/DataModel/AppEngine/ModelState.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"
#include "Wexel/DataModel/Objects/CaptureString.h"

#include "SkinEngine/Support/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace SkinModelFactoryTest {

using SkinTest::CModelDocument;
using Wexel::Runtime::CDynamicObject;

namespace {

// Compared as a whole with the log's information messages, so a missing, additional, reworded or
// swapped step fails the tests that use it.
const std::vector<std::string> kBuildSteps = {
    "Pre-Linking objects (managing dynamic collections)...",
    "Pre-Compiling Collections...",
    "Storing objects information...",
    "Setting up collections count...",
    "Linking objects...",
    "Executing Post Build Commands",
    "Cleaning...",
};

// Takes the first list by value, so the append changes a copy and the caller's list, such as a
// shared constant, stays as it was.
std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string> &second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// An object that polls on a timer, as the plug-in's exported objects do.
class CRefreshed : public Wexel::Core::IRefreshTime {
public:
    void SetRefreshTime(int milliseconds) override { m_time = milliseconds; }
    int GetRefreshTime() const override { return m_time; }

private:
    // The starting value tells "left alone" from "set": the refresh test expects 50 wherever no
    // attribute applies.
    int m_time = 50;
};

} // namespace

TEST(ModelBuild, ReportsItsStepsInOrderAfterEachPass) {
    CModelDocument withoutPrePass;
    ASSERT_TRUE(withoutPrePass.Load("<PARAM id='a'/>"));
    EXPECT_EQ(withoutPrePass.Log().Of('I'), Joined({"Parsing the model..."}, kBuildSteps));
    EXPECT_TRUE(withoutPrePass.Log().Errors().empty());

    CModelDocument withPrePass;
    ASSERT_TRUE(withPrePass.Load("<PARAM id='a'/>", true));
    // The pre-pass puts one message in front and changes nothing after it; the build steps are
    // reported once, not once per pass.
    EXPECT_EQ(withPrePass.Log().Of('I'), Joined({"Pre-Parsing the model...", "Parsing the model..."}, kBuildSteps));
}

TEST(ModelBuild, ABrokenDocumentIsAFatalErrorOfThePassThatReadsIt) {
    CModelDocument document;
    // The element is never closed, so the first pass to read the text fails. With a pre-pass that
    // is the pre-parse, and the absence of "Parsing the model..." below shows that the full parse
    // was not started.
    EXPECT_FALSE(document.Load("<PARAM id='a'>", true));
    EXPECT_EQ(document.Log().Errors().back(), "Fatal error: model parsing failed");
    EXPECT_EQ(document.Log().Of('I'), std::vector<std::string>{"Pre-Parsing the model..."});

    CModelDocument fullPass;
    EXPECT_FALSE(fullPass.Load("<PARAM id='a'><PARAM>", false));
    EXPECT_EQ(fullPass.Log().Errors().back(), "Fatal error: model parsing failed");
}

TEST(ModelBuild, AFailedConnectionFailsTheBuildWhileTheOtherStepsStillRun) {
    CModelDocument document;
    // The first link names a source that does not exist and the second is valid. The order
    // matters: the valid one comes after the failure, so its working shows that linking went on.
    EXPECT_FALSE(document.Load("<PARAM id='b' max='1'/><PARAM id='c' max='1'/>"
                               "<PARAM_LINK from='nothing' to='b'/><PARAM_LINK from='b' to='c'/>"));
    EXPECT_EQ(document.Log().Errors(), (std::vector<std::string>{"nothing: Unknown identifier (object does not exist).",
                                                                 "Fatal error: model parsing failed"}));
    EXPECT_TRUE(document.Log().Contains("Cleaning..."));
    EXPECT_TRUE(document.Model().IsEnabled());
    // The value reaches "c" through the second link, and the model is enabled, although Load
    // returned false. A caller that ignores the result therefore holds a working model with one
    // connection less.
    document.Param("b").SetValue(0.5);
    EXPECT_EQ(document.Param("c").GetValue(), 0.5);

    // Only what was queued since runs in a later build: the failed command is gone.
    document.Log().Clear();
    EXPECT_TRUE(document.Factory().BuildModel());
    EXPECT_TRUE(document.Log().Errors().empty());
}

TEST(ModelBuild, APrePassLeavesOutWhatNothingUses) {
    // One object for each way of being used: "shown" and "kept" by their own attribute, "source"
    // and "target" as the ends of a link, "text" through the list of exposed objects. "unused" has
    // no attribute, and "both" has the two attributes with negative values, which count as not
    // being set.
    const char *const content = "<PARAM id='unused'/><PARAM id='shown' exposed='true'/>"
                                "<PARAM id='kept' persistent='true'/><PARAM id='source'/><PARAM id='target'/>"
                                "<PARAM id='both' exposed='false' persistent='no'/><STRING id='text'/>"
                                "<PARAM_LINK from='source' to='target'/><EXPOSED_OBJECTS object_ids='text'/>";
    CModelDocument used;
    ASSERT_TRUE(used.Load(content, true));
    for (const char *id : {"shown", "kept", "source", "target", "text"})
        EXPECT_TRUE(used.Has(id)) << id;
    for (const char *id : {"unused", "both"})
        EXPECT_FALSE(used.Has(id)) << id;
    EXPECT_NE(used.Model().GetPersistentObjects().Find("kept"), nullptr);
    EXPECT_NE(used.Model().GetExposedObjects().Find("text"), nullptr);

    // Without a pre-pass nothing is known to be unused, so the same text gives all seven objects.
    CModelDocument everything;
    ASSERT_TRUE(everything.Load(content, false));
    for (const char *id : {"unused", "both", "shown", "kept", "source", "target", "text"})
        EXPECT_TRUE(everything.Has(id)) << id;

    // A pre-parse of its own tells its caller what the document uses (a model file's loader
    // exports only those of the plug-in's objects); the document's own objects are then all made,
    // for the skins that come later to find.
    CModelDocument separate;
    const std::string document = std::string("<MODEL>") + content + "</MODEL>";
    ASSERT_TRUE(separate.Factory().PreParseModelText(document.c_str()));
    EXPECT_TRUE(separate.Factory().IsUsedIdentifier("source"));
    EXPECT_FALSE(separate.Factory().IsUsedIdentifier("unused"));
    // The same factory has just pre-parsed this text and still knows that "unused" is not used,
    // yet this parse makes it. What a separate pre-parse finds must not filter the parse that
    // follows.
    ASSERT_TRUE(separate.Factory().ParseModelText(document.c_str(), true));
    for (const char *id : {"unused", "both", "shown", "kept", "source", "target", "text"})
        EXPECT_TRUE(separate.Has(id)) << id;
}

TEST(ModelBuild, ALinkWithoutItsTargetIsReportedByBothPasses) {
    CModelDocument document;
    EXPECT_FALSE(document.Load("<PARAM id='a'/><PARAM_LINK from='a'/>", true));
    // The message appears once per pass, so an invalid link found by the pre-parse does not stop
    // the full parse, unlike a document that cannot be read. The fatal error is reported once, at
    // the end.
    EXPECT_EQ(document.Log().Errors(), (std::vector<std::string>{"PARAM_LINK: invalid link, missing to attribute.",
                                                                 "PARAM_LINK: invalid link, missing to attribute.",
                                                                 "Fatal error: model parsing failed"}));
}

TEST(ModelBuild, TheModelIsDisabledUntilItsBuildAndAliveSwitchesIt) {
    CModelDocument document;
    // No element declares "alive"; naming it in the exposed list is what makes the pre-pass keep
    // it. The second document below does not name it and does not get it.
    ASSERT_TRUE(document.Load("<EXPOSED_OBJECTS object_ids='alive'/>", true));
    EXPECT_TRUE(document.Model().IsEnabled());
    Wexel::DataModel::Objects::ICaptureParam &alive = document.Param("alive");
    EXPECT_STREQ(alive.GetInfo().GetName(), "alive");
    EXPECT_EQ(alive.GetInfo().GetDefault(), 1);
    EXPECT_EQ(alive.GetValue(), 1);
    // The switch works both ways: writing 0 disables the model, and enabling the model writes 1
    // back into the parameter.
    alive.SetValue(0);
    EXPECT_FALSE(document.Model().IsEnabled());
    document.Model().Enable(true);
    EXPECT_EQ(alive.GetValue(), 1);

    CModelDocument unused;
    ASSERT_TRUE(unused.Load("<PARAM id='a'/>", true));
    EXPECT_FALSE(unused.Has("alive"));
}

TEST(ModelBuild, APendingStateIsRestoredOnceEverythingIsConnected) {
    // Just "a" is persistent. The state therefore says nothing of "b", and the 6 found there after
    // the restore must have come through the link.
    const char *const content = "<PARAM id='a' max='10' persistent='true'/><PARAM id='b' max='10'/>"
                                "<PARAM_LINK from='a' to='b'/>";
    // Declared outside both documents because the factory is given its address, and it has to
    // outlive the document that reads it. The saving document is gone before the second one is
    // loaded, so the state has to stand on its own.
    Wexel::AppEngine::CModelState state;
    {
        CModelDocument saved;
        ASSERT_TRUE(saved.Load(content));
        saved.Param("a").SetValue(6);
        saved.Model().StoreState(state);
    }
    CModelDocument restored;
    // Has to come before Load, since the restore is part of the build.
    restored.Factory().SetPendingModelState(&state);
    ASSERT_TRUE(restored.Load(content));
    EXPECT_EQ(restored.Param("a").GetValue(), 6);
    EXPECT_EQ(restored.Param("b").GetValue(), 6);
}

TEST(ModelBuild, RefreshTimesReachTheObjectsPresentBeforeTheParse) {
    struct CCase {
        const char *attributes;
        int fast;
        int slow;
    };
    // The general time reaches both objects, and the fast one takes precedence for "fast": 20 and
    // 5 give 5 and 20. A fast time alone leaves "slow" at its initial 50.
    const CCase cases[] = {
        {"", 50, 50},
        {"refresh_time_ms='20'", 20, 20},
        {"refresh_time_ms='20' fast_refresh_time='5'", 5, 20},
        {"fast_refresh_time='5'", 5, 50},
    };
    for (const CCase &c : cases) {
        SCOPED_TRACE(c.attributes);
        // Both objects are declared before the document, so they outlive the dictionary entries
        // that point at them. They are alike but for their identifier and the order in which they
        // are added.
        CRefreshed fast;
        CRefreshed slow;
        CModelDocument document;
        for (auto [id, object] : {std::pair<const char *, CRefreshed *>{"fast", &fast}, {"slow", &slow}}) {
            auto *entry = new CDynamicObject(1);
            entry->AddInterface<Wexel::Core::IRefreshTime>(object, 0);
            document.Model().GetObjectsDictionary().Add(id, entry, 1);
        }
        ASSERT_TRUE(
            document.Factory().ParseModelText((std::string("<MODEL id='m' ") + c.attributes + "/>").c_str(), false));
        EXPECT_EQ(fast.GetRefreshTime(), c.fast);
        EXPECT_EQ(slow.GetRefreshTime(), c.slow);
        EXPECT_STREQ(document.Model().GetName(), "m");
    }
}

// A second element under a taken identifier is refused, but what it made still listens to its
// object (the enumeration texts to the parameter's record, the published switch to the link):
// the model lets every one go before deleting any.
TEST(ModelBuild, ObjectsRefusedForATakenIdentifierAreTornDownSafely) {
    // Tears the model down in two ways: by its destructor alone, and by an explicit Clear, after
    // which the destructor meets an emptied model.
    for (bool clear : {false, true}) {
        CModelDocument document;
        EXPECT_FALSE(
            document.Load("<PARAM id='p' type='enumeration' enum_values='a;b'/>"
                          "<PARAM id='p' type='enumeration' enum_values='c;d'/>"
                          "<PARAM id='q'/><PARAM_LINK id='l' from='q' to='p'/><PARAM_LINK id='l' from='p' to='q'/>"
                          "<GROUP id='g' object_ids='p;q'/><GROUP id='g' object_ids='q;p'/>"));
        EXPECT_TRUE(document.Log().Contains("'p' : this object identifier already exists, use another identifier."));
        // A link publishes a switch under its own identifier plus ".enabled", so the second "l"
        // collides on that name too.
        EXPECT_TRUE(document.Log().Contains("'l.enabled' : this object identifier already exists"));
        EXPECT_TRUE(document.Log().Contains("'g' : this object identifier already exists"));
        if (clear)
            document.Model().Clear();
    }
}

// A few thousand objects: parameters chained by links declared before and after their ends,
// texts showing them, groups and multi-links over them; built, used and torn down, the model
// cleared and filled again, so that the sanitizers see every listener leave before its object.
TEST(ModelBuild, AModelOfRealisticSizeIsBuiltUsedAndTornDown) {
    const int count = 600;
    std::string content;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        const std::string next = std::to_string(i + 1);
        // Even links stand before both of their ends: link0 comes before p0 and p1. The bound
        // keeps the last parameter, p599, from being linked to a p600 that does not exist, which
        // would fail the build.
        if (i % 2 == 0 && i + 1 < count)
            content += "<PARAM_LINK id='link" + n + "' from='p" + n + "' to='p" + next + "'/>";
        content += "<PARAM id='p" + n + "' max='1000' persistent='true'/>";
        content += "<STRING id='s" + n + "'/><PARAM_TO_STRING_LINK from='p" + n + "' to='s" + n + "'/>";
        // Odd links stand between their ends: p1 is already declared and p2 is not. Together with
        // the even ones they form one unbroken chain of 599 links from p0 to p599.
        if (i % 2 == 1 && i + 1 < count)
            content += "<PARAM_LINK from='p" + n + "' to='p" + next + "' mode='diff'/>";
        // Every tenth index, 0 to 590, adds a group, the larger of two neighbours in "m", and a
        // copy of the text "s" in "t". The highest neighbour is p591, so no bound is needed here.
        if (i % 10 == 0)
            content += "<GROUP id='g" + n + "' object_ids='p" + n + ";s" + n +
                       "'/>"
                       "<PARAM_MULTI_LINK from='p" +
                       n + ";p" + next + "' to='m" + n +
                       "' mux_function='max'/>"
                       "<PARAM id='m" +
                       n + "' max='1000'/><STRING_MULTI_LINK from='s" + n + "' to='t" + n +
                       "'/>"
                       "<STRING id='t" +
                       n + "'/>";
    }
    for (bool clearFirst : {false, true}) {
        CModelDocument document;
        // The streamed part is evaluated only when the assertion fails, so front() is not called
        // on the empty error list of a successful load.
        ASSERT_TRUE(document.Load(content, true)) << document.Log().Errors().front();
        document.Param("p0").SetValue(7);
        // The 7 has passed through all 599 links, half of them in the "diff" mode.
        EXPECT_EQ(document.Param(("p" + std::to_string(count - 1)).c_str()).GetValue(), 7);
        EXPECT_STREQ(document.Objects().GetConstString("t590", false)->GetValue(),
                     document.Objects().GetConstString("s590", false)->GetValue());
        // rfind with position 0 tests for a beginning: the text has to start with "7.0", and
        // whatever follows is left open.
        EXPECT_EQ(std::string(document.Objects().GetConstString("s590", false)->GetValue()).rfind("7.0", 0), 0u);
        EXPECT_EQ(document.Param("m590").GetValue(), 7);
        if (clearFirst) {
            document.Model().Clear();
            EXPECT_FALSE(document.Has("p0"));
            // The identifiers are the same as before, so this load would be refused as duplicates
            // if Clear had left entries behind.
            ASSERT_TRUE(document.Load(content, true));
            document.Param("p1").SetValue(3);
            EXPECT_EQ(document.Param("p2").GetValue(), 3);
        }
    }
}

} // namespace SkinModelFactoryTest
