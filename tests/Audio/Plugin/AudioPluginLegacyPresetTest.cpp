/*
 * Applies the presets built into a plug-in to a fake target and checks which parameters change and
 * how. A preset object holds only a target and an index, and it looks up the name and the values
 * through them. Apply selects the program, switches bypass off and then treats the stored values
 * according to the preset's kind. A missing target, a bad index or a target without parameters
 * makes it return false. The fixture's four presets cover the two known kinds, an unknown kind and
 * a short list without a name.
 */
#include "Wexel/Audio/Plugin/AudioPluginLegacyPreset.h"

#include "Audio/Plugin/Support/FakePresetTarget.h"
#include "Support/EventCounter.h"

#include "Wexel/Audio/DSP/ParamsValues.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace AudioPluginLegacyPresetTest {

using Wexel::Audio::DSP::CLegacyPreset;
using Wexel::Audio::DSP::CLegacyPresets;
using Wexel::Audio::DSP::CParamsValues;
using Wexel::Audio::Plugin::CAudioPluginLegacyPreset;
using Wexel::Audio::Plugin::CAudioPluginLegacyPresets;
using WexelTest::CEventCounter;
using WexelTest::CFakePresetTarget;

namespace {

class AudioPluginLegacyPresetTest : public ::testing::Test {
protected:
    AudioPluginLegacyPresetTest() : target(3) {
        // Stored value i belongs to parameter i + 1, because parameter 0 is bypass. The three
        // values here land on parameters 1 to 3.
        const double standard[] = {1.5, -2.0, 30.0};
        // For the random kind the numbers are marks and not values: 1 draws a new value and 0
        // leaves the parameter alone.
        const double random[] = {1.0, 0.0, 1.0};
        const double shorter[] = {4.0};
        const CLegacyPreset presets[] = {
            CLegacyPreset(Wexel::Audio::DSP::kStandardLegacyPreset, CParamsValues(3, standard), "Clean"),
            CLegacyPreset(Wexel::Audio::DSP::kRandomLegacyPreset, CParamsValues(3, random), "Dice"),
            CLegacyPreset(7, CParamsValues(3, standard), "Other"),
            CLegacyPreset(Wexel::Audio::DSP::kStandardLegacyPreset, CParamsValues(1, shorter), nullptr),
        };
        target.legacyPresets = std::make_unique<CLegacyPresets>(4, presets);
    }

    std::vector<double> Values() {
        std::vector<double> values;
        for (int i = 0; i < target.params.GetCount(); ++i)
            values.push_back(target.params[i].GetValue());
        return values;
    }

    CFakePresetTarget target;
};

} // namespace

TEST_F(AudioPluginLegacyPresetTest, TheCollectionHasOneEntryPerBuiltInPresetNamedAsIt) {
    CAudioPluginLegacyPresets presets(target);
    ASSERT_EQ(4, presets.GetCount());
    EXPECT_STREQ("Clean", presets.GetAt(0).GetName());
    EXPECT_STREQ("Dice", presets.GetAt(1).GetName());
    EXPECT_STREQ("", presets.GetAt(3).GetName()) << "a preset without a name";
    EXPECT_EQ(2, presets[2].GetPresetIndex());

    CFakePresetTarget empty;
    EXPECT_EQ(0, CAudioPluginLegacyPresets(empty).GetCount());
}

TEST_F(AudioPluginLegacyPresetTest, AnIndexBeyondTheListOrNoPluginGivesNoNameAndAppliesNothing) {
    // Index 4 is one past the last preset, and the other two cases are a missing target and a
    // negative index.
    for (CAudioPluginLegacyPreset preset : {CAudioPluginLegacyPreset(&target, 4), CAudioPluginLegacyPreset(nullptr, 0),
                                            CAudioPluginLegacyPreset(&target, -1)}) {
        EXPECT_STREQ("", preset.GetName());
        EXPECT_FALSE(preset.Apply());
    }
    EXPECT_TRUE(target.programs.empty());
    EXPECT_EQ(std::vector<double>(4, 0.0), Values());
}

