/*
 * Runs the file and folder dialogs of a skin and carries paths between them and the model's
 * strings and parameters. Connect resolves the identifiers read at construction into object
 * pointers; Execute then reads the stored path, works out where the dialog starts, shows it and
 * writes the choice back relative to a root where it can. An identifier left out leaves its
 * pointer null, so Execute tests each pointer before use. Paths from the skin that name a network
 * or device are filtered out before the disk or a dialog sees them.
 */
#include "Wexel/SkinEngine/UI/Actions/FileDialogActions.h"

#include "Wexel/Core/Containers/ConfinedPath.h"
#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/Core/Containers/Path.h"
#include "Wexel/Core/System/Files/FileSystem.h"
#include "Wexel/GUI/Dialogs/FileDialog.h"
#include "Wexel/GUI/Dialogs/FolderSelectDialog.h"

#include <memory>

namespace Wexel::AppEngine {

namespace {

// Both a missing object and a null value read as empty text, so callers need only one test.
std::string ValueOf(const WritableString *string) {
    const char *value = string ? string->GetValue() : nullptr;
    return value ? value : "";
}

// A network or device path from the skin is never looked at: that alone connects to its host.
bool FolderPartExists(const std::string &path) {
    // Only the folder is tested, so the name of a file that does not exist yet still passes.
    const Core::CString folder = CoreUtilities::GetFolderPath(path.c_str());
    return !folder.IsEmpty() && !CoreUtilities::IsNetworkOrDevicePath(folder.GetCString()) &&
           System::IsFolder(folder.GetCString());
}

// The folder a dialog starts in, as the skin gives it; empty for a network or device path, which
// the dialog would browse.
std::string LocalFolder(const std::string &folder) {
    return CoreUtilities::IsNetworkOrDevicePath(folder.c_str()) ? std::string() : folder;
}

// The chosen path, taken over from the dialog; empty when it was cancelled.
std::string Run(GUI::Dialogs::CFileDialog &dialog) {
    char *chosen = nullptr;
    const bool ok = dialog.Display(nullptr, chosen);
    // The array is owned from here on, so it is freed even when the dialog reports failure; the
    // returned string is copied before that.
    const std::unique_ptr<char[]> owned(chosen);
    return ok && chosen ? chosen : "";
}

} // namespace

std::string DefaultExtensionOf(const std::string &fileTypes) {
    if (fileTypes.empty())
        return {};
    // Only the first pattern counts: "*.txt;*.doc" is cut to "*.txt" and gives "txt".
    std::string first = fileTypes.substr(0, fileTypes.find(';'));
    for (std::string::size_type at; (at = first.find("*.")) != std::string::npos;)
        first.erase(at, 2);
    return first;
}

// An absent "file_types" becomes "*", while one that is present but empty stays empty.
CLaunchFileDialogAction::CLaunchFileDialogAction(const Containers::IConstNamedAttributes &attributes, bool openMode,
                                                 std::shared_ptr<CSkinWriteAccess> writeAccess)
    : m_fileTypes(attributes.GetValue("file_types") ? AttributeText(attributes, "file_types") : "*"),
      m_openBundles(!attributes.IsValueEqual("open_bundles", "false")), m_title(AttributeText(attributes, "title")),
      m_rootPaths(ParseRootPathList(attributes.GetValue("root_path"))),
      m_defaultPath(CoreUtilities::NormalizedPath(attributes.GetValue("default_path"))),
      m_fileNameStringId(AttributeText(attributes, "file_name_string_id")),
      m_resultParamId(AttributeText(attributes, "result_param_id")),
      m_rootPathIndexParamId(AttributeText(attributes, "root_path_index_param_id")),
      m_filePathStringId(AttributeText(attributes, "file_path_string_id")), m_openMode(openMode),
      m_writeAccess(std::move(writeAccess)) {}

bool CLaunchFileDialogAction::Connect(IAppModelConnect &model) {
    // Resolve stands before "&& result" in each line so that it runs even after a failure: every
    // wrong identifier is reported in one connection, not just the first.
    bool result = Resolve(model, m_filePathStringId, "writable string", m_filePathString);
    result = Resolve(model, m_fileNameStringId, "writable string", m_fileNameString) && result;
    result = Resolve(model, m_resultParamId, "writable parameter", m_resultParam) && result;
    return Resolve(model, m_rootPathIndexParamId, "writable parameter", m_rootPathIndexParam) && result;
}

// The objects belong to the model, so the pointers are only dropped.
void CLaunchFileDialogAction::Disconnect() {
    m_filePathString = nullptr;
    m_fileNameString = nullptr;
    m_resultParam = nullptr;
    m_rootPathIndexParam = nullptr;
}

void CLaunchFileDialogAction::Execute() {
    const std::unique_ptr<GUI::Dialogs::CFileDialog> dialog(NewDialog());
    dialog->SetFileMustExist(m_openMode);
    const int roots = static_cast<int>(m_rootPaths.size());
    int preferred = -1;
    if (m_rootPathIndexParam) {
        // The range is tested on the double before the cast, so the -1 stored for a path outside
        // the roots, a NaN or an index past the list all leave no preference.
        const double index = m_rootPathIndexParam->GetValue();
        if (index >= 0 && index < roots)
            preferred = static_cast<int>(index);
    }
    if (m_filePathString) {
        std::string path = CoreUtilities::NormalizedPath(ValueOf(m_filePathString).c_str());
        bool found = false;
        if (!path.empty() && !CoreUtilities::IsAbsolutePath(path.c_str())) {
            // The pass at -1 stands for the preferred root, and the others follow in list order:
            // with two roots and 1 preferred, the roots tried are 1, 0, 1. Without a preference
            // that first pass is skipped.
            for (int index = -1; index < roots && !found; ++index) {
                const int root = index < 0 ? preferred : index;
                if (root < 0)
                    continue;
                const std::string candidate = JoinRoot(m_rootPaths[root], path);
                if (FolderPartExists(candidate)) {
                    path = candidate;
                    found = true;
                }
            }
        } else if (!path.empty()) {
            found = FolderPartExists(path);
        }
        if (found) {
            dialog->SetFileName(path.c_str());
        } else {
            // Nothing usable is stored, so the dialog starts in the default path, else in the
            // preferred root, else in the first one.
            std::string folder = m_defaultPath;
            if (folder.empty() && roots > 0)
                folder = m_rootPaths[preferred >= 0 ? preferred : 0];
            folder = LocalFolder(folder);
            if (!folder.empty()) {
                CreateFolderForSkin(m_writeAccess.get(), folder);
                dialog->SetInitialDirectory(folder.c_str());
            }
            const std::string typedName = ValueOf(m_fileNameString);
            // Only a save dialog is offered a name here. The stored path gives its file name and
            // loses its folder: "Old\a.txt" with the start folder "C:\Data" becomes
            // "C:\Data\a.txt". The file name string is used when the path has no name.
            if (!m_openMode && (!path.empty() || !typedName.empty())) {
                std::string name = CoreUtilities::GetFileName(path.c_str()).GetCString();
                if (name.empty())
                    name = typedName;
                dialog->SetFileName(
                    CoreUtilities::NormalizedPath((folder.empty() ? name : JoinRoot(folder, name)).c_str()).c_str());
            }
        }
    }
    dialog->AddFilter(m_fileTypes.c_str(), m_fileTypes.c_str());
    dialog->SetTitle(m_title.empty() ? nullptr : m_title.c_str());
    const std::string chosen = Run(*dialog);
    // The file is registered with the write access before the model changes below, so whatever
    // reacts to those changes finds it already there.
    if (!chosen.empty() && !m_openMode && m_writeAccess)
        m_writeAccess->AddChosenFile(chosen.c_str());
    // A cancelled dialog leaves the path, the name and the root index as they were.
    if (!chosen.empty()) {
        if (m_filePathString || m_rootPathIndexParam) {
            std::string stored = chosen;
            // For a file outside all the roots the full path is stored with the index -1. The
            // index is set before the path, so the two already match when the path changes.
            const int root = MakeRelativeToRootPaths(stored, m_rootPaths);
            if (m_rootPathIndexParam)
                SetCaptured(*m_rootPathIndexParam, root);
            if (m_filePathString)
                m_filePathString->SetValue(stored.c_str());
        }
        if (m_fileNameString)
            m_fileNameString->SetValue(CoreUtilities::GetFileNameWithoutExtension(chosen.c_str()).GetCString());
    }
    // The result comes last, when the other values are in place: 1 for a chosen file, 0 for a
    // cancelled dialog.
    if (m_resultParam)
        SetCaptured(*m_resultParam, chosen.empty() ? 0 : 1);
}

// The caller owns the new dialog; Execute keeps it in a unique_ptr.
GUI::Dialogs::CFileDialog *CLaunchFileOpenDialogAction::NewDialog() const {
    return new GUI::Dialogs::CFileOpenDialog();
}

bool CLaunchFileSaveDialogAction::Connect(IAppModelConnect &model) {
    m_defaultExtension = DefaultExtensionOf(m_fileTypes);
    return CLaunchFileDialogAction::Connect(model);
}

GUI::Dialogs::CFileDialog *CLaunchFileSaveDialogAction::NewDialog() const {
    auto *dialog = new GUI::Dialogs::CFileSaveDialog();
    if (!m_defaultExtension.empty())
        dialog->SetDefaultExtension(m_defaultExtension.c_str());
    return dialog;
}

CLaunchFolderSelectDialogAction::CLaunchFolderSelectDialogAction(const Containers::IConstNamedAttributes &attributes)
    : m_rootPaths(ParseRootPathList(attributes.GetValue("root_path"))),
      m_filePathStringId(AttributeText(attributes, "file_path_string_id")) {}

bool CLaunchFolderSelectDialogAction::Connect(IAppModelConnect &model) {
    return Resolve(model, m_filePathStringId, "writable string", m_filePathString);
}

void CLaunchFolderSelectDialogAction::Execute() {
    GUI::Dialogs::CFolderSelectDialog dialog;
    if (m_filePathString) {
        std::string folder = CoreUtilities::NormalizedPath(ValueOf(m_filePathString).c_str());
        // A relative folder found under none of the roots goes on to the dialog unchanged.
        if (!CoreUtilities::IsAbsolutePath(folder.c_str()))
            ResolveRelativeToRootPaths(folder, m_rootPaths, true, -1);
        dialog.SetInitialFolder(LocalFolder(folder).c_str());
    }
    char *chosen = nullptr;
    const bool ok = dialog.Display(nullptr, chosen);
    const std::unique_ptr<char[]> owned(chosen);
    // The array is already owned here, so leaving early still frees it.
    if (!ok || !chosen || !m_filePathString)
        return;
    std::string stored = chosen;
    // The root's index is not kept. Choosing a root folder itself stores its full path, since a
    // root does not count as lying inside itself.
    MakeRelativeToRootPaths(stored, m_rootPaths);
    m_filePathString->SetValue(stored.c_str());
}

} // namespace Wexel::AppEngine
