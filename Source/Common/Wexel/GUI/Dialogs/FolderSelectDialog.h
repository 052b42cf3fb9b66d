#pragma once

#include "Wexel/Core/Containers/String.h"

namespace Wexel::GUI {

class IObject;

namespace Dialogs {

// The shell's modal dialog that asks for a folder of the file system, opened on an initial folder.
class CFolderSelectDialog {
public:
    CFolderSelectDialog() = default;
    CFolderSelectDialog(const CFolderSelectDialog &) = delete;
    CFolderSelectDialog &operator=(const CFolderSelectDialog &) = delete;
    virtual ~CFolderSelectDialog() = default;

    // Normalised; null clears it.
    void SetInitialFolder(const char *folder);
    // The line shown above the folder tree; null clears it.
    void SetTitle(const char *title);

    // Runs the dialog modally under the owner's top-level window (none without owner). On success
    // the path is a new array the caller frees with delete[]; otherwise it is null.
    bool Display(IObject *owner, char *&path);

private:
    Core::CString m_initialFolder;
    Core::CString m_title;
    bool m_hasTitle = false;
};

} // namespace Dialogs
} // namespace Wexel::GUI
