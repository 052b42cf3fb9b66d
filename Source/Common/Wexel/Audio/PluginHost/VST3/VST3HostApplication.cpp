/*
 * Answers a plug-in that asks for the host's name with fixed UTF-16 text.
 */
#include "Wexel/Audio/PluginHost/VST3/VST3HostApplication.h"

namespace Wexel::Audio::VST3Host {

Steinberg::tresult PLUGIN_API CVST3HostApplication::getName(Steinberg::Vst::String128 name) {
    return WriteName(u"Vorlin's VST3 Host", name);
}

} // namespace Wexel::Audio::VST3Host
