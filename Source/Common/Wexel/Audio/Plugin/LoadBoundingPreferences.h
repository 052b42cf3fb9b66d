#pragma once

namespace Wexel::Audio::Plugin {

// The preferences (objects of the global model) that bound what a document may load: the VST 2
// plug-ins folder, from which a host's project or a preset may load a hosted plug-in's module.
// The hosted plug-in values read them; a skin may show them, never write them.
constexpr const char *VSTPluginsFolderPreference = "vst_plugins_path";
constexpr const char *VSTPluginsFolderX64Preference = "vst_plugins_path_x64";

// Whether the preference of the identifier is one of those.
bool BoundsWhatLoads(const char *preference);

} // namespace Wexel::Audio::Plugin
