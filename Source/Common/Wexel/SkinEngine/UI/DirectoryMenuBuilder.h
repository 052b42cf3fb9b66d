#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/Disconnect.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"
#include "Wexel/SkinEngine/UI/Actions/BaseCustomAction.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Wexel::GUI {
class IMenu;
}

namespace Wexel::AppEngine {

// One entry of a folder as the file system reports it: its name, whether it is a folder, and
// whether it is a link or a junction (a reparse point) rather than a plain file or folder.
struct CFolderEntry {
    std::string name;
    bool folder = false;
    bool link = false;
};
// The entries of a folder, "." and ".." possibly among them, in the file system's order.
using FolderLister = std::function<std::vector<CFolderEntry>(const std::string &folder)>;
// The system's folder listing.
std::vector<CFolderEntry> ListFolder(const std::string &folder);

// The menu of a FILE_SELECT_MENU: the files of its folders, each folder's sub-folders as sub-menus
// first, then its files; choosing one selects it. The selection is written to the linked file path
// (relative to the first root that holds it), file name and root index objects, and to the
// "Selection" parameter; a new file path selects the file it names. A skin is untrusted: links
// and junctions are listed as nothing and not followed, folders deeper than kMaxDepth below a
// listed folder and entries past kMaxEntries are left out. GUI thread only.
class CDirectoryMenuBuilder : public virtual Core::IDisconnect {
public:
    static constexpr int kMaxDepth = 8;
    static constexpr int kMaxEntries = 4096;

    // The menu is not owned and outlives the builder's use.
    CDirectoryMenuBuilder(GUI::IMenu &menu, const char *directories, const char *fileTypes, const char *rootPaths);
    CDirectoryMenuBuilder(const CDirectoryMenuBuilder &) = delete;
    CDirectoryMenuBuilder &operator=(const CDirectoryMenuBuilder &) = delete;
    ~CDirectoryMenuBuilder() override;

    // Lists the folders again, keeping the selection on the entry of the same path and root.
    void Refresh();
    // Where the folders' entries come from (the system's listing unless replaced).
    void SetFolderLister(FolderLister lister) { m_lister = std::move(lister); }
    // Selects the entry. -1 selects none and sets the selection parameter to -1; any other index
    // out of range selects nothing and writes nothing.
    void Select(int index);
    int GetSelectedIndex() const { return m_selected; }
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }

    void SetFilePathString(WritableString *string);
    void SetFileNameString(WritableString *string) { m_fileNameString = string; }
    void SetRootPathIndexParam(WritableParam *param) { m_rootPathIndexParam = param; }
    void SetSelectionParam(DataModel::Objects::CCaptureParam *param);

    void Disconnect() override;

private:
    struct CEntry {
        std::string path;
        std::string name;
        int item = -1;
        GUI::IMenu *menu = nullptr;
        int root = -1;
    };

    void AddDirectoryContents(const std::string &folder, GUI::IMenu &menu, int depth);
    bool Admits(const std::string &name) const;
    int FindEntry(const std::string &path, int root) const;
    int RootPathIndex() const;
    void OnSelectionChanged();
    void OnFilePathChanged();

    FolderLister m_lister = &ListFolder;
    std::vector<std::string> m_directories;
    std::set<std::string> m_extensions;
    RootPaths m_rootPaths;
    Core::TCommand<CDirectoryMenuBuilder> m_onSelectionChanged;
    Core::TCommand<CDirectoryMenuBuilder> m_onFilePathChanged;
    GUI::IMenu &m_menu;
    std::vector<CEntry> m_entries;
    WritableString *m_filePathString = nullptr;
    WritableString *m_fileNameString = nullptr;
    DataModel::Objects::CCaptureParam *m_selectionParam = nullptr;
    WritableParam *m_rootPathIndexParam = nullptr;
    int m_selected = -1;
    bool m_writing = false;
};

} // namespace Wexel::AppEngine
