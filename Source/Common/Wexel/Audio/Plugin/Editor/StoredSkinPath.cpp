/*
 * Converts a skin path between its absolute form and the portable form kept in the state. The two
 * functions mirror each other: both try the factory folder first, then the user's, and the data
 * folder serves for relative paths.
 */
#include "Wexel/Audio/Plugin/Editor/StoredSkinPath.h"

#include "Wexel/Audio/Plugin/AudioPluginDataPath.h"
#include "Wexel/Core/Containers/DocumentPath.h"
#include "Wexel/Core/Containers/Path.h"

namespace Wexel::Audio::Plugin {

namespace {

constexpr const char *FactorySkinsMarker = "%FACTORY_SKINS_PATH%/";
constexpr const char *UserSkinsMarker = "%USER_SKINS_PATH%/";

// An empty pattern would match everywhere: a folder the plug-in could not form replaces nothing.
int ReplaceFolder(Core::CString &path, const char *pattern, const char *replacement) {
    if (!pattern || !*pattern)
        return 0;
    return path.Replace(pattern, replacement);
}

} // namespace

Core::CString ToStoredSkinPath(const char *path, const IAudioPluginDataPath *folders, const char *dataFolder) {
    Core::CString stored(path);
    CoreUtilities::NormalizeDocumentPath(stored);
    if (folders) {
        // The user's folder is tried only when the factory folder replaced nothing.
        if (ReplaceFolder(stored, folders->GetFactorySkinsFolder(), FactorySkinsMarker) == 0)
            ReplaceFolder(stored, folders->GetUserSkinsFolder(), UserSkinsMarker);
    } else {
        CoreUtilities::MakeRelativePath(stored, dataFolder);
    }
    // Must come last, since the folders are matched against the normalized path.
    CoreUtilities::ToForwardSlashes(stored);
    return stored;
}

Core::CString FromStoredSkinPath(const char *stored, const IAudioPluginDataPath *folders, const char *dataFolder) {
    Core::CString path(stored);
    int replaced = 0;
    if (folders) {
        // The markers contain "/", so they are replaced before normalization changes the
        // separators.
        replaced = ReplaceFolder(path, FactorySkinsMarker, folders->GetFactorySkinsFolder());
        if (replaced == 0)
            replaced = ReplaceFolder(path, UserSkinsMarker, folders->GetUserSkinsFolder());
    }
    CoreUtilities::NormalizeDocumentPath(path);
    // A path whose marker was replaced already starts with its folder and needs no resolving.
    if (replaced == 0)
        CoreUtilities::MakeAbsolutePath(path, dataFolder);
    return path;
}

} // namespace Wexel::Audio::Plugin
