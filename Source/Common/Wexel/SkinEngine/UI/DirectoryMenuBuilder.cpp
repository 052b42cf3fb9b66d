/*
 * Fills a menu with the files of a list of folders and keeps the selected one in step with linked
 * path, name, root index and selection objects. Refresh lists the folders recursively into
 * m_entries, and each file's menu item carries its index there, so menu and entries are emptied
 * and filled together. Clicks and outside changes to the path or the selection parameter go
 * through Select, which writes the linked objects and moves the check mark. Meanwhile m_writing
 * makes the listeners ignore the echo. The constructor only parses its lists; entries appear once
 * Refresh runs.
 */
#include "Wexel/SkinEngine/UI/DirectoryMenuBuilder.h"

#include "Wexel/Core/Containers/ConfinedPath.h"
#include "Wexel/Core/Containers/Path.h"
#include "Wexel/Core/System/Files/DirectoryWalker.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/GUI/Menus/Menu.h"

#include <cstring>

namespace Wexel::AppEngine {

namespace {

// Empty tokens are kept: "a;b;" gives "a", "b" and "", and an empty text gives one empty token.
std::vector<std::string> Split(const std::string &text) {
    std::vector<std::string> tokens;
    std::string::size_type start = 0;
    while (start <= text.size()) {
        const std::string::size_type end = text.find(';', start);
        tokens.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return tokens;
}

// Following these two would list a folder inside itself or climb to its parent.
bool IsDotEntry(const char *name) {
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

} // namespace

std::vector<CFolderEntry> ListFolder(const std::string &folder) {
    std::vector<CFolderEntry> entries;
    System::CDirectoryWalker walker(folder.c_str());
    for (walker.Reset(); !walker.IsDone(); walker.Next())
        entries.push_back({walker.GetValue(), walker.IsDirectory(), walker.IsReparsePoint()});
    return entries;
}

CDirectoryMenuBuilder::CDirectoryMenuBuilder(GUI::IMenu &menu, const char *directories, const char *fileTypes,
                                             const char *rootPaths)
    : m_rootPaths(ParseRootPathList(rootPaths)), m_onSelectionChanged(this, &CDirectoryMenuBuilder::OnSelectionChanged),
      m_onFilePathChanged(this, &CDirectoryMenuBuilder::OnFilePathChanged), m_menu(menu) {
    for (const std::string &directory : Split(directories ? directories : ""))
        m_directories.push_back(CoreUtilities::NormalizedPath(directory.c_str()));
    // "*.wav" admits ".wav" exactly (letter case included); "*.*" admits every file.
    for (std::string type : Split(fileTypes ? fileTypes : "")) {
        // Each pass drops one "*", so the loop ends: "*.wav" becomes ".wav" and "*.*" becomes
        // ".*".
        for (std::string::size_type at; (at = type.find("*.")) != std::string::npos;)
            type.replace(at, 2, ".");
        if (type == ".*") {
            // An empty set means no filter, so extensions from earlier tokens go too, as in
            // "*.wav;*.*".
            m_extensions.clear();
            break;
        }
        m_extensions.insert(type);
    }
}

CDirectoryMenuBuilder::~CDirectoryMenuBuilder() {
    Disconnect();
}

void CDirectoryMenuBuilder::Disconnect() {
    // Passing null takes the listener off the old object, so that it no longer calls a builder
    // that may be gone. A second call finds null pointers and does nothing.
    SetFilePathString(nullptr);
    m_fileNameString = nullptr;
    SetSelectionParam(nullptr);
    m_rootPathIndexParam = nullptr;
}

bool CDirectoryMenuBuilder::Admits(const std::string &name) const {
    return m_extensions.empty() || m_extensions.count(CoreUtilities::GetFileExtension(name.c_str()).GetCString()) > 0;
}

void CDirectoryMenuBuilder::AddDirectoryContents(const std::string &folder, GUI::IMenu &menu, int depth) {
    // One listing serves both passes, sub-folders first and files second. The recursion shares
    // m_entries, so the entry limit holds for the whole menu and counts files, not sub-menus.
    const std::vector<CFolderEntry> entries = m_lister(folder);
    const auto full = [this] { return static_cast<int>(m_entries.size()) >= kMaxEntries; };
    for (const CFolderEntry &entry : entries) {
        if (full())
            break;
        // A listed folder has depth 0, so with kMaxDepth 8 the deepest sub-menu is filled at depth
        // 8 and opens no further ones.
        if (!entry.folder || IsDotEntry(entry.name.c_str()) || entry.link || depth >= kMaxDepth)
            continue;
        auto *subMenu = new GUI::CMenu(entry.name.c_str());
        menu.AddSubMenu(subMenu, true);
        AddDirectoryContents(folder + "\\" + entry.name, *subMenu, depth + 1);
    }
    for (const CFolderEntry &file : entries) {
        if (full())
            break;
        if (file.folder || file.link)
            continue;
        const std::string fullPath = folder + "\\" + file.name;
        if (!Admits(file.name))
            continue;
        const std::string title = CoreUtilities::GetFileNameWithoutExtension(fullPath.c_str()).GetCString();
        if (title.empty())
            continue;
        CEntry entry;
        entry.path = fullPath;
        // Files under different roots can end up with the same relative path, which is why the
        // root is kept beside it.
        entry.root = MakeRelativeToRootPaths(entry.path, m_rootPaths);
        entry.name = title;
        // The item number belongs to this sub-menu, so checking the item later needs the menu as
        // well.
        entry.menu = &menu;
        // Taken before the push_back below, so it is the position the entry will have: the third
        // file gets 2.
        const int index = static_cast<int>(m_entries.size());
        using Choose = Core::TArgCommand<CDirectoryMenuBuilder, int>;
        auto *action = new DataModel::Objects::CAction(
            new Core::TArgCommandWrapper<Choose>(new Choose(this, &CDirectoryMenuBuilder::Select), index), true);
        action->GetInfoRecord().SetName(title.c_str());
        entry.item = menu.AddCommandItem(action, true, nullptr);
        m_entries.push_back(entry);
    }
}

int CDirectoryMenuBuilder::RootPathIndex() const {
    return m_rootPathIndexParam ? static_cast<int>(m_rootPathIndexParam->GetValue()) : -1;
}

void CDirectoryMenuBuilder::Refresh() {
    if (m_selected >= GetEntryCount())
        m_selected = -1;
    // The path has to be copied before the entries are cleared; a linked path string takes
    // precedence over it.
    std::string current = m_selected >= 0 ? m_entries[m_selected].path : "";
    if (m_filePathString)
        current = CoreUtilities::NormalizedPath(m_filePathString->GetValue());
    m_menu.RemoveAllItems(false);
    m_entries.clear();
    // A skin lists no network or device folder: the listing alone would connect to the host.
    for (const std::string &directory : m_directories)
        if (!CoreUtilities::IsNetworkOrDevicePath(directory.c_str()))
            AddDirectoryContents(directory, m_menu, 0);
    if (m_selectionParam)
        m_selectionParam->GetInfoRecord().SetMax(GetEntryCount() - 1);
    const int found = FindEntry(current, RootPathIndex());
    const int previous = m_selected;
    // The old index refers to removed items. Left in place, it would make Select uncheck whatever
    // new item now has that number.
    m_selected = -1;
    if (found != previous) {
        // The index moved, say from 2 to 3 because a file appeared earlier in the list, so the
        // linked objects are written again. With an unchanged index only the check mark is
        // restored.
        Select(found);
    } else if (found != -1) {
        m_entries[found].menu->CheckItem(m_entries[found].item, true);
        m_selected = found;
    }
}

void CDirectoryMenuBuilder::Select(int index) {
    if (index >= 0 && index < GetEntryCount() && !m_writing) {
        // What the builder writes does not come back to it.
        m_writing = true;
        const CEntry &entry = m_entries[index];
        // The root index goes first, so a listener to the path already finds the matching root.
        if (m_rootPathIndexParam)
            SetCaptured(*m_rootPathIndexParam, entry.root);
        if (m_filePathString) {
            m_filePathString->Capture();
            m_filePathString->SetValue(entry.path.c_str());
            m_filePathString->Release();
        }
        if (m_fileNameString) {
            m_fileNameString->Capture();
            m_fileNameString->SetValue(entry.name.c_str());
            m_fileNameString->Release();
        }
        if (m_selectionParam)
            SetCaptured(*m_selectionParam, index);
        m_writing = false;
    } else if (index == -1 && m_selectionParam && !m_writing && m_selectionParam->GetValue() != -1) {
        // No entry: the selection index says so, as the check marks do; the path and the name
        // keep what was written to them.
        m_writing = true;
        SetCaptured(*m_selectionParam, -1);
        m_writing = false;
    }
    // Choosing the selected entry again rewrites the linked objects above but leaves the check
    // marks alone.
    if (index == m_selected)
        return;
    if (m_selected >= 0 && m_selected < GetEntryCount())
        m_entries[m_selected].menu->CheckItem(m_entries[m_selected].item, false);
    if (index >= 0 && index < GetEntryCount())
        m_entries[index].menu->CheckItem(m_entries[index].item, true);
    m_selected = index;
}

// The first match wins, and root -1 accepts any root. If no entry has both path and root, one more
// search ignores the root, so a stale root index still finds the file.
int CDirectoryMenuBuilder::FindEntry(const std::string &path, int root) const {
    for (int index = 0; index < GetEntryCount(); ++index)
        if (m_entries[index].path == path && (root == -1 || m_entries[index].root == root))
            return index;
    return root != -1 ? FindEntry(path, -1) : -1;
}

void CDirectoryMenuBuilder::OnFilePathChanged() {
    if (!m_filePathString || m_writing)
        return;
    const std::string path = CoreUtilities::NormalizedPath(m_filePathString->GetValue());
    // A selected entry that already has this path stays, even if another root holds the same
    // relative path. A path that is not listed leads to Select(-1).
    if (m_selected < 0 || m_selected >= GetEntryCount() || m_entries[m_selected].path != path)
        Select(FindEntry(path, RootPathIndex()));
}

void CDirectoryMenuBuilder::OnSelectionChanged() {
    if (!m_selectionParam || m_writing)
        return;
    const int index = static_cast<int>(m_selectionParam->GetValue());
    // An outside value of -1 is ignored here and leaves the selected entry as it is.
    if (index >= 0 && index < GetEntryCount())
        Select(index);
}

void CDirectoryMenuBuilder::SetFilePathString(WritableString *string) {
    if (m_filePathString)
        m_filePathString->GetValueChangedEventProvider().RemoveListener(m_onFilePathChanged);
    m_filePathString = string;
    if (!string)
        return;
    // Takes over the string's present path before listening. Ahead of the first Refresh there are
    // no entries to find, and Refresh reads the string itself.
    OnFilePathChanged();
    string->GetValueChangedEventProvider().AddListener(m_onFilePathChanged);
}

void CDirectoryMenuBuilder::SetSelectionParam(DataModel::Objects::CCaptureParam *param) {
    if (m_selectionParam)
        m_selectionParam->GetValueChangedEventProvider().RemoveListener(m_onSelectionChanged);
    m_selectionParam = param;
    // Unlike the path string, the parameter's present value is not read here; only later changes
    // select an entry.
    if (param)
        param->GetValueChangedEventProvider().AddListener(m_onSelectionChanged);
}

} // namespace Wexel::AppEngine
