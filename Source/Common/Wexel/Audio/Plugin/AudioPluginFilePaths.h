#pragma once

#include "Wexel/Audio/Plugin/AudioPluginDataPath.h"
#include "Wexel/Core/Containers/String.h"

namespace Wexel::Audio::Plugin {

class IPackageInfo;

// What the file-path layouts start from: the plug-in module's and the host program's full file
// names and the user's roaming application-data and documents folders, each empty where the
// system cannot tell.
struct CAudioPluginLocations {
    Core::CString moduleFile;
    Core::CString executableFile;
    Core::CString userAppDataFolder;
    Core::CString userDocumentsFolder;

    static CAudioPluginLocations OfThisProcess();
};

// The stored paths of a layout; they start empty and the layouts fill them once.
class CAudioPluginFilePathsBase : public virtual IAudioPluginDataPath {
public:
    const char *GetModelFilePath() const override { return m_modelFile.GetCString(); }
    const char *GetSharedModelFilePath() const override { return m_sharedModelFile.GetCString(); }
    const char *GetGlobalModelFilePath() const override { return m_globalModelFile.GetCString(); }
    const char *GetManualFilePath() const override { return m_manualFile.GetCString(); }
    const char *GetAboutFilePath() const override { return m_aboutFile.GetCString(); }
    const char *GetDefaultSkinFilePath() const override { return m_defaultSkinFile.GetCString(); }
    const char *GetFactoryPresetsFolder() const override { return m_factoryPresetsFolder.GetCString(); }
    const char *GetFactorySkinsFolder() const override { return m_factorySkinsFolder.GetCString(); }
    const char *GetLegalFolder() const override { return m_legalFolder.GetCString(); }
    const char *GetGlobalSettingsFilePath() const override { return m_globalSettingsFile.GetCString(); }
    const char *GetUserDataFolder() const override { return m_userDataFolder.GetCString(); }
    const char *GetUserDocumentsFolder() const override { return m_userDocumentsFolder.GetCString(); }
    const char *GetUserPresetsFolder() const override { return m_userPresetsFolder.GetCString(); }
    const char *GetUserSkinsFolder() const override { return m_userSkinsFolder.GetCString(); }

protected:
    Core::CString m_modelFile;
    Core::CString m_sharedModelFile;
    Core::CString m_globalModelFile;
    Core::CString m_manualFile;
    Core::CString m_aboutFile;
    Core::CString m_defaultSkinFile;
    Core::CString m_factorySkinsFolder;
    Core::CString m_factoryPresetsFolder;
    Core::CString m_legalFolder;
    Core::CString m_globalSettingsFile;
    Core::CString m_userDataFolder;
    Core::CString m_userDocumentsFolder;
    Core::CString m_userPresetsFolder;
    Core::CString m_userSkinsFolder;
};

// The installed layout of a delivered plug-in: factory files in the data folder beside the module
// ("X data" for X.dll), the global settings in the user's application data under the maker and the
// module's name, user skins and presets in the user's documents under the maker and the package's
// display name. The user folders are created. Without a user folder from the system the paths
// below it stay empty.
class CAudioPluginDllFilePaths : public CAudioPluginFilePathsBase {
public:
    // The package may be null.
    explicit CAudioPluginDllFilePaths(const IPackageInfo *package);
    CAudioPluginDllFilePaths(const IPackageInfo *package, const CAudioPluginLocations &locations);
};

// The development-tree layout of plug-ins built from a DSP core inside a source tree: everything is
// found by a configuration name under the tree's "Plugins" folder, eight levels above the host
// program's data folder, with the package's display name as a fallback for missing files.
class CAudioPluginDummyFilePaths : public CAudioPluginFilePathsBase {
public:
    CAudioPluginDummyFilePaths() = default;
    CAudioPluginDummyFilePaths(const char *name, const IPackageInfo *package);

    // Computes every path for the configuration name; the package may be null.
    void Fill(const char *name, const IPackageInfo *package);
    void Fill(const char *name, const IPackageInfo *package, const CAudioPluginLocations &locations);
};

} // namespace Wexel::Audio::Plugin
