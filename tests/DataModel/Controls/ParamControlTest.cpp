/*
 * Drives controls and viewers bound to a parameter and checks what reaches the parameter and what
 * is shown back. A position from 0 to 1 goes into the control, which turns it into a value of the
 * parameter's range and sets it; a viewer turns the parameter's value back into a position. The
 * gesture log listens to the parameter, while the event counters listen to the control or viewer,
 * so the tests tell the two sides apart. Each parameter is declared before whatever is bound to
 * it, and so outlives it.
 */
#include "Wexel/DataModel/Controls/ParamControl.h"
#include "Wexel/DataModel/Controls/ParamViewer.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"

#include "Support/EventCounter.h"
#include "Support/GestureLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace ParamControlTest {

using namespace Wexel::DataModel::Controls;
using namespace Wexel::DataModel::Objects;
using WexelTest::CEventCounter;
using WexelTest::CGestureLog;
using Log = std::vector<std::string>;

// A parameter of the type and range given, at its default.
class CTestParam : public CCaptureParam {
public:
    // The record is filled before the value is set, so that the value is set under the type and
    // range given.
    CTestParam(int type, double min, double max, double defaultValue = 0) {
        GetInfoRecord().CopyFrom(CParamInfo(type, min, max, defaultValue, "Drive", nullptr, nullptr));
        SetValue(defaultValue);
    }
};

TEST(ParamControl, EachGestureIsOneCaptureValuesAndOneRelease) {
    CTestParam param(ParamType::Real, 0, 10);
    CParamControl control(param);
    CGestureLog log(param);
    CEventCounter captures(control.GetCaptureEvent()), releases(control.GetReleaseEvent());
    // A release without a capture before it does nothing: the log below starts with "capture".
    control.Release();
    control.Capture();
    control.Capture();
    control.SetNormalizedPosition(0.25);
    // 0.25 of 0..10 is 2.5, which the parameter already holds, so the log has "2.5" once.
    control.SetNormalizedPosition(0.25);
    control.SetNormalizedPosition(0.5);
    EXPECT_TRUE(control.IsCaptured());
    EXPECT_TRUE(param.IsCaptured());
    control.Release();
    control.Release();
    EXPECT_EQ((Log{"capture", "2.5", "5", "release"}), log.Take()) << "an equal value is not heard again";
    EXPECT_EQ(1, captures.Take());
    EXPECT_EQ(1, releases.Take());
    EXPECT_FALSE(param.IsCaptured());
}

TEST(ParamControl, ClampsPositionsAndTakesNotANumberAsTheEnd) {
    struct {
        double position, value;
    } const cases[] = {{-0.5, 0}, {1.5, 10}, {NAN, 10}, {0.3, 3}};
    for (const auto &test : cases) {
        // The start value 5 is none of the expected values, so every case has to change the
        // parameter to pass.
        CTestParam param(ParamType::Real, 0, 10, 5);
        CParamControl control(param);
        control.SetNormalizedPosition(test.position);
        EXPECT_DOUBLE_EQ(test.value, param.GetValue()) << test.position;
    }
}

TEST(ParamControl, DisabledSetsNothingButStillCapturesAndReleases) {
    CTestParam param(ParamType::Real, 0, 10, 4);
    // Moved off the default 4, so that a reset getting through while disabled would show in the
    // log as "4".
    param.SetValue(7);
    CParamControl control(param);
    CGestureLog log(param);
    CEventCounter enabling(control.GetEnableChangedEvent());
    control.Enable(false);
    control.Enable(false);
    EXPECT_EQ(1, enabling.Take());
    // Disabling stops values only; the gesture still reaches the parameter.
    control.Capture();
    control.SetNormalizedPosition(0.1);
    control.ResetToDefault();
    control.Release();
    EXPECT_EQ((Log{"capture", "release"}), log.Take());
    control.Enable(true);
    control.Capture();
    control.ResetToDefault();
    control.Release();
    EXPECT_EQ((Log{"capture", "4", "release"}), log.Take());
}

