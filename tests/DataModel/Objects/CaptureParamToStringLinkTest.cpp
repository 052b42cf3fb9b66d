// The parameter-to-string link: the parameter's own display text and unit in a text.
#include "Wexel/DataModel/Objects/CaptureParamToStringLink.h"

#include "LinkTestSupport.h"
#include "Wexel/DataModel/Objects/CaptureString.h"
#include "Wexel/DataModel/Objects/ParamValueToText.h"

#include <gtest/gtest.h>

namespace CaptureParamToStringLinkTest {

using namespace Wexel::DataModel::Objects;
using LinkTest::CParam;

namespace {

class ParamToStringLink : public ::testing::Test {
protected:
    ParamToStringLink() {
        source.GetInfoRecord().SetUnit("dB");
        source.SetValue(-3.5);
    }

    CParam source{-10.0, 10.0};
    CCaptureString target{"old"};
    // Declared last, so it is destroyed while the source and the target it was given still exist.
    CCaptureParamToStringLink link;
};

} // namespace

TEST_F(ParamToStringLink, ShowsTheParameterDisplayTextAndUnit) {
    link.Enable(true);
    link.Connect(&source);
    link.SetTarget(&target);
    EXPECT_STREQ("-3.50 dB", target.GetValue());
    source.SetValue(2.0);
    EXPECT_STREQ("2.00 dB", target.GetValue());
}

TEST_F(ParamToStringLink, RecordAndConverterChangesRewriteTheTextEvenWhenDisabled) {
    link.Connect(&source);
    link.SetTarget(&target);
    // Connecting a disabled link leaves the target untouched; the first record change below is
    // what writes it.
    EXPECT_STREQ("old", target.GetValue());
    source.GetInfoRecord().SetUnit("Hz");
    EXPECT_STREQ("-3.50 Hz", target.GetValue());
    // "%.0f" rounds -3.5 to -4 and the pattern wraps it as [-4]; the unit follows outside the
    // brackets because the link's converter adds it after the parameter's own text.
    source.GetInfoRecord().SetValueToText(new CParamValueToText("%.0f", false, "[{value}]"), true);
    EXPECT_STREQ("[-4] Hz", target.GetValue());
    // The new content has no place for the unit, so " Hz" disappears.
    link.GetConverter().SetContent("{text_value}");
    EXPECT_STREQ("[-4]", target.GetValue());
    source.SetValue(1.0);
    EXPECT_STREQ("[-4]", target.GetValue()) << "value changes need an enabled link";
}

TEST_F(ParamToStringLink, WithoutASourceTheRecordIsABlankParameter) {
    link.Connect(&source);
    link.SetTarget(&target);
    // Connecting null replaces the source's record with a blank one, so the unit turns from "dB"
    // to empty.
    link.Connect(nullptr);
    EXPECT_STREQ("", link.GetConverter().GetParamInfo().GetUnit());
    source.GetInfoRecord().SetUnit("Hz");
    EXPECT_STREQ("", link.GetConverter().GetParamInfo().GetUnit()) << "the old source is no longer followed";
}

TEST_F(ParamToStringLink, TriggerOnModifyLeavesTheTextToValueChanges) {
    link.SetTriggerOnModify(true);
    link.Enable(true);
    link.Connect(&source);
    link.SetTarget(&target);
    // The unit change writes nothing by itself, but the next value change uses the current record,
    // so 1.0 appears with Hz and not dB.
    source.GetInfoRecord().SetUnit("Hz");
    EXPECT_STREQ("old", target.GetValue());
    source.SetValue(1.0);
    EXPECT_STREQ("1.00 Hz", target.GetValue());
}

} // namespace CaptureParamToStringLinkTest
