// The parameter multiple link: combined values, targets other than the changed source, trigger
// bounds, normalisation, laws, reverse, gestures and the release of the targets it captured.
#include "Wexel/DataModel/Objects/MultipleCaptureParamLink.h"

#include "CaptureTestSupport.h"
#include "LinkTestSupport.h"
#include "Support/EventCounter.h"
#include "Wexel/Math/Functions/ConstantFunction.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace MultipleCaptureParamLinkTest {

using namespace Wexel::DataModel::Objects;
using LinkTest::CParam;
using WexelTest::CCaptureEventCounter;
using WexelTest::CEventCounter;

namespace {

// Three sources and two targets, all of range -1..1.
class MultipleParamLink : public ::testing::Test {
protected:
    // The arguments are minimum, maximum and value.
    CParam sources[3] = {{-1.0, 1.0, 0.2}, {-1.0, 1.0, 0.0}, {-1.0, 1.0, 0.5}};
    CParam targets[2] = {{-1.0, 1.0, 0.9}, {-1.0, 1.0, 0.9}};
    // Declared last and so destroyed first, while the parameters it points to still exist.
    CMultipleCaptureParamLink link;

    void Join() {
        for (CParam &source : sources)
            link.AddSource(&source);
        for (CParam &target : targets)
            link.AddTarget(&target);
        // Enabled only after everything is joined, so the values are first combined in one full
        // refresh over all sources.
        link.Enable(true);
    }
};

} // namespace

TEST_F(MultipleParamLink, WritesTheCombinedValueOfTheSources) {
    // The other two sources stay at 0.2 and 0.5. With 0.4 in the middle the three rise strictly,
    // so "<" gives 1, and with 0.7 it gives 0. An unknown name falls back to the mean, 1.4 / 3.
    const struct {
        const char *mux;
        double second;
        double expected;
    } cases[] = {
        {"max", 0.7, 0.7}, {"-max", 0.7, -0.7}, {"mean", 0.7, 1.4 / 3.0},    {"min", 0.7, 0.2},
        {"<", 0.7, 0.0},   {"<", 0.4, 1.0},     {"unknown", 0.7, 1.4 / 3.0},
    };
    Join();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mux);
        // Moves the source away first, so that writing c.second below is a real change even when
        // consecutive cases use the same number.
        sources[1].SetValue(-0.9);
        link.SetMuxFunction(GetMuxFunction(c.mux));
        sources[1].SetValue(c.second);
        EXPECT_DOUBLE_EQ(c.expected, targets[0].GetValue());
        EXPECT_DOUBLE_EQ(c.expected, targets[1].GetValue());
    }
}

TEST(MultipleParamLinkGroup, AParameterThatMovesWritesTheOthersOnly) {
    CParam params[3] = {{0.0, 1.0, 0.2}, {0.0, 1.0, 0.7}, {0.0, 1.0, 0.5}};
    CMultipleCaptureParamLink link;
    for (CParam &param : params) {
        link.AddSource(&param);
        link.AddTarget(&param);
    }
    link.SetMuxFunction(GetMuxFunction("mean"));
    link.Enable(true);
    // The mean of 0.2, 0.7 and 0.5 reaches all three, since on a full refresh there is no changed
    // source to leave out.
    for (CParam &param : params)
        EXPECT_DOUBLE_EQ(1.4 / 3.0, param.GetValue());
    CCaptureEventCounter first(params[0]);
    params[1].SetValue(0.9);
    EXPECT_DOUBLE_EQ(0.9, params[1].GetValue());
    // The two parameters that did not move still held 1.4 / 3 each, 2.8 / 3 together. With the 0.9
    // of the moved one the new mean is about 0.611.
    EXPECT_DOUBLE_EQ((2.8 / 3.0 + 0.9) / 3.0, params[0].GetValue());
    EXPECT_DOUBLE_EQ((2.8 / 3.0 + 0.9) / 3.0, params[2].GetValue());
    EXPECT_EQ(1, first.changes.load()) << "a written target does not start a second pass";
}

