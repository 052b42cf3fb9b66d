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

// The module file's name without its folder and extension: the name its plain plug-in is listed by.
std::string ModuleName(const char *path);
// The plug-ins of a module; empty when it cannot be used (the log, when given, says why). A shell's
// list ends at its answer 0 or at a plug-in it names again; a shell that names more than 4096
// plug-ins never ends its list and cannot be used. An exception the plug-in throws fails the
// listing, and the module is freed all the same; so does CreateVSTPluginAdapter.
std::vector<CVSTModulePlugin> GetVSTModulePlugins(const char *path, Core::IMessageLog *log = nullptr);
// A new adapter of the module's plug-in, or of the shell's plug-in of that identifier, owned by the
// caller; null when the module cannot be loaded or its plug-in is no VST 2 plug-in we can run (the
// log, when given, says why).
CVSTPluginAdapter *CreateVSTPluginAdapter(const char *path, int32_t shellId, Core::IMessageLog *log = nullptr);

} // namespace Wexel::Audio::VSTHost
