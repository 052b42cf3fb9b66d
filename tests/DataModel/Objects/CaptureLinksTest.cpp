// The copying links: texts and curves follow their source, trigger-on-modify and enable events.
#include "Wexel/DataModel/Objects/CaptureLinks.h"

#include "CaptureTestSupport.h"
#include "Support/EventCounter.h"
#include "Wexel/DataModel/Objects/CaptureCurve.h"
#include "Wexel/DataModel/Objects/CaptureString.h"
#include "Wexel/Math/Functions/ConstantFunction.h"

#include <gtest/gtest.h>

namespace CaptureLinksTest {

using namespace Wexel::DataModel::Objects;
using WexelTest::CCaptureEventCounter;
using WexelTest::CEventCounter;

TEST(CaptureStringLink, CopiesTheSourceTextOnceEnabledAndConnected) {
    CCaptureString source("first");
    CCaptureString target("target");
    CCaptureStringLink link;
    CEventCounter enableChanged(link.GetEnableChangedEvent());
    link.Enable(true);
    EXPECT_EQ(1, enableChanged.Take());
    // Connecting an enabled link switches it off and on again, which makes two events.
    link.Connect(&source);
    EXPECT_EQ(2, enableChanged.Take());
    // Enabled and connected, but without a target there is nowhere to write; setting the target
    // makes the first copy.
    EXPECT_STREQ("target", target.GetValue());
    link.SetTarget(&target);
    EXPECT_STREQ("first", target.GetValue());
    source.SetValue("second");
    EXPECT_STREQ("second", target.GetValue());
    // Clears both ends, so the later "third" reaches nobody and the target keeps its last text.
    link.Disconnect();
    source.SetValue("third");
    EXPECT_STREQ("second", target.GetValue());
    EXPECT_EQ(nullptr, link.GetSource());
    EXPECT_EQ(nullptr, link.GetTarget());
}

TEST(CaptureStringLink, TriggerOnModifyWaitsForARealChange) {
    CCaptureString source("first");
    CCaptureString target("target");
    CCaptureStringLink link;
    // Set before the link is enabled and joined, because each of those steps would otherwise copy
    // the text at once.
    link.SetTriggerOnModify(true);
    link.Enable(true);
    link.Connect(&source);
    link.SetTarget(&target);
    link.Pause(true);
    // Resuming brings the target up to date in the normal mode; in this mode it leaves "target" in
    // place until the source really changes.
    link.Pause(false);
    EXPECT_STREQ("target", target.GetValue());
    source.SetValue("second");
    EXPECT_STREQ("second", target.GetValue());
}

TEST(CaptureStringLink, ConstructedJoinedButDisabled) {
    CCaptureString source("first");
    CCaptureString target("target");
    // Takes both ends at construction but copies nothing until it is enabled.
    CCaptureStringLink link(&source, &target);
    EXPECT_FALSE(link.IsEnabled());
    source.SetValue("second");
    EXPECT_STREQ("target", target.GetValue());
    // Enabling copies the text that the source has now, "second", and not the one it had when the
    // link was built.
    link.Enable(true);
    EXPECT_STREQ("second", target.GetValue());
    CCaptureEventCounter targetEvents(target);
    // A text link repeats gestures as well as values: one capture and one release arrive at the
    // target.
    source.Capture();
    source.Release();
    EXPECT_EQ(1, targetEvents.captures.load());
    EXPECT_EQ(1, targetEvents.releases.load());
}

TEST(CaptureCurveLink, TheTargetKeepsItsOwnCopyOfTheSourceCurve) {
    CCaptureCurve source(new Wexel::Math::CConstantFunction(3.0), true);
    CCaptureCurve target;
    CCaptureCurveLink link;
    link.Enable(true);
    link.Connect(&source);
    link.SetTarget(&target);
    // Sharing the curve would leave the target with a dangling object once the source replaces its
    // own, so the addresses must differ while the results agree.
    EXPECT_NE(&source.GetValue(), &target.GetValue());
    EXPECT_EQ(3.0, target.GetValue().Compute(0.5));
    const Wexel::Math::CConstantFunction next(4.0);
    source.SetValue(next);
    EXPECT_EQ(4.0, target.GetValue().Compute(0.5));
}

} // namespace CaptureLinksTest