TEST_F(MultipleParamLink, ATriggerBoundFiltersTheSourceChangesThatCount) {
    link.SetTriggerMin(0.5);
    link.SetUseTriggerMin(true);
    Join();
    EXPECT_EQ(0.9, targets[0].GetValue()) << "the full refresh leaves targets within the bound";
    sources[1].SetValue(0.3);
    // 0.3 lies below the bound and does not count. Had it counted, the targets would have dropped
    // to 0.5, the largest source value.
    EXPECT_EQ(0.9, targets[0].GetValue());
    sources[1].SetValue(0.5);
    EXPECT_EQ(0.5, targets[0].GetValue()) << "the bound is inclusive";
    sources[1].SetValue(0.6);
    EXPECT_DOUBLE_EQ(0.6, targets[0].GetValue());
}

TEST_F(MultipleParamLink, AFullRefreshWithATriggerBoundWritesOnlyTargetsOutsideIt) {
    targets[0].SetValue(0.8);
    targets[1].SetValue(0.1);
    link.SetTriggerMin(0.5);
    link.SetUseTriggerMin(true);
    Join();
    // 0.8 lies within the bound and stays, whereas 0.1 lies outside and takes the largest source
    // value, 0.5.
    EXPECT_EQ(0.8, targets[0].GetValue());
    EXPECT_EQ(0.5, targets[1].GetValue());
    link.SetUseTriggerMax(true);
    link.SetTriggerMax(0.6);
    link.Pause(true);
    link.Pause(false);
    // With the upper bound at 0.6 the old 0.8 is outside the allowed range, so once the pause is
    // lifted this target has to hold 0.5 too.
    EXPECT_EQ(0.5, targets[0].GetValue());
}

TEST_F(MultipleParamLink, NormalisedValuesPassTheLawAndSpreadOverEachTargetRange) {
    CParam a(0.0, 10.0, 5.0);
    CParam b(-1.0, 3.0, 0.0);
    CParam narrow(100.0, 200.0, 100.0);
    CParam wide(-1.0, 1.0, 0.0);
    link.AddSource(&a);
    link.AddSource(&b);
    link.AddTarget(&narrow);
    link.AddTarget(&wide);
    link.SetNormalized(true);
    link.SetLaw(8);
    link.Enable(true);
    // The sources normalise to 5 / 10 = 0.5 and (0 + 1) / 4 = 0.25. The larger, 0.5, becomes 0.25
    // through law 8, which is 100 + 0.25 x 100 on the narrow range and -1 + 0.25 x 2 on the wide
    // one.
    EXPECT_DOUBLE_EQ(125.0, narrow.GetValue());
    EXPECT_DOUBLE_EQ(-0.5, wide.GetValue());
    link.SetReverse(true);
    // Reversing comes after the law: 1 - 0.25 = 0.75. Reversing 0.5 before the law would have
    // changed nothing. The setter takes effect at once on an enabled link.
    EXPECT_DOUBLE_EQ(175.0, narrow.GetValue());
    link.SetLawFunction(new Wexel::Math::CConstantFunction(2.0), true);
    EXPECT_DOUBLE_EQ(100.0, narrow.GetValue()) << "clamped to 1, then reversed";
    // The fixture's link outlives these local parameters, so it has to let go of them before they
    // are destroyed.
    link.Disconnect();
}

TEST_F(MultipleParamLink, ReverseInPlainModeTakesTheValueFromOne) {
    sources[2].SetValue(0.3);
    link.SetReverse(true);
    Join();
    // Plain mode does not look at the range: the largest source value 0.3 becomes 1 - 0.3,
    // although the parameters run from -1 to 1.
    EXPECT_DOUBLE_EQ(0.7, targets[0].GetValue());
    CEventCounter reverseChanged(link.GetReverseChangedEvent());
    link.SetReverse(false);
    EXPECT_EQ(1, reverseChanged.Take());
    EXPECT_DOUBLE_EQ(0.3, targets[0].GetValue());
    sources[0].SetValue(0.9);
    EXPECT_DOUBLE_EQ(0.9, targets[0].GetValue());
}

