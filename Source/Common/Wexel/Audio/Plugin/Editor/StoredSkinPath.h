#pragma once

#include "Wexel/Core/Containers/String.h"

namespace Wexel::Audio::Plugin {

class IAudioPluginDataPath;

// The skin file as the plug-in's state keeps it, so that a project opens on another machine or
// after the plug-in moved: a skin of the factory skins folder is written "%FACTORY_SKINS_PATH%/"
// and its path inside the folder, one of the user's skins folder "%USER_SKINS_PATH%/" and its path;
// without the plug-in's folders, a skin inside the data folder is written relative to it. Any
// other skin keeps its absolute path. Separators are written "/".
Core::CString ToStoredSkinPath(const char *path, const IAudioPluginDataPath *folders, const char *dataFolder);
// The reverse: the folders put back, separators made "\", a relative path resolved against the
// data folder.
Core::CString FromStoredSkinPath(const char *stored, const IAudioPluginDataPath *folders, const char *dataFolder);

} // namespace Wexel::Audio::Plugin
