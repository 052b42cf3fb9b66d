#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Wexel::Core {
class IMessageLog;
}

namespace Wexel::Audio::VSTHost {

class CVSTPluginAdapter;

// A plug-in of a VST 2 module: 0 and the module's name for an ordinary module, the shell's
// identifier and name for each plug-in of a shell.
struct CVSTModulePlugin {
    int32_t identifier = 0;
    std::string name;
};

// The plug-ins of a module; empty when it cannot be used (the log, when given, says why).
std::vector<CVSTModulePlugin> GetVSTModulePlugins(const char *path, Core::IMessageLog *log = nullptr);
// A new adapter of the module's plug-in, or of the shell's plug-in of that identifier, owned by the
// caller; null when the module cannot be loaded or its plug-in is no VST 2 plug-in we can run (the
// log, when given, says why).
CVSTPluginAdapter *CreateVSTPluginAdapter(const char *path, int32_t shellId, Core::IMessageLog *log = nullptr);

} // namespace Wexel::Audio::VSTHost
