/*
 * Checks how layout options start, store, clamp, report and copy their values. A counter attached
 * to the changed event counts notifications, and taking the count resets it, so one counter can
 * serve several steps in a row. Where a test sets values whose notifications don't matter, it
 * attaches the counter after them.
 */
#include "Wexel/GUI/Layout/LayoutOptions.h"

#include "Support/EventCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace LayoutOptionsTest {

using Wexel::Layout::CLayoutOptions;
using WexelTest::CEventCounter;

// Alignment 1 is the centre on both axes and a fraction of -1 means none. A position has a
// separate flag per axis instead, because a negative position such as -3 is a valid value.
TEST(LayoutOptions, StartCentredWithoutPositionFractionOrFlex) {
    const CLayoutOptions options;
    EXPECT_EQ(1, options.GetHAlign());
    EXPECT_EQ(1, options.GetVAlign());
    EXPECT_FALSE(options.IsHPositionSet());
    EXPECT_FALSE(options.IsVPositionSet());
    EXPECT_EQ(-1.0f, options.GetWidthFraction());
    EXPECT_EQ(-1.0f, options.GetHeightFraction());
    EXPECT_EQ(0.0f, options.GetFlex());
}

struct SetterCase {
    const char *name;
    std::function<void(CLayoutOptions &)> set;
    std::function<bool(const CLayoutOptions &)> stored;
};

// The second, equal call has to be silent: a setter compares before it stores, otherwise the count
// would be 2.
TEST(LayoutOptions, EachSetterNotifiesOnceForAValueSetTwice) {
    const SetterCase cases[] = {
        {"h align", [](CLayoutOptions &o) { o.SetHAlign(2); }, [](const CLayoutOptions &o) { return o.GetHAlign() == 2; }},
        {"v align", [](CLayoutOptions &o) { o.SetVAlign(0); }, [](const CLayoutOptions &o) { return o.GetVAlign() == 0; }},
        {"h position", [](CLayoutOptions &o) { o.SetHPosition(7); },
         [](const CLayoutOptions &o) { return o.GetHPosition() == 7 && o.IsHPositionSet(); }},
        {"v position", [](CLayoutOptions &o) { o.SetVPosition(-3); },
         [](const CLayoutOptions &o) { return o.GetVPosition() == -3 && o.IsVPositionSet(); }},
        {"width fraction", [](CLayoutOptions &o) { o.SetWidthFraction(0.25f); },
         [](const CLayoutOptions &o) { return o.GetWidthFraction() == 0.25f; }},
        {"height fraction", [](CLayoutOptions &o) { o.SetHeightFraction(0.5f); },
         [](const CLayoutOptions &o) { return o.GetHeightFraction() == 0.5f; }},
        {"flex", [](CLayoutOptions &o) { o.SetFlex(1.5f); }, [](const CLayoutOptions &o) { return o.GetFlex() == 1.5f; }},
    };
    for (const SetterCase &c : cases) {
        // Fresh options per case, so that an earlier setter can't hide a missing change or add to
        // the count.
        CLayoutOptions options;
        CEventCounter changed(options.GetChangedEvent());
        c.set(options);
        c.set(options);
        EXPECT_TRUE(c.stored(options)) << c.name;
        EXPECT_EQ(1, changed.Take()) << c.name;
    }
}

TEST(LayoutOptions, SettingThePositionAtItsDefaultStillSetsItAndNotifies) {
    CLayoutOptions options;
    CEventCounter changed(options.GetChangedEvent());
    // The number may stay the same here, but the flag goes from unset to set, so a comparison of
    // the numbers alone would miss this change.
    options.SetHPosition(0);
    options.SetVPosition(0);
    EXPECT_TRUE(options.IsHPositionSet());
    EXPECT_TRUE(options.IsVPositionSet());
    EXPECT_EQ(2, changed.Take());
    // The flag is set now and the value equal, so nothing is left to report.
    options.SetHPosition(0);
    EXPECT_EQ(0, changed.Take());
}

TEST(LayoutOptions, FlexBelowZeroOrNotANumberIsTakenAsZero) {
    // NAN compares false with everything, so a plain "less than zero" check would let it through.
    const float flexes[] = {-1.0f, -0.001f, -INFINITY, NAN};
    for (float flex : flexes) {
        CLayoutOptions options;
        // Starts from 2 so that the final 0 must come from the second call and not from the
        // default.
        options.SetFlex(2.0f);
        options.SetFlex(flex);
        EXPECT_EQ(0.0f, options.GetFlex()) << flex;
    }
}

TEST(LayoutOptions, ACopyTakesTheValuesButNotTheListeners) {
    CLayoutOptions options;
    options.SetHAlign(0);
    options.SetVPosition(12);
    options.SetWidthFraction(0.75f);
    options.SetFlex(3.0f);
    CEventCounter original(options.GetChangedEvent());
    CLayoutOptions copy(options);
    EXPECT_EQ(0, copy.GetHAlign());
    EXPECT_TRUE(copy.IsVPositionSet());
    EXPECT_FALSE(copy.IsHPositionSet());
    EXPECT_EQ(12, copy.GetVPosition());
    EXPECT_EQ(0.75f, copy.GetWidthFraction());
    EXPECT_EQ(3.0f, copy.GetFlex());
    // A change to the copy must not reach the counter that listens to the options it was copied
    // from.
    copy.SetFlex(4.0f);
    EXPECT_EQ(0, original.Take());
}

} // namespace LayoutOptionsTest
