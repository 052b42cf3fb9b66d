#pragma once

#include "Wexel/Core/Containers/String.h"

namespace Wexel::Audio::Plugin {

class IAudioPluginStaticSettings;
class IPackageInfo;

// A share of the configuration (development-tree file paths and default settings) of every plug-in
// of one name and package in the process: holders of the same plug-in name followed by the
// package's sub-folder text find one configuration in a process-wide registry, made by the first
// and destroyed with the last. Holders may be made and destroyed on any thread.
class CAudioPluginConfigHolder {
public:
    // The package may be null: the key is then the plain name.
    CAudioPluginConfigHolder(const char *name, const IPackageInfo *package);
    CAudioPluginConfigHolder(const CAudioPluginConfigHolder &) = delete;
    CAudioPluginConfigHolder &operator=(const CAudioPluginConfigHolder &) = delete;
    virtual ~CAudioPluginConfigHolder();

    IAudioPluginStaticSettings *GetStaticSettings() const { return m_config; }
    const char *GetName() const { return m_name.GetCString(); }

private:
    Core::CString m_name;
    Core::CString m_key;
    IAudioPluginStaticSettings *m_config = nullptr;
};

} // namespace Wexel::Audio::Plugin
