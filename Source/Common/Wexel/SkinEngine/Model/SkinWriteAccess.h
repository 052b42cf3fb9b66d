#pragma once

#include <string>
#include <vector>

namespace Wexel::Core {
class IMessageLog;
}
namespace Wexel::CoreUtilities {
class IFinalPathResolver;
}

namespace Wexel::AppEngine {

// Where a loaded skin may have files written: a skin is a download, and neither it nor its
// scripts choose a file outside what the user chose. It may write inside a data folder of its own
// under the user's data folder (made from the skin file's name and place), and the files the user
// chose for it in a save dialog; never with a ".." or an absolute path of its own, and never
// through a link or junction that leads out of the data folder: what is placed there is judged by
// the final path the file system gives (Core/Containers/ConfinedPath.h), and that is the path
// written. The skin widget makes one for each load, and the skin's actions and script bindings
// share it. GUI thread only.
class CSkinWriteAccess {
public:
    // No data folder: only the files the user chooses may be written.
    CSkinWriteAccess() = default;
    // The file system (System::GetFileSystemResolver) must outlive the object.
    CSkinWriteAccess(std::string dataFolder, const CoreUtilities::IFinalPathResolver &fileSystem);

    // "<user data folder>\Skin data\<skin file name without extension>-<8 hexadecimal digits of its
    // folder>\": skins of the same name in two places get two folders. Empty when either is empty.
    static std::string DataFolderOf(const char *userDataFolder, const char *skinFile);
    // Empty when the skin has none; else with a trailing backslash.
    const std::string &GetDataFolder() const { return m_dataFolder; }

    // The user chose the file (an absolute path) in a save dialog shown for the skin.
    void AddChosenFile(const char *path);
    bool IsChosenFile(const char *path) const;

    // Where a file the skin names by the path may be written, ending with the extension: a relative
    // path goes under the root at rootIndex (the first root when rootIndex is outside the list).
    // Accepted are the files the user chose (as chosen), and relative paths that stay inside a root
    // that lies in the data folder (their final path, which must lie there too). Empty when refused.
    std::string PlaceFile(const std::string &path, const std::vector<std::string> &roots, int rootIndex,
                          const char *extension) const;
    // Where a file the skin's scripts name relative to the data folder may be written, ending with
    // the extension: its final path; empty when it leaves the folder, by its text or through a
    // link, or the skin has none.
    std::string PlaceDataFile(const char *path, const char *extension) const;
    // Whether a folder may be made for the skin: its data folder and what lies below it, by its text
    // and by its final path.
    bool MayCreateFolder(const char *folder) const;

    // The log (the skin's) where a write that failed or was refused is told when no user's gesture
    // asked for it: a skin's timer that writes again and again must not ask the user in box after
    // box. Null: nowhere. It must outlive the skin's actions.
    void SetReportLog(Core::IMessageLog *log) { m_reportLog = log; }
    // Tells the report log of such a write, as a warning, the first time only.
    void TellFailedWrite(const std::string &text);

private:
    // The final path of the file when it lies in the data folder; else empty.
    std::string FinalPathInside(const std::string &file) const;

    std::string m_dataFolder;
    const CoreUtilities::IFinalPathResolver *m_fileSystem = nullptr;
    std::vector<std::string> m_chosenFiles;
    Core::IMessageLog *m_reportLog = nullptr;
    bool m_toldFailedWrite = false;
};

} // namespace Wexel::AppEngine
