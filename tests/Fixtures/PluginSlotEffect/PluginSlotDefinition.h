#pragma once

#include <guiddef.h>

namespace Wexel::Audio::Plugin {
struct CPluginDefinition;
}
namespace Wexel::Audio::DSP {
class IConstFilterProductInfo;
}

// The product definition of the plug-in slot's test effect ("Wexel Plug-In Slot"): a stereo effect
// whose DSP passes its audio through a hosted plug-in held by its one custom property, and whose
// editor runs skins with the load-plugin action, so that a skin's slot loads, shows and maps a
// VST 2 or VST3 plug-in. Built as the DirectX plug-in "WexelPluginSlotDX.dll" for tests only.
namespace PluginSlotEffect {

const Wexel::Audio::DSP::IConstFilterProductInfo &GetPluginProductInfo();
// Fills a definition for one instance: a new DSP and editor, the descriptions and the settings.
void FillPluginDefinition(Wexel::Audio::Plugin::CPluginDefinition &definition);

const CLSID &GetFilterClassID();
const CLSID &GetPropertyPageClassID();

} // namespace PluginSlotEffect
