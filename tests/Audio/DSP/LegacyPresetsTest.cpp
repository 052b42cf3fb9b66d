/*
 * Checks the ownership rules of a preset and of the list that holds presets: names, texts and
 * entries are copied in, so later changes to the caller's data do not reach them. The list also
 * counts its standard presets separately, and that count must survive copying.
 */
#include "Wexel/Audio/DSP/LegacyPresets.h"

#include <gtest/gtest.h>

#include <cstring>

namespace LegacyPresetsTest {

using namespace Wexel::Audio::DSP;

TEST(LegacyPresetsTest, CountsStandardPresets) {
    const double values[] = {0.5, 1.0};
    const CParamsValues params(2, values);
    const CLegacyPreset presets[] = {CLegacyPreset(kStandardLegacyPreset, params, "A"),
                                     CLegacyPreset(kRandomLegacyPreset, params, "B"),
                                     CLegacyPreset(kStandardLegacyPreset, params, "C", "notes")};
    CLegacyPresets list(3, presets);
    EXPECT_EQ(3, list.GetCount());
    EXPECT_EQ(2, list.GetStandardCount());
    EXPECT_STREQ("B", list.GetAt(1).GetName());
    EXPECT_STREQ("notes", list.GetAt(2).GetText());
    EXPECT_EQ(1.0, list.GetAt(0).GetParamsValues().GetValue(1));
    EXPECT_NE(presets[0].GetName(), list.GetAt(0).GetName()) << "the list holds copies";

    // The cast selects construction from the interface, which can read the source only through its
    // virtual methods, instead of the ordinary copy constructor.
    CLegacyPresets copy(static_cast<const ILegacyPresets &>(list));
    EXPECT_EQ(3, copy.GetCount());
    EXPECT_EQ(2, copy.GetStandardCount());
    EXPECT_STREQ("C", copy.GetAt(2).GetName());
}

TEST(LegacyPresetsTest, MissingArrayOrCountGivesAnEmptyList) {
    // A null array overrides the stated count of 2, so nothing is read through the pointer.
    CLegacyPresets none(2, nullptr);
    EXPECT_EQ(0, none.GetCount());
    EXPECT_EQ(0, none.GetStandardCount());
    const CLegacyPreset preset(0, CParamsValues(), "A");
    CLegacyPresets zero(0, &preset);
    EXPECT_EQ(0, zero.GetCount());
}

TEST(LegacyPresetsTest, PresetsKeepTheirOwnTexts) {
    char name[] = "Warm";
    CLegacyPreset preset(kStandardLegacyPreset, CParamsValues(1, nullptr), name);
    std::strcpy(name, "Cold");
    EXPECT_STREQ("Warm", preset.GetName());
    // A text that was not given stays null and does not turn into an empty string, so callers must
    // test for null.
    EXPECT_EQ(nullptr, preset.GetText());
    EXPECT_EQ(nullptr, CLegacyPreset(0, CParamsValues(), nullptr).GetName());
    preset.SetName(nullptr);
    EXPECT_EQ(nullptr, preset.GetName());
    preset.SetText("later");
    preset.SetType(kRandomLegacyPreset);
    const CLegacyPreset copy(preset);
    EXPECT_STREQ("later", copy.GetText());
    EXPECT_EQ(kRandomLegacyPreset, copy.GetType());
}

} // namespace LegacyPresetsTest
