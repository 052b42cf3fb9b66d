#pragma once

struct HINSTANCE__;

namespace Wexel::Audio::PluginHost {

// A hosted plug-in's library, loaded inside the framework module's activation context (so that
// the plug-in's windows bind to the common controls the framework's manifest asks for), as the
// VST 2 and VST3 hosts load their modules. Null when the library or the context is not available;
// a failed load keeps its last-error code.
HINSTANCE__ *LoadPluginModule(const char *path);
void FreePluginModule(HINSTANCE__ *module);
// Another reference to a loaded module, freed with FreePluginModule (null for null): keeps the
// plug-in's code loaded while something of it, such as an exception it threw, is still in use.
HINSTANCE__ *ReferencePluginModule(HINSTANCE__ *module);
// The export's address, or null.
void *GetPluginModuleExport(HINSTANCE__ *module, const char *name);

} // namespace Wexel::Audio::PluginHost