// The parameter's capture is not counted: the first control to end its gesture ends the
// parameter's, while the other control still holds its own.
TEST(ParamControl, TwoControlsShareOneUncountedCapture) {
    CTestParam param(ParamType::Real, 0, 1);
    CParamControl first(param), second(param);
    first.Capture();
    second.Capture();
    first.Release();
    EXPECT_FALSE(param.IsCaptured());
    EXPECT_TRUE(second.IsCaptured());
}

// Fine mode multiplies the steps between positions, not the positions: 11 positions have 10 steps,
// and (11 - 1) * 10 + 1 = 101. The coarse positions thus stay among the fine ones. A count of -1
// has no steps to multiply, so the mode goes on and the count stays. Where the mode is refused,
// both the count and the flag stay as they were.
TEST(ParamControl, FineModeMultipliesThePositionsWhereTheTypeAllows) {
    struct {
        int type;
        double min, max;
        int positions, fine;
        bool fineMode;
    } const cases[] = {
        {ParamType::Real, 0, 1, 11, 101, true},
        {ParamType::Boolean, 0, 1, 2, 2, false},
        {ParamType::Integer, 0, 10, 11, 11, false},
        {ParamType::Real, 0, 1, -1, -1, true},
        // Ten times beyond the integers: refused, where it used to overflow.
        {ParamType::Real, 0, 1, 2000000000, 2000000000, false},
    };
    for (const auto &test : cases) {
        CTestParam param(test.type, test.min, test.max);
        CParamControl control(param);
        control.SetPositionsCount(test.positions);
        control.SetFineMode(true);
        EXPECT_EQ(test.fine, control.GetPositionsCount()) << test.type;
        EXPECT_EQ(test.fineMode, control.IsFineMode()) << test.type;
        // Leaving the mode has to bring back the count that was set, also where the mode was never
        // entered.
        control.SetFineMode(false);
        EXPECT_EQ(test.positions, control.GetPositionsCount()) << test.type;
    }
}

TEST(ParamControl, FineRatioIsAtLeastOneAndAppliesAtOnce) {
    CTestParam param(ParamType::Real, 0, 1);
    CParamControl control(param);
    // A ratio of 0 would leave no steps at all, so it is raised to 1.
    control.SetFineRatio(0);
    EXPECT_EQ(1, control.GetFineRatio());
    control.SetPositionsCount(11);
    control.SetFineRatio(10);
    control.SetFineMode(true);
    // Changed while the mode is on, the ratio is applied to the 11 positions set, not to the 101
    // in use: (11 - 1) * 2 + 1 = 21.
    control.SetFineRatio(2);
    EXPECT_EQ(21, control.GetPositionsCount());
    control.SetFineMode(false);
    EXPECT_EQ(11, control.GetPositionsCount());
    EXPECT_EQ(5.0, control.GetLargeStepFactor());
}

TEST(ParamControl, ResetSetsTheExactDefaultBetweenSteps) {
    CTestParam param(ParamType::Real, 0, 10, 3.33);
    CParamControl control(param);
    control.SetPositionsCount(11);
    control.SetNormalizedPosition(1);
    // Eleven positions over 0..10 allow whole values only. Sent through a position, the default
    // 3.33 would end as 3, so the reset has to set the value directly.
    control.ResetToDefault();
    EXPECT_DOUBLE_EQ(3.33, param.GetValue());
}

TEST(ParamControl, ConnectMovesToAnotherParameterWithoutReleasingTheOld) {
    CTestParam first(ParamType::Real, 0, 10), second(ParamType::Real, 0, 100, 50);
    CParamControl control(first);
    control.Capture();
    control.Connect(second);
    EXPECT_TRUE(first.IsCaptured()) << "the old object is neither released nor told";
    // 50 in the new range 0..100; the control reads its position from the new parameter at once.
    EXPECT_DOUBLE_EQ(0.5, control.GetNormalizedPosition());
    EXPECT_EQ(&second, &control.GetControlledObject());
    // The control's own gesture has lasted through the rebinding, so this ends it. The first
    // parameter stays captured, as nothing releases it any more.
    control.Release();
    EXPECT_FALSE(second.IsCaptured()) << "the release goes to the new object";
    control.SetNormalizedPosition(0.2);
    EXPECT_DOUBLE_EQ(20, second.GetValue());
    EXPECT_DOUBLE_EQ(0, first.GetValue());
}

