#pragma once

#include "Wexel/Audio/Plugin/AudioPluginConfigHolder.h"
#include "Wexel/Audio/Plugin/AudioPluginInternals.h"

namespace Wexel::Audio::Plugin {

// Plug-in internals whose file paths and default settings are shared with every other shared
// internals object of the same plug-in name and package (a development-tree configuration), as a
// plug-in built from a DSP core uses them. The configuration share is made before the internals
// and released after them.
class CSharedAudioPluginInternals : public CAudioPluginConfigHolder, public CAudioPluginInternalsBase {
public:
    CSharedAudioPluginInternals(const char *name, const CPluginDefinition &definition);

    using CAudioPluginInternalsBase::GetStaticSettings;
};

} // namespace Wexel::Audio::Plugin
