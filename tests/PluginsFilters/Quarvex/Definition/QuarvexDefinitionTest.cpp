/*
 * Checks what the plug-in's definition functions hand to a host: names, class identifiers, numeric
 * codes, settings, and the filter and editor objects they create. The tests share no state and can
 * run in any order. Where the two builds differ, kMono picks the expected value at compile time,
 * so both run the same checks.
 */
#include "PluginsFilters/Quarvex/Definition/QuarvexDefinition.h"

#include "Wexel/Audio/DSP/Filter.h"
#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/Plugin/Editor/AudioPluginSkinGUI.h"
#include "Wexel/Audio/Plugin/PackageInfo.h"
#include "Wexel/Audio/Plugin/PluginSettings.h"
#include "Wexel/DataModel/DSP/FilterSetup.h"
#include "Wexel/DataModel/DSP/IOConfiguration.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <memory>
#include <string>

namespace QuarvexDefinitionTest {

using namespace PluginsFilters;

namespace {

// Built twice: as the stereo deliverable and, with WEXEL_QUARVEX_MONO, as the mono one.
#ifdef WEXEL_QUARVEX_MONO
constexpr bool kMono = true;
#else
constexpr bool kMono = false;
#endif

// The braced form has 38 characters: 32 hex digits, 4 hyphens and 2 braces. With its terminator it
// fits the buffer of 40, and since all of it is ASCII, narrowing each character loses nothing.
std::string Text(const CLSID &clsid) {
    WCHAR wide[40];
    StringFromGUID2(clsid, wide, 40);
    return std::string(wide, wide + 38);
}

TEST(QuarvexDefinition, NamesTheBuild) {
    const auto &info = GetPluginProductInfo();
    EXPECT_STREQ(kMono ? "Vorlin's Quarvex (Mono)" : "Vorlin's Quarvex", info.GetName());
    EXPECT_STREQ(kMono ? "VL Quarvex (Mono)" : "VL Quarvex", info.GetProductName());
    EXPECT_STREQ("Vorlin Audio", info.GetVendor());
    EXPECT_STREQ("1.01", info.GetVersion());
    EXPECT_EQ(5, info.GetCategory());
    EXPECT_NE(std::string(), info.GetCopyright());
    // Both calls must return the same object, not equal copies.
    EXPECT_EQ(&info, &GetPluginProductInfo());
}

TEST(QuarvexDefinition, PackageIsTheSameInBothBuilds) {
    const auto &package = GetPluginPackageInfo();
    EXPECT_STREQ("Vorlin Audio", package.GetCompanyName());
    EXPECT_STREQ("Vorlin's Quarvex", package.GetPackageName());
    EXPECT_STREQ("", package.GetUserSubFolder());
}

TEST(QuarvexDefinition, ClassIdentifiersAndCodes) {
    EXPECT_EQ(kMono ? "{D5529495-C8C9-45E8-9712-41D583138775}" : "{BB462EB7-4D89-4866-A4F8-A0340435C754}",
              Text(GetFilterClassID()));
    EXPECT_EQ(kMono ? "{2AE80BE6-6228-48D4-BDF2-CEAE64AD882E}" : "{742F9057-545E-4FA6-B685-9B5F797D73B1}",
              Text(GetPropertyPageClassID()));
    // The filter and the plug-in share one class identifier; the property page has its own.
    EXPECT_TRUE(IsEqualCLSID(GetFilterClassID(), GetPluginClassID()));
    EXPECT_EQ(kMono ? 0x6B776430u : 0x636C6974u, GetPluginCode());
    EXPECT_EQ(0x56726C6Eu, GetManufacturerCode());
    EXPECT_EQ(0x76726C6Eu, GetManufacturerCodeLowercase());
    EXPECT_STREQ("com.vorlinaudio", GetBundleIdentifier());
}

TEST(QuarvexDefinition, SettingsAndRefreshRate) {
    Wexel::Audio::Plugin::CPluginSettings settings;
    // These three start with the opposite of what is expected below, so the checks fail if the
    // call leaves them as they were.
    settings.historyLimit = 3;
    settings.editorOptionA = false;
    settings.programChangeOnEditorThread = true;
    const auto &filled = GetPluginSettings(settings);
    // The caller's object is filled in place and returned by reference, so no second settings
    // object comes into play.
    EXPECT_EQ(&settings, &filled);
    EXPECT_TRUE(settings.persistState);
    EXPECT_EQ(128, settings.historyLimit);
    EXPECT_TRUE(settings.editorOptionA);
    EXPECT_TRUE(settings.editorOptionB);
    EXPECT_FALSE(settings.editorOptionC || settings.editorOptionD);
    EXPECT_FALSE(settings.customPropertiesOnEditorThread || settings.programChangeOnEditorThread);
    EXPECT_EQ(50.0, GetOutputRefreshRate());
}

TEST(QuarvexDefinition, CreatesTheChainForTheBuildsChannelsAndTheSkinEditor) {
    // The creation functions return plain pointers; the test takes ownership of the filter here
    // and of the editor below.
    std::unique_ptr<Wexel::Audio::DSP::IFilter> dsp(CreatePluginDSP());
    ASSERT_NE(nullptr, dsp);
    Wexel::Audio::DSP::CFilterSetup setup;
    setup.resetInputValues = true;
    dsp->Initialize(44100.0, setup);
    const auto *layout = dsp->GetCurrentIOConfiguration();
    ASSERT_NE(nullptr, layout);
    // The main channels and their side-chain channels in, the main channels out.
    EXPECT_EQ(kMono ? 2 : 4, layout->GetInputs().GetCount());
    EXPECT_EQ(kMono ? 1 : 2, layout->GetOutputs().GetCount());
    std::unique_ptr<Wexel::Audio::Plugin::IPluginGUI> gui(CreatePluginGUI());
    // The cast gives null both for a missing editor and for one of another class, so one check
    // covers both.
    EXPECT_NE(nullptr, dynamic_cast<Wexel::Audio::Plugin::CAudioPluginSkinGUI *>(gui.get()));
}

} // namespace

} // namespace QuarvexDefinitionTest