TEST(ParamViewer, MirrorsTheObjectsCaptureButNotAsItsOwnGesture) {
    CTestParam param(ParamType::Real, 0, 10);
    CParamViewer viewer(param);
    // The viewer keeps two capture states: this one follows the object, the other is the viewer's
    // own and stays off below.
    CEventCounter mirror(viewer.GetObjectCaptureState().GetCaptureEvent());
    param.Capture();
    EXPECT_EQ(1, mirror.Take());
    EXPECT_TRUE(viewer.GetObjectCaptureState().IsCaptured());
    EXPECT_FALSE(viewer.IsCaptured());
    param.Release();
    EXPECT_FALSE(viewer.GetObjectCaptureState().IsCaptured());
}

TEST(ParamViewer, PositionMovesOnlyByWholeDisplaySteps) {
    CTestParam param(ParamType::Real, 0, 10);
    CParamViewer viewer(param);
    // Steps of 1 in value: 0.2 is shown at 0, while 0.6 rounds to 1 and is shown at position 0.1.
    viewer.SetPositionsCount(11);
    CEventCounter moved(viewer.GetPositionChangedEvent());
    param.SetValue(0.2);
    EXPECT_EQ(0, moved.Take()) << "still shown at position 0";
    param.SetValue(0.6);
    EXPECT_EQ(1, moved.Take());
    EXPECT_DOUBLE_EQ(0.1, viewer.GetNormalizedPosition());
}

TEST(ParamViewer, ValuesBeyondTheRangeShowAtTheEnds) {
    CTestParam param(ParamType::Real, 0, 10);
    CParamViewer viewer(param);
    // 9 lies at 0.9 of the range, and the zoom doubles that to 1.8. Only the unclamped reading
    // shows it; the normalized position stops at 1.
    viewer.SetZoom(2);
    param.SetValue(9);
    EXPECT_DOUBLE_EQ(1.0, viewer.GetNormalizedPosition());
    EXPECT_DOUBLE_EQ(1.8, viewer.GetValuePosition(false));
}

// A two-state parameter used to read its maximum for every position past half its range's width
// measured from 0, not from its minimum: a range of 1..2 always read 2.
TEST(ParamViewerConfig, TwoStateTypesSwitchAtTheMiddleOfTheirRange) {
    struct {
        int type;
        double min, max, position, value;
    } const cases[] = {
        {ParamType::Boolean, 1, 2, 0.4, 1},    {ParamType::Boolean, 1, 2, 0.6, 2},
        {ParamType::Trigger, 1, 2, 0.4, 1},    {ParamType::Trigger, 1, 2, 0.6, 2},
        {ParamType::Boolean, -3, -1, 0.4, -3}, {ParamType::Boolean, -3, -1, 0.6, -1},
        {ParamType::Boolean, 0, 1, 0.6, 1},
    };
    // In -3..-1 the middle is -2: position 0.4 is -2.2 and gives -3, position 0.6 is -1.8 and
    // gives -1. Ranges that do not start at 0 are needed here, since in 0..1 half the width and
    // the middle are the same number.
    for (const auto &test : cases) {
        CParamInfo info(test.type, test.min, test.max, test.min, "p", nullptr, nullptr);
        CParamViewerConfig config(info);
        config.SetPositionsCount(-1);
        EXPECT_EQ(test.value, config.PositionToValue(test.position))
            << test.type << " " << test.min << ".." << test.max << " at " << test.position;
    }
}

} // namespace ParamControlTest
