/*
 * Passes the static settings obtained by the configuration base to the internals base, which
 * dereferences them and so has to be constructed second.
 */
#include "Wexel/Audio/Plugin/SharedAudioPluginInternals.h"

namespace Wexel::Audio::Plugin {

CSharedAudioPluginInternals::CSharedAudioPluginInternals(const char *name, const CPluginDefinition &definition)
    : CAudioPluginConfigHolder(name, definition.packageInfo),
      CAudioPluginInternalsBase(definition, *CAudioPluginConfigHolder::GetStaticSettings()) {}

} // namespace Wexel::Audio::Plugin