TEST_F(AudioPluginLegacyPresetTest, AStandardPresetSwitchesBypassOffAndSetsEveryValueInAGesture) {
    target.params[0].SetValue(1.0);
    CEventCounter bypassCaptured(target.params[0].GetCaptureEvent());
    CEventCounter captured(target.params[2].GetCaptureEvent());
    CEventCounter released(target.params[2].GetReleaseEvent());
    CAudioPluginLegacyPreset preset(&target, 0);
    EXPECT_TRUE(preset.Apply());
    EXPECT_EQ(std::vector<int>{0}, target.programs);
    EXPECT_EQ((std::vector<double>{0.0, 1.5, -2.0, 30.0}), Values());
    // Bypass is switched off without a capture and release, while the other parameters are changed
    // inside such a pair.
    EXPECT_EQ(0, bypassCaptured.Take());
    EXPECT_EQ(1, captured.Take());
    EXPECT_EQ(1, released.Take());
    EXPECT_FALSE(target.params[2].IsCaptured());

    target.params[0].SetValue(1.0);
    EXPECT_TRUE(preset.Apply());
    EXPECT_EQ(0.0, target.params[0].GetValue()) << "even when every other value is unchanged";
    EXPECT_EQ(1, captured.Take()) << "every parameter gets its gesture again";
}

TEST_F(AudioPluginLegacyPresetTest, ARandomPresetDrawsNewValuesWithinRangeForTheMarkedParamsOnly) {
    target.params[2].SetValue(5.0);
    CAudioPluginLegacyPreset preset(&target, 1);
    EXPECT_TRUE(preset.Apply());
    const std::vector<double> first = Values();
    EXPECT_TRUE(preset.Apply());
    const std::vector<double> second = Values();
    // Parameters 1 and 3 are marked, so only their ranges can be checked. Parameter 2 has to keep
    // its 5.0 through both applies.
    for (const std::vector<double> &values : {first, second}) {
        EXPECT_EQ(0.0, values[0]);
        EXPECT_GE(values[1], -1.0);
        EXPECT_LE(values[1], 10.0);
        EXPECT_EQ(5.0, values[2]) << "a stored 0 keeps the value";
        EXPECT_GE(values[3], -3.0);
        EXPECT_LE(values[3], 30.0);
    }
    // Whole lists are compared, so one differing draw out of the two is enough.
    EXPECT_NE(first, second) << "two applies give two settings";
    EXPECT_EQ((std::vector<int>{1, 1}), target.programs);
}

TEST_F(AudioPluginLegacyPresetTest, AnUnknownKindOnlySelectsAndSwitchesBypassOff) {
    target.params[0].SetValue(1.0);
    target.params[1].SetValue(2.0);
    EXPECT_TRUE(CAudioPluginLegacyPreset(&target, 2).Apply());
    // Bypass goes from 1 to 0, but the 2.0 set by hand stays, since the stored values are not used
    // for a kind that Apply does not know.
    EXPECT_EQ((std::vector<double>{0.0, 2.0, 0.0, 0.0}), Values());
    EXPECT_EQ(std::vector<int>{2}, target.programs);
}

TEST_F(AudioPluginLegacyPresetTest, AShorterValueListLeavesTheLaterParamsAndNoPluginParamsApplyNothing) {
    target.params[3].SetValue(7.0);
    EXPECT_TRUE(CAudioPluginLegacyPreset(&target, 3).Apply());
    // The list has one value, which goes to parameter 1. Parameters 2 and 3 lie beyond its end and
    // keep 0 and 7.
    EXPECT_EQ((std::vector<double>{0.0, 4.0, 0.0, 7.0}), Values());

    // From here on the target offers no parameters, and a preset that worked before is refused.
    target.connected = false;
    EXPECT_FALSE(CAudioPluginLegacyPreset(&target, 0).Apply());
}

} // namespace AudioPluginLegacyPresetTest
