#pragma once

namespace Wexel::Audio::Plugin {

// Every file and folder a plug-in reads or writes outside the host's own persistence. Paths are
// 8-bit texts with backslashes; folder paths end with one backslash, file paths never do. Getters
// never return null: a path that could not be formed is empty. The object does not change after
// it is built, so any thread may read it.
class IAudioPluginDataPath {
public:
    virtual const char *GetModelFilePath() const = 0;
    virtual const char *GetSharedModelFilePath() const = 0;
    virtual const char *GetGlobalModelFilePath() const = 0;
    virtual const char *GetManualFilePath() const = 0;
    virtual const char *GetAboutFilePath() const = 0;
    virtual const char *GetDefaultSkinFilePath() const = 0;
    virtual const char *GetFactoryPresetsFolder() const = 0;
    virtual const char *GetFactorySkinsFolder() const = 0;
    virtual const char *GetLegalFolder() const = 0;
    virtual const char *GetGlobalSettingsFilePath() const = 0;
    virtual const char *GetUserDataFolder() const = 0;
    virtual const char *GetUserDocumentsFolder() const = 0;
    virtual const char *GetUserPresetsFolder() const = 0;
    virtual const char *GetUserSkinsFolder() const = 0;
    virtual ~IAudioPluginDataPath() = default;
};

} // namespace Wexel::Audio::Plugin
