#pragma once

#include "Wexel/Core/Containers/Folder.h"
#include "Wexel/Core/Containers/String.h"

namespace Wexel::Audio::Plugin {

// A skin file as the editor's skin menu lists it: the file's name without its extension, with an
// upper-case first letter, and its full path.
struct CSkinFile {
    Core::CString displayName;
    Core::CString path;
};

using CSkinFolder = Containers::Folder<CSkinFile, CSkinFile>;

// Adds the folder's skin files (extension exactly ".xml") to the tree in the order the file system
// gives them, and returns how many it added. With sub-folders, each sub-folder is read one level
// deep, without its own sub-folders: one with two skins or more becomes a sub-folder named after it,
// one with a single skin an entry named after the sub-folder, an empty one nothing.
int ScanSkinFolder(const char *folderPath, CSkinFolder &folder, bool includeSubFolders);

} // namespace Wexel::Audio::Plugin
