#pragma once

#include "Platform/VST3/FUnknown.h"
#include "Platform/VST3/PluginFactory.h"
#include "Wexel/Core/Containers/String.h"

struct HINSTANCE__;

namespace Wexel::Core {
class IMessageLog;
}

namespace Wexel::Audio::VST3Host {

// A loaded VST3 module and its factory. Loading calls the module's "InitDll" when it exports one
// and then "GetPluginFactory"; unloading calls "ExitDll" when exported, then frees the library.
// A path to a bundle folder ("Name.vst3\") loads the bundle's 64-bit library,
// "Contents\x86_64-win\Name.vst3"; a path to a file loads that file. An exception the module
// throws from these calls, or from the factory's release, fails the load or ends there.
class CVST3Module {
public:
    CVST3Module() = default;
    CVST3Module(const CVST3Module &) = delete;
    CVST3Module &operator=(const CVST3Module &) = delete;
    ~CVST3Module();

    // False, with a message in the log (when given) and nothing loaded, when the module cannot
    // be used.
    bool Load(const char *path, Core::IMessageLog *log);
    // Releases the factory when still held, calls "ExitDll" when exported and frees the library.
    void Unload();

    bool IsLoaded() const { return m_module != nullptr; }
    // The loaded library, or null.
    HINSTANCE__ *GetLibrary() const { return m_module; }
    // The module's reference to its factory, held until ReleaseFactory or Unload.
    Steinberg::IPluginFactory *GetFactory() const { return m_factory; }
    void ReleaseFactory();

private:
    HINSTANCE__ *m_module = nullptr;
    Steinberg::IPluginFactory *m_factory = nullptr;
};

// The library a module path names: the bundle's library for a folder, else the path itself.
Core::CString GetVST3LibraryPath(const char *path);

} // namespace Wexel::Audio::VST3Host
