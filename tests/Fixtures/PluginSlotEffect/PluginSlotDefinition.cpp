/*
 * Supplies what a plug-in server needs to build the effect: its identity, its descriptions and a
 * filled definition for each instance. The DSP and editor are new for every call, while the
 * product and package information are shared by all instances.
 */
#include "Fixtures/PluginSlotEffect/PluginSlotDefinition.h"

#include "Fixtures/PluginSlotEffect/PluginSlotEffect.h"
#include "Fixtures/PluginSlotEffect/PluginSlotSkinGUI.h"
#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/Plugin/PackageInfo.h"
#include "Wexel/Audio/Plugin/PluginDefinition.h"

#include <new>

namespace PluginSlotEffect {

namespace {

constexpr const char *kVendor = "Vorlin Audio";
constexpr const char *kName = "Wexel Plug-In Slot";
// COM finds the filter and its property page by these values, so they must differ from each other
// and stay as they are between registration and loading.
constexpr CLSID kFilterClassID = {0x72F27FB8, 0xCC23, 0x4814, {0xAE, 0xEF, 0x44, 0xBD, 0x95, 0x0A, 0x53, 0x33}};
constexpr CLSID kPropertyPageClassID = {0x547C0EA3, 0x4768, 0x4668, {0xBC, 0xBC, 0xB5, 0x8A, 0x6F, 0x9B, 0x2B, 0x82}};

const Wexel::Audio::Plugin::IPackageInfo &GetPluginPackageInfo() {
    // Static, because definitions keep its address after this function returns.
    static const Wexel::Audio::Plugin::CPackageInfo info(kVendor, kName, "");
    return info;
}

} // namespace

const Wexel::Audio::DSP::IConstFilterProductInfo &GetPluginProductInfo() {
    static const Wexel::Audio::DSP::CFilterProductInfo info(
        kVendor, kName, "1.0", "Copyright (c) 2026 Vorlin Audio. All rights reserved.", "",
        Wexel::Audio::DSP::CFilterProductInfo::UnspecifiedCategory, "Plug-In Slot");
    return info;
}

void FillPluginDefinition(Wexel::Audio::Plugin::CPluginDefinition &definition) {
    // A failed allocation leaves a null pointer here instead of throwing.
    definition.dsp = new (std::nothrow) CPluginSlotEffect();
    definition.gui = new (std::nothrow) CPluginSlotSkinGUI();
    definition.productInfo = &GetPluginProductInfo();
    definition.packageInfo = &GetPluginPackageInfo();
    definition.outputRefreshRate = 50.0;
    definition.settings.persistState = true;
    definition.settings.historyLimit = 128;
    definition.settings.customPropertiesOnEditorThread = false;
    definition.settings.programChangeOnEditorThread = false;
}

const CLSID &GetFilterClassID() {
    return kFilterClassID;
}

const CLSID &GetPropertyPageClassID() {
    return kPropertyPageClassID;
}

} // namespace PluginSlotEffect
