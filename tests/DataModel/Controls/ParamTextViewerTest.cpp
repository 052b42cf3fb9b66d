/*
 * Checks the text shown for a parameter and the way back from typed text to its value. The viewer
 * formats the value through its converter and relays the parameter's changes and captures; the
 * control also parses a text, sets the value and then shows the formatted text in place of the
 * typed one. Most tests reduce the converter's content to the bare value, which keeps name and
 * unit out of the comparisons.
 */
#include "Wexel/DataModel/Controls/ParamTextViewer.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"

#include "Support/EventCounter.h"
#include "Support/LambdaCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ParamTextViewerTest {

using namespace Wexel::DataModel::Controls;
using namespace Wexel::DataModel::Objects;
using WexelTest::CEventCounter;
using WexelTest::CLambdaCommand;

// A parameter named "Gain" in "dB" whose default is its minimum, so the value is given apart from
// it.
class CTextParam : public CCaptureParam {
public:
    CTextParam(int type, double min, double max, double value) {
        GetInfoRecord().CopyFrom(CParamInfo(type, min, max, min, "Gain", "dB", nullptr));
        SetValue(value);
    }
};

TEST(ParamTextViewer, FormatsNumbersByTheTypeChosenAtConstruction) {
    struct {
        int type;
        const char *text;
    } const cases[] = {
        {ParamType::Boolean, "1"}, {ParamType::Integer, "1"}, {ParamType::Trigger, "1"}, {ParamType::Real, "1.0"}};
    for (const auto &test : cases) {
        CTextParam param(test.type, 0, 1, 1);
        CParamTextViewer viewer(param);
        viewer.GetConverter().SetContent("{value}");
        EXPECT_STREQ(test.text, viewer.GetValue()) << test.type;
    }
    CTextParam real(ParamType::Real, 0, 10, 2.4), integer(ParamType::Integer, 0, 10, 3);
    CParamTextViewer viewer(integer);
    viewer.GetConverter().SetContent("{value}");
    // With a Real parameter's own format 2.4 would keep a decimal.
    viewer.Connect(real);
    EXPECT_STREQ("2", viewer.GetValue()) << "the format stays the one of the first parameter";
}

TEST(ParamTextViewer, FollowsValueAndCaptureOfItsParameter) {
    CTextParam param(ParamType::Real, 0, 10, 2);
    CParamTextViewer viewer(param);
    CEventCounter changed(viewer.GetValueChangedEventProvider()), captured(viewer.GetCaptureEvent());
    // The copy keeps the old text and makes the comparison below one of texts, not of pointers.
    const std::string before = viewer.GetValue();
    param.SetValue(7);
    EXPECT_EQ(1, changed.Take());
    EXPECT_NE(before, viewer.GetValue());
    param.Capture();
    EXPECT_EQ(1, captured.Take());
    EXPECT_TRUE(viewer.IsCaptured());
}

TEST(ParamTextControl, TypedTextSetsTheClampedValueAndShowsItsText) {
    CTextParam param(ParamType::Real, 0, 10, 2);
    CParamTextControl control(param);
    control.GetConverter().SetContent("{value}");
    std::vector<std::string> heard;
    // Reads the control's text during each notification, so texts shown only for a moment are
    // recorded too.
    CLambdaCommand listen([&] { heard.push_back(control.GetValue()); });
    control.GetValueChangedEventProvider().AddListener(listen);

    // Text that is no number is shown and announced first, then replaced by the text of the
    // unchanged value 2.
    control.SetValue("nonsense");
    EXPECT_EQ((std::vector<std::string>{"nonsense", "2.0"}), heard);
    EXPECT_EQ(2.0, param.GetValue());
    heard.clear();
    control.SetValue("25");
    EXPECT_EQ(10.0, param.GetValue());
    EXPECT_STREQ("10.0", control.GetValue());
    // The parameter is at 10 already, so no change of value is there to refresh the text.
    control.SetValue("10");
    EXPECT_STREQ("10.0", control.GetValue()) << "the typed text is replaced by the formatted one";
    control.GetValueChangedEventProvider().RemoveListener(listen);

    control.Capture();
    EXPECT_TRUE(param.IsCaptured());
    control.Release();
    EXPECT_FALSE(param.IsCaptured());
}

} // namespace ParamTextViewerTest
