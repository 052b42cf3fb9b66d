/*
 * Drives a controller that turns control changes into parameter values and parameter values back
 * into controller values. An incoming message is held against the input settings; a setting that
 * is enabled, of type 0 and matches channel and number moves the parameter with the same index
 * across the setting's range. The output direction only computes a number for the caller. Both
 * directions share the setting's range and curve, which the last test checks by going there and
 * back.
 */
#include "Wexel/Audio/Plugin/MIDIController.h"

#include "Support/EventCounter.h"

#include "Wexel/Core/Containers/OwnedCollection.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"

#include <gtest/gtest.h>

namespace MIDIControllerTest {

using Wexel::Audio::Plugin::CMIDICCMessage;
using Wexel::Audio::Plugin::CMIDIController;
using Wexel::Audio::Plugin::IMIDICCSetting;
using Wexel::DataModel::Objects::CCaptureParam;
using Wexel::DataModel::Objects::CParamInfo;
using Wexel::DataModel::Objects::ICaptureParam;
using WexelTest::CEventCounter;

namespace {

// A controller over a bypass and three parameters from 0 to 100, and two outputs.
class MIDIControllerTest : public ::testing::Test {
protected:
    // Four input settings stand for the four parameters, index for index, so setting 1 moves
    // parameter 1. The collection owns the parameters it is given, so the fixture deletes nothing
    // itself.
    MIDIControllerTest() : controller(4, 2) {
        for (int i = 0; i < 4; ++i) {
            params.Add(new CCaptureParam());
            params[i].GetInfoRecord().CopyFrom(i == 0 ? CParamInfo(0, 0, 1, 0, "Bypass", "", "")
                                                      : CParamInfo(2, 0, 100, 0, "p", "", ""));
        }
    }

    IMIDICCSetting &Input(int index) { return controller.GetInputSettings().GetAt(index); }

    // Input setting i follows the controller on the channel over the range.
    void Enable(int index, int channel, int number, double min = 0.0, double max = 100.0) {
        // Type and curve stay at their defaults, 0 and 6. The range has to be set because a new
        // setting holds 0 for both ends.
        IMIDICCSetting &setting = Input(index);
        setting.SetMIDIEnabled(true);
        setting.SetChannel(channel);
        setting.SetNumber(number);
        setting.SetMin(min);
        setting.SetMax(max);
    }

    // Returns how many settings followed the message, which is how the tests tell no match from
    // one or two.
    int Send(int channel, int number, int value) {
        CMIDICCMessage message;
        message.SetChannel(channel);
        message.SetController(number);
        message.SetValue(value);
        return controller.ApplyControlChange(message, params);
    }

