/*
 * Fills a skin menu tree from a directory. ScanSkinFolder calls itself once per sub-folder with
 * the flag off, which limits the depth to one level, and the number of skins found there decides
 * how they are added.
 */
#include "Wexel/Audio/Plugin/Editor/SkinFolderScan.h"

#include "Wexel/Core/Containers/Path.h"
#include "Wexel/Core/System/Files/DirectoryWalker.h"

#include <cctype>
#include <cstring>

namespace Wexel::Audio::Plugin {

namespace {

// Turns a path ending in "blue.xml" into "Blue". The cast matters because toupper is undefined for
// negative char values.
Core::CString DisplayNameOf(const char *path) {
    Core::CString name = CoreUtilities::GetFileNameWithoutExtension(path);
    if (!name.IsEmpty()) {
        Core::CString first;
        first.Format("%c", std::toupper(static_cast<unsigned char>(name.GetCString()[0])));
        first.Append(name.GetCString() + 1);
        name = first;
    }
    return name;
}

} // namespace

int ScanSkinFolder(const char *folderPath, CSkinFolder &folder, bool includeSubFolders) {
    if (!folderPath || !*folderPath)
        return 0;
    int found = 0;
    System::CDirectoryWalker entries(folderPath);
    for (entries.Reset(); !entries.IsDone(); entries.Next()) {
        const char *entry = entries.GetValue();
        Core::CString path(folderPath);
        CoreUtilities::AppendToPath(path, entry);
        const Core::CString displayName = DisplayNameOf(path.GetCString());
        if (!entries.IsDirectory() || !includeSubFolders) {
            if (std::strcmp(CoreUtilities::GetFileExtension(path.GetCString()).GetCString(), ".xml") == 0) {
                folder.AddItem({displayName, path});
                ++found;
            }
            continue;
        }
        // These entries lead back to the folder itself and to its parent.
        if (std::strcmp(entry, ".") == 0 || std::strcmp(entry, "..") == 0)
            continue;
        // Scanned into a temporary folder because the count must be known first: "dark" holding
        // only "a.xml" becomes one entry "Dark" with the path of "a.xml".
        CSkinFolder subFolder(displayName.GetCString());
        const int skins = ScanSkinFolder(path.GetCString(), subFolder, false);
        if (skins >= 2) {
            CSkinFolder &added = folder.AddSubFolder(displayName.GetCString());
            for (int i = 0; i < subFolder.GetItemCount(); ++i)
                added.AddItem(subFolder.GetItem(i));
        } else if (skins == 1) {
            folder.AddItem({displayName, subFolder.GetItem(0).path});
        }
        found += skins;
    }
    return found;
}

} // namespace Wexel::Audio::Plugin
