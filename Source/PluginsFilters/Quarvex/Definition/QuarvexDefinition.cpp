/*
 * Supplies the product's identity and makes the objects of each plug-in instance. One preprocessor
 * switch picks a block of constants, and the functions below read that block, so the two builds
 * differ only there and in the channel count that selects the DSP class. FillPluginDefinition
 * gathers the DSP, editor, descriptions, refresh rate and settings into one record, while the
 * class identifiers and codes are fetched separately.
 */
#include "PluginsFilters/Quarvex/Definition/QuarvexDefinition.h"

#include "PluginsFilters/Quarvex/Quarvex.h"
#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/Plugin/Editor/AudioPluginSkinGUI.h"
#include "Wexel/Audio/Plugin/PackageInfo.h"
#include "Wexel/Audio/Plugin/PluginDefinition.h"
#include "Wexel/Audio/Plugin/PluginSettings.h"

#include <new>

namespace PluginsFilters {

namespace {

// The array of 5 counts the terminating null, so only literals of exactly four characters compile.
// The cast to uint8_t keeps a negative char from spreading its sign into the higher bytes. "Vrln"
// gives 0x56726C6E.
constexpr uint32_t FourCharCode(const char (&code)[5]) {
    return (uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16) | (uint32_t(uint8_t(code[2])) << 8) |
           uint32_t(uint8_t(code[3]));
}

constexpr const char *kVendor = "Vorlin Audio";
constexpr const char *kPackageName = "Vorlin's Quarvex";

#ifdef WEXEL_QUARVEX_MONO
constexpr int kChannels = 1;
constexpr const char *kName = "Vorlin's Quarvex (Mono)";
constexpr const char *kShortName = "VL Quarvex (Mono)";
constexpr uint32_t kPluginCode = FourCharCode("kwd0");
// Both identifiers differ from those of the stereo build, so the two DLLs can be registered on one
// machine without replacing each other.
constexpr CLSID kFilterClassID = {0xD5529495, 0xC8C9, 0x45E8, {0x97, 0x12, 0x41, 0xD5, 0x83, 0x13, 0x87, 0x75}};
constexpr CLSID kPropertyPageClassID = {0x2AE80BE6, 0x6228, 0x48D4, {0xBD, 0xF2, 0xCE, 0xAE, 0x64, 0xAD, 0x88, 0x2E}};
#else
constexpr int kChannels = 2;
constexpr const char *kName = "Vorlin's Quarvex";
constexpr const char *kShortName = "VL Quarvex";
constexpr uint32_t kPluginCode = FourCharCode("clit");
constexpr CLSID kFilterClassID = {0xBB462EB7, 0x4D89, 0x4866, {0xA4, 0xF8, 0xA0, 0x34, 0x04, 0x35, 0xC7, 0x54}};
constexpr CLSID kPropertyPageClassID = {0x742F9057, 0x545E, 0x4FA6, {0xB6, 0x85, 0x9B, 0x5F, 0x79, 0x7D, 0x73, 0xB1}};
#endif

} // namespace

Wexel::Audio::DSP::IFilter *CreatePluginDSP() {
    if (kChannels == 2) {
        // With std::nothrow a failed allocation gives null instead of an exception.
        return new (std::nothrow) CStereoQuarvex();
    }
    return new (std::nothrow) CQuarvex(kChannels);
}

Wexel::Audio::Plugin::IPluginGUI *CreatePluginGUI() {
    return new (std::nothrow) Wexel::Audio::Plugin::CAudioPluginSkinGUI();
}

const Wexel::Audio::DSP::IConstFilterProductInfo &GetPluginProductInfo() {
    // Built on the first call and kept until the process ends, so the address stored in a plug-in
    // definition stays valid.
    static const Wexel::Audio::DSP::CFilterProductInfo info(
        kVendor, kName, "1.01", "Copyright (c) 2026 Vorlin Audio. All rights reserved.", "", 5, kShortName);
    return info;
}

const Wexel::Audio::Plugin::IPackageInfo &GetPluginPackageInfo() {
    static const Wexel::Audio::Plugin::CPackageInfo info(kVendor, kPackageName, "");
    return info;
}

double GetOutputRefreshRate() {
    return 50.0;
}

// Writes into the caller's record and returns that same record; fields not named here keep their
// values.
Wexel::Audio::Plugin::CPluginSettings &GetPluginSettings(Wexel::Audio::Plugin::CPluginSettings &settings) {
    settings.persistState = true;
    settings.historyLimit = 128;
    settings.editorOptionA = true;
    settings.editorOptionB = true;
    settings.editorOptionC = false;
    settings.editorOptionD = false;
    settings.customPropertiesOnEditorThread = false;
    settings.programChangeOnEditorThread = false;
    return settings;
}

// Neither pointer is tested here, so the caller must check dsp and gui for null before using them.
void FillPluginDefinition(Wexel::Audio::Plugin::CPluginDefinition &definition) {
    definition.dsp = CreatePluginDSP();
    definition.gui = CreatePluginGUI();
    definition.productInfo = &GetPluginProductInfo();
    definition.packageInfo = &GetPluginPackageInfo();
    definition.outputRefreshRate = GetOutputRefreshRate();
    GetPluginSettings(definition.settings);
}

const CLSID &GetFilterClassID() {
    return kFilterClassID;
}

const CLSID &GetPropertyPageClassID() {
    return kPropertyPageClassID;
}

uint32_t GetPluginCode() {
    return kPluginCode;
}

// The same identifier as the filter class, so it too differs between the builds.
const CLSID &GetPluginClassID() {
    return kFilterClassID;
}

uint32_t GetManufacturerCode() {
    return FourCharCode("Vrln");
}

uint32_t GetManufacturerCodeLowercase() {
    return FourCharCode("vrln");
}

const char *GetBundleIdentifier() {
    return "com.vorlinaudio";
}

} // namespace PluginsFilters