TEST_F(MultipleParamLink, TargetsFollowTheGestureOfAnySource) {
    Join();
    CCaptureEventCounter targetEvents(targets[0]);
    sources[2].Capture();
    EXPECT_TRUE(targets[0].IsCaptured());
    EXPECT_TRUE(targets[1].IsCaptured());
    // The gesture passes from a source to the targets, not to the other sources.
    EXPECT_FALSE(sources[0].IsCaptured());
    sources[2].Release();
    EXPECT_FALSE(targets[0].IsCaptured());
    EXPECT_FALSE(targets[1].IsCaptured());
    sources[0].Capture();
    // sources[0] stays captured from here to the end of the test, so enabling the link again meets
    // a gesture that is already running.
    link.Enable(false);
    EXPECT_FALSE(targets[0].IsCaptured()) << "switching off during the gesture releases the targets";
    link.Enable(true);
    EXPECT_TRUE(targets[0].IsCaptured()) << "switching on joins the running gesture";
    // One capture from the gesture of sources[2], one from that of sources[0] and one from
    // switching the link on again.
    EXPECT_EQ(3, targetEvents.captures.load());
}

TEST(MultipleParamLinkDetach, TargetsTheLinkCapturedAreReleasedWhenTheLinkLetsGo) {
    struct Context {
        CParam source{0.0, 1.0};
        CParam target{0.0, 1.0};
        // Held by pointer so that a case can destroy the link while both parameters live on. As
        // the last member it is also destroyed first.
        std::unique_ptr<CMultipleCaptureParamLink> link = std::make_unique<CMultipleCaptureParamLink>();
    };
    const struct {
        const char *name;
        std::function<void(Context &)> detach;
    } cases[] = {
        {"disconnect", [](Context &c) { c.link->Disconnect(); }},
        {"destroyed", [](Context &c) { c.link.reset(); }},
        {"disabled", [](Context &c) { c.link->Enable(false); }},
        {"source released while paused",
         [](Context &c) {
             // A paused link still has to pass on the end of a gesture it has handed to its
             // targets, or the target would stay captured with nobody left to release it.
             c.link->Pause(true);
             c.source.Release();
         }},
        {"disabled while paused",
         [](Context &c) {
             c.link->Pause(true);
             c.link->Enable(false);
         }},
        {"destroyed while paused",
         [](Context &c) {
             c.link->Pause(true);
             c.link.reset();
         }},
        {"disconnected while paused",
         [](Context &c) {
             c.link->Pause(true);
             c.link->Disconnect();
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh context for each case, because detaching leaves the link switched off,
        // disconnected or gone.
        Context context;
        context.link->AddSource(&context.source);
        context.link->AddTarget(&context.target);
        context.link->Enable(true);
        context.source.Capture();
        // Without a captured target the check after detaching would pass for the wrong reason. A
        // failure here ends the whole test and not just this case.
        ASSERT_TRUE(context.target.IsCaptured());
        c.detach(context);
        EXPECT_FALSE(context.target.IsCaptured());
    }
}

TEST(MultipleParamLinkDetach, ATargetCapturedByItsOwnUserStaysCapturedOnDisconnect) {
    CParam source(0.0, 1.0);
    CParam target(0.0, 1.0);
    CMultipleCaptureParamLink link;
    link.AddSource(&source);
    link.AddTarget(&target);
    link.Enable(true);
    // The order matters: the target is already captured when the source's gesture arrives, so the
    // link did not capture it and must not release it on Disconnect.
    target.Capture();
    source.Capture();
    link.Disconnect();
    EXPECT_TRUE(target.IsCaptured());
}

} // namespace MultipleCaptureParamLinkTest