    CMIDIController controller;
    Wexel::CoreUtilities::TOwnedCollection<CCaptureParam, ICaptureParam> params;
};

} // namespace

// The const and the plain accessors have to show the same collections. The loop's first pass takes
// the inputs and its second the outputs, which differ only in the automation flag. A controller
// without inputs is allowed and has an empty collection.
TEST_F(MIDIControllerTest, HoldsOneDisabledSettingPerInputAndOutput) {
    ASSERT_EQ(4, controller.GetInputSettings().GetCount());
    ASSERT_EQ(2, controller.GetOutputSettings().GetCount());
    const CMIDIController &constController = controller;
    EXPECT_EQ(4, constController.GetInputSettings().GetCount());
    EXPECT_EQ(2, constController.GetOutputSettings().GetCount());
    for (int output = 0; output < 2; ++output) {
        const auto &settings = output ? constController.GetOutputSettings() : constController.GetInputSettings();
        for (int i = 0; i < settings.GetCount(); ++i) {
            const IMIDICCSetting &setting = settings.GetAt(i);
            EXPECT_FALSE(setting.IsMIDIEnabled());
            EXPECT_EQ(!output, setting.IsAutomationEnabled()) << "inputs follow automation, outputs not";
            EXPECT_EQ(0, setting.GetChannel());
            EXPECT_EQ(0, setting.GetNumber());
            EXPECT_EQ(0, setting.GetType());
            EXPECT_EQ(0.0, setting.GetMin());
            EXPECT_EQ(0.0, setting.GetMax());
            EXPECT_EQ(6, setting.GetCurve());
        }
    }
    EXPECT_EQ(0, controller.GetLastMessage().GetValue());
    EXPECT_EQ(0, CMIDIController(0, 0).GetInputSettings().GetCount());
    EXPECT_EQ(0, Send(1, 0, 64)) << "nothing follows at first";
}

// Setting 1 listens on channel 0 and setting 2 on channel 5 alone, so channel 5 moves two
// parameters and the other fifteen move one. Both are put back to 0 first, so that a 100 can only
// come from the current message.
TEST_F(MIDIControllerTest, ChannelZeroFollowsEveryChannelAndAGivenChannelOnlyItself) {
    Enable(1, 0, 7);
    Enable(2, 5, 7);
    for (int channel = 1; channel <= 16; ++channel) {
        params[1].SetValue(0.0);
        params[2].SetValue(0.0);
        EXPECT_EQ(channel == 5 ? 2 : 1, Send(channel, 7, 127)) << channel;
        EXPECT_EQ(100.0, params[1].GetValue());
        EXPECT_EQ(channel == 5 ? 100.0 : 0.0, params[2].GetValue());
    }
    EXPECT_EQ(0, Send(5, 8, 127)) << "another controller number";
}

// Both settings match the message's channel and number. One fails on its switch and the other on
// its type, so each condition is tested alone.
TEST_F(MIDIControllerTest, DisabledSettingsAndOtherTypesNeverFollow) {
    Enable(1, 0, 7);
    Input(1).SetMIDIEnabled(false);
    Enable(2, 0, 7);
    Input(2).SetType(1);
    EXPECT_EQ(0, Send(1, 7, 127));
    EXPECT_EQ(0.0, params[1].GetValue());
    EXPECT_EQ(0.0, params[2].GetValue());
}

TEST_F(MIDIControllerTest, ControllerValuesSpreadOverTheSettingsRangeEvenWhenReversed) {
    Enable(1, 0, 1, 20.0, 60.0);
    Enable(2, 0, 2, 80.0, 40.0);
    struct SCase {
        int value;
        double first;
        double second;
    };
    // The integer division 127 / 2 gives 63, so the ranges yield 20 + 40 * 63 / 127, about 39.84,
    // and 80 - 19.84, about 60.16. A minimum above the maximum simply turns the direction round.
    const SCase cases[] = {
        {0, 20.0, 80.0}, {127, 60.0, 40.0}, {127 / 2, 20.0 + 40.0 * 63 / 127, 80.0 - 40.0 * 63 / 127}};
    for (const SCase &c : cases) {
        Send(1, 1, c.value);
        Send(1, 2, c.value);
        EXPECT_NEAR(c.first, params[1].GetValue(), 1e-9) << c.value;
        EXPECT_NEAR(c.second, params[2].GetValue(), 1e-9) << c.value;
    }
    // Starts above the reversed range's first value, 80, so that the first comparison holds as
    // well. Each step then has to fall strictly, by about 0.31.
    double last = 100.0;
    for (int value = 0; value <= 127; ++value) {
        Send(1, 2, value);
        EXPECT_LT(params[2].GetValue(), last) << "rising values move it downwards";
        last = params[2].GetValue();
    }
}

// The search doesn't stop at the first match. One message on channel 3 reaches the setting for
// that channel and the one for any channel, whose reversed range takes 127 to 0.
TEST_F(MIDIControllerTest, TwoSettingsOnOneControllerBothFollow) {
    Enable(1, 3, 74, 0.0, 100.0);
    Enable(3, 0, 74, 100.0, 0.0);
    EXPECT_EQ(2, Send(3, 74, 127));
    EXPECT_EQ(100.0, params[1].GetValue());
    EXPECT_EQ(0.0, params[3].GetValue());
}

TEST_F(MIDIControllerTest, EachChangeIsAGestureThatKeepsAUsersCapture) {
    Enable(1, 0, 7);
    Enable(2, 0, 7);
    CEventCounter captured(params[1].GetCaptureEvent());
    CEventCounter released(params[1].GetReleaseEvent());
    // The second parameter is captured before the message arrives. The controller still sets its
    // value but mustn't release a capture it didn't make, while the first parameter is captured
    // and released once around its change.
    params[2].Capture();
    Send(1, 7, 127);
    EXPECT_EQ(1, captured.Take());
    EXPECT_EQ(1, released.Take());
    EXPECT_FALSE(params[1].IsCaptured());
    EXPECT_TRUE(params[2].IsCaptured()) << "the editor's gesture goes on";
    EXPECT_EQ(100.0, params[2].GetValue());
}

// The result -1 means that there is nothing to send, either because the output's MIDI flag is off
// or because the index is out of range; with two outputs, 2 is the first such index.
TEST_F(MIDIControllerTest, OutputValuesBecomeRoundedClampedControllerValues) {
    const CParamInfo info(2, 0, 100, 0, "out", "", "");
    EXPECT_EQ(-1, controller.GetOutputControllerValue(0, info, 50.0)) << "MIDI off";
    EXPECT_EQ(-1, controller.GetOutputControllerValue(2, info, 50.0)) << "no such output";
    IMIDICCSetting &setting = controller.GetOutputSettings().GetAt(0);
    setting.SetMIDIEnabled(true);
    setting.SetMin(20.0);
    setting.SetMax(60.0);
    struct SCase {
        double value;
        int controllerValue;
    };
    // For the range 20 to 60, a value of 40 is half way, 63.5 of 127, and rounds up to 64. Values
    // outside the range, 0 and 100, are clamped to 0 and 127.
    const SCase cases[] = {{20.0, 0}, {60.0, 127}, {40.0, 64}, {0.0, 0}, {100.0, 127}, {20.0 + 40.0 * 10 / 127, 10}};
    for (const SCase &c : cases)
        EXPECT_EQ(c.controllerValue, controller.GetOutputControllerValue(0, info, c.value)) << c.value;

    // With the ends swapped, 20 becomes the top and gives 127, while 70 lies beyond the end that
    // stands for 0 and is clamped there.
    setting.SetMin(60.0);
    setting.SetMax(20.0);
    EXPECT_EQ(127, controller.GetOutputControllerValue(0, info, 20.0));
    EXPECT_EQ(0, controller.GetOutputControllerValue(0, info, 70.0));
}

// The way there and back must be exact for all 128 values under each of the 13 curves, so the
// rounding has to undo the small errors of the floating-point step. Both conversions are static
// and work although the setting's MIDI flag is off.
TEST_F(MIDIControllerTest, ControllerValuesSurviveTheRoundTripThroughEveryLaw) {
    const CParamInfo info(2, 0, 100, 0, "p", "", "");
    IMIDICCSetting &setting = Input(1);
    setting.SetMin(0.0);
    setting.SetMax(100.0);
    for (int law = 0; law <= 12; ++law) {
        setting.SetCurve(law);
        for (int value = 0; value <= 127; ++value) {
            const double param = CMIDIController::ControllerValueToParamValue(setting, info, value);
            EXPECT_EQ(value, CMIDIController::ParamValueToControllerValue(setting, info, param)) << law;
        }
    }
}

} // namespace MIDIControllerTest
