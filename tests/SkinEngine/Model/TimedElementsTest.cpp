// The elements of objects that run on the skin model's timers: the animated link, the animator and
// the histories over time, with their defaults, published switches and errors.
#include "Wexel/DataModel/Objects/CurveInfo.h"
#include "Wexel/DataModel/Objects/SurfaceInfo.h"

#include "SkinEngine/Support/ModelTestSupport.h"
#include "Support/SystemTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TimedElementsTest {

using SkinTest::CModelDocument;
using SystemTest::CRecordingTimerProvider;

TEST(TimedElements, EachElementReportsWhatIsMissing) {
    struct CCase {
        const char *content;
        const char *error;
    };
    // The first six cases fail on the element's own attributes, the last two on the lookup of the
    // object they refer to. An empty id counts as a missing one. Without param_id the lookup runs
    // with an empty name, which is why that message starts with a bare colon.
    const CCase cases[] = {
        {"<CURVE_FROM_PARAM_OVER_TIME param_id='p'/>", "Cannot create curve, id field is empty."},
        {"<SURFACE_FROM_CURVE_OVER_TIME curve_id='c'/>", "Cannot create surface, id field is empty."},
        {"<SURFACE_FROM_CURVE_OVER_TIME id=''/>", "Cannot create surface, id field is empty."},
        {"<PARAM_ANIMATOR id='a'/>", "Cannot create parameter animator, id or param_id field is empty."},
        {"<PARAM_ANIMATOR param_id='p'/>", "Cannot create parameter animator, id or param_id field is empty."},
        {"<PARAM_ANIMATED_LINK from='p'/>", "PARAM_ANIMATED_LINK: invalid link, missing to attribute."},
        {"<CURVE_FROM_PARAM_OVER_TIME id='h'/>", ": Unknown identifier (object does not exist)."},
        {"<PARAM id='p'/><SURFACE_FROM_CURVE_OVER_TIME id='h' curve_id='p'/>",
         "p: Unknown read only curve identifier (wrong object type)."},
    };
    for (const CCase &c : cases) {
        SCOPED_TRACE(c.content);
        // Declared before the document because the document is given its address: locals are
        // destroyed in reverse order, so the provider outlives the model that registers on it.
        CRecordingTimerProvider timers;
        CModelDocument document(&timers);
        EXPECT_FALSE(document.Load(c.content));
        // The whole list is compared, in order, so an extra message or a missing one fails the
        // case too.
        EXPECT_EQ(document.Log().Errors(), (std::vector<std::string>{c.error, "Fatal error: model parsing failed"}));
    }
}

TEST(TimedElements, HistoriesRecordFiveSecondsAndPublishTheirPausedSwitch) {
    CRecordingTimerProvider timers;
    CModelDocument document(&timers);
    ASSERT_TRUE(document.Load("<PARAM id='p' max='1'/><CURVE id='c'/>"
                              "<CURVE_FROM_PARAM_OVER_TIME id='h' param_id='p' paused='true' name='History'/>"
                              "<SURFACE_FROM_CURVE_OVER_TIME id='s' curve_id='c' duration_ms='2000'/>"
                              "<EXPOSED_OBJECTS object_ids='h.paused;s.paused;h.refresh_time_ms'/>",
                              true));
    const auto *history = document.Objects().GetConstCurve("h", false);
    ASSERT_NE(history, nullptr);
    // The time axis counts seconds back from zero. Without duration_ms the history starts at -5;
    // for s further down, 2000 ms / 1000 gives a start of -2.
    EXPECT_EQ(history->GetInfo().GetXAxis().GetMin(), -5);
    EXPECT_STREQ(history->GetInfo().GetName(), "History");
    // The paused attribute becomes the default of the published switch as well as its current
    // value; s has no such attribute and starts at 0.
    EXPECT_EQ(document.Param("h.paused").GetInfo().GetDefault(), 1);
    EXPECT_EQ(document.Param("h.paused").GetValue(), 1);
    EXPECT_EQ(document.Param("s.paused").GetValue(), 0);
    EXPECT_EQ(document.Param("h.refresh_time_ms").GetInfo().GetDefault(), 50);
    EXPECT_STREQ(document.Param("h.refresh_time_ms").GetInfo().GetUnit(), "ms");
    EXPECT_EQ(document.Objects().GetConstSurface("s", false)->GetInfo().GetXAxis().GetMin(), -2);
}

TEST(TimedElements, AnAnimatorDisabledOrWithoutDurationPassesValuesAtOnce) {
    CRecordingTimerProvider timers;
    CModelDocument document(&timers);
    ASSERT_TRUE(
        document.Load("<PARAM id='p' max='10'/><PARAM id='q' max='10'/>"
                      "<PARAM_ANIMATOR id='a' param_id='p'/><PARAM_ANIMATOR id='b' param_id='q' enabled='false'/>"
                      "<PARAM id='s' max='10'/><PARAM id='t' max='10'/>"
                      "<PARAM_ANIMATED_LINK from='s' to='t' duration_ms='0'/>"));
    // The animator can be used like a parameter and takes its range from its target: p ends at 10,
    // and so does a.
    EXPECT_EQ(document.Param("a").GetInfo().GetMax(), 10);
    document.Param("b").SetValue(4);
    EXPECT_EQ(document.Param("q").GetValue(), 4);
    document.Param("a").SetValue(4);
    // Animator a is enabled and has a duration by default, so its 4 has to wait for timer ticks.
    // None is sent here, and p still holds 0, while the disabled b handed its value on within
    // SetValue.
    EXPECT_EQ(document.Param("p").GetValue(), 0);
    document.Param("s").SetValue(6);
    EXPECT_EQ(document.Param("t").GetValue(), 6);
}

} // namespace TimedElementsTest
