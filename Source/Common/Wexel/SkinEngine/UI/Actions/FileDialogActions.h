#pragma once

#include "Wexel/SkinEngine/UI/Actions/BaseCustomAction.h"

#include <memory>
#include <utility>

namespace Wexel::GUI::Dialogs {
class CFileDialog;
}

namespace Wexel::AppEngine {

// "DisplayFileOpenDialog" and "DisplayFileSaveDialog": ask for a file, starting from the path of
// "file_path_string_id" (found under the roots of "root_path" when relative), else from
// "default_path" or a root. The chosen path is stored relative to the first root that contains
// it, with that root's index in "root_path_index_param_id" (-1 and the absolute path outside every
// root); its name without extension goes to "file_name_string_id", and "result_param_id" gets 1,
// or 0 when the dialog was cancelled. The filter is "file_types" ("*" by default). A missing start
// folder is made only inside the skin's data folder. A file chosen in the save dialog is one the
// skin may have written (CSkinWriteAccess), as the user chose it.
class CLaunchFileDialogAction : public CBaseCustomAction {
public:
    CLaunchFileDialogAction(const Containers::IConstNamedAttributes &attributes, bool openMode,
                            std::shared_ptr<CSkinWriteAccess> writeAccess);

    bool Connect(IAppModelConnect &model) override;
    void Disconnect() override;
    void Execute() override;

protected:
    virtual GUI::Dialogs::CFileDialog *NewDialog() const = 0;

    std::string m_fileTypes;

private:
    bool m_openBundles = true;
    std::string m_title;
    RootPaths m_rootPaths;
    std::string m_defaultPath;
    std::string m_fileNameStringId;
    std::string m_resultParamId;
    std::string m_rootPathIndexParamId;
    std::string m_filePathStringId;
    WritableString *m_filePathString = nullptr;
    WritableString *m_fileNameString = nullptr;
    WritableParam *m_resultParam = nullptr;
    WritableParam *m_rootPathIndexParam = nullptr;
    bool m_openMode;
    std::shared_ptr<CSkinWriteAccess> m_writeAccess;
};

class CLaunchFileOpenDialogAction : public CLaunchFileDialogAction {
public:
    CLaunchFileOpenDialogAction(const Containers::IConstNamedAttributes &attributes,
                                std::shared_ptr<CSkinWriteAccess> writeAccess)
        : CLaunchFileDialogAction(attributes, true, std::move(writeAccess)) {}

protected:
    GUI::Dialogs::CFileDialog *NewDialog() const override;
};

// A typed name without extension gets the first file type's extension ("*.preset;*.txt" gives
// "preset"), recomputed at each connection.
class CLaunchFileSaveDialogAction : public CLaunchFileDialogAction {
public:
    CLaunchFileSaveDialogAction(const Containers::IConstNamedAttributes &attributes,
                                std::shared_ptr<CSkinWriteAccess> writeAccess)
        : CLaunchFileDialogAction(attributes, false, std::move(writeAccess)) {}

    bool Connect(IAppModelConnect &model) override;
    const std::string &GetDefaultExtension() const { return m_defaultExtension; }

protected:
    GUI::Dialogs::CFileDialog *NewDialog() const override;

private:
    std::string m_defaultExtension;
};

// "DisplayFolderSelectDialog": asks for a folder, starting from the one of "file_path_string_id"
// (found under the roots when relative), and stores the chosen one there, relative to the first
// root that contains it.
class CLaunchFolderSelectDialogAction : public CBaseCustomAction {
public:
    explicit CLaunchFolderSelectDialogAction(const Containers::IConstNamedAttributes &attributes);

    bool Connect(IAppModelConnect &model) override;
    void Disconnect() override { m_filePathString = nullptr; }
    void Execute() override;

private:
    RootPaths m_rootPaths;
    std::string m_filePathStringId;
    WritableString *m_filePathString = nullptr;
};

// The default extension of a save dialog for its "file_types": the first type without "*.".
std::string DefaultExtensionOf(const std::string &fileTypes);

using CLaunchFileOpenDialogActionFactory = TWritingActionFactory<CLaunchFileOpenDialogAction>;
using CLaunchFileSaveDialogActionFactory = TWritingActionFactory<CLaunchFileSaveDialogAction>;
using CLaunchFolderSelectDialogActionFactory = TCustomActionFactory<CLaunchFolderSelectDialogAction>;

} // namespace Wexel::AppEngine
