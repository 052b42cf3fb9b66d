#pragma once

#include <cstdint>

#include <guiddef.h>

namespace Wexel::Audio::DSP {
class IFilter;
class IConstFilterProductInfo;
} // namespace Wexel::Audio::DSP

namespace Wexel::Audio::Plugin {
class IPackageInfo;
class IPluginGUI;
struct CPluginDefinition;
struct CPluginSettings;
} // namespace Wexel::Audio::Plugin

// What the plug-in wrapper learns of this product: its names, its package, its COM class
// identifiers and codes, and how to create an instance's DSP and editor. The same sources make both
// deliverables: built with WEXEL_QUARVEX_MONO the effect runs on one channel and carries the mono
// names, identifiers and plug-in code.
namespace PluginsFilters {

// The effect's chain (two channels, or one in the mono build); the caller owns it. Null when it
// cannot be allocated.
Wexel::Audio::DSP::IFilter *CreatePluginDSP();
// The editor of an instance, which shows the plug-in's skin; the caller owns it. Null when it
// cannot be allocated.
Wexel::Audio::Plugin::IPluginGUI *CreatePluginGUI();
// Process-wide descriptions: "Vorlin's Quarvex" (or "Vorlin's Quarvex (Mono)") by "Vorlin Audio",
// and the package "Vorlin's Quarvex" in both builds.
const Wexel::Audio::DSP::IConstFilterProductInfo &GetPluginProductInfo();
const Wexel::Audio::Plugin::IPackageInfo &GetPluginPackageInfo();
// Output refreshes per second.
double GetOutputRefreshRate();
// Fills the product's plug-in settings and returns the record.
Wexel::Audio::Plugin::CPluginSettings &GetPluginSettings(Wexel::Audio::Plugin::CPluginSettings &settings);
// Fills a plug-in definition for one instance: a new DSP and editor (the caller's, as above), the
// descriptions, the refresh rate and the settings.
void FillPluginDefinition(Wexel::Audio::Plugin::CPluginDefinition &definition);

const CLSID &GetFilterClassID();
const CLSID &GetPropertyPageClassID();

// Codes that describe the plug-in to wrappers of other formats. A four-character code has its
// first character in the most significant byte.
uint32_t GetPluginCode();
const CLSID &GetPluginClassID();
uint32_t GetManufacturerCode();
uint32_t GetManufacturerCodeLowercase();
const char *GetBundleIdentifier();

} // namespace PluginsFilters
