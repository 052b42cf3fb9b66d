/*
 * Shows the shell's folder browser and returns the chosen folder as a file system path. Display
 * starts COM for the thread, fills a BROWSEINFOA from the stored title and folder, and calls the
 * browser inside the activation context and a modal wait scope. The initial folder travels as the
 * record's lParam to the callback, which selects it in the dialog. The item list that comes back
 * is converted to a path and freed, and the path is copied for the caller.
 */
#include "Wexel/GUI/Dialogs/FolderSelectDialog.h"

#include <windows.h>

#include <objbase.h>
#include <shlobj.h>

#include "Wexel/Core/Containers/Path.h"
#include "Wexel/Core/System/Sync/ModalWait.h"
#include "Wexel/Core/System/Windowing/ActivationContext.h"
#include "Wexel/GUI/Widgets/Object.h"

namespace Wexel::GUI::Dialogs {
namespace {

// Opens the dialog on the folder whose text the caller's data holds.
int CALLBACK SelectInitialFolder(HWND dialog, UINT message, LPARAM, LPARAM data) {
    // The selection can be set only once the dialog's window is ready. TRUE says that data is a
    // path text, not an item list.
    if (message == BFFM_INITIALIZED && data)
        SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, data);
    return 0;
}

// COM for the calling thread for as long as the dialog runs.
class CScopedComForDialog {
public:
    CScopedComForDialog() : m_result(CoInitialize(nullptr)) {}
    CScopedComForDialog(const CScopedComForDialog &) = delete;
    CScopedComForDialog &operator=(const CScopedComForDialog &) = delete;
    ~CScopedComForDialog() {
        // S_FALSE, given when the thread had COM already, is a success too and needs its own
        // CoUninitialize; a failed call must not be balanced.
        if (SUCCEEDED(m_result))
            CoUninitialize();
    }

private:
    HRESULT m_result;
};

} // namespace

void CFolderSelectDialog::SetInitialFolder(const char *folder) {
    m_initialFolder = folder ? folder : "";
    CoreUtilities::NormalizePath(m_initialFolder);
}

void CFolderSelectDialog::SetTitle(const char *title) {
    m_hasTitle = title != nullptr;
    m_title = title ? title : "";
}

bool CFolderSelectDialog::Display(IObject *owner, char *&path) {
    path = nullptr;
    CScopedComForDialog com;
    char displayName[MAX_PATH] = {};

    BROWSEINFOA info = {};
    info.hwndOwner = owner ? owner->GetOwnerHandle() : nullptr;
    info.pszDisplayName = displayName;
    if (m_hasTitle)
        info.lpszTitle = m_title.GetCString();
    // The new dialog style needs COM initialised on this thread, which the object above sees to.
    info.ulFlags = BIF_NEWDIALOGSTYLE | BIF_RETURNONLYFSDIRS;
    info.lpfn = &SelectInitialFolder;
    info.lParam = m_initialFolder.IsEmpty() ? 0 : reinterpret_cast<LPARAM>(m_initialFolder.GetCString());

    LPITEMIDLIST chosen;
    {
        CScopedModuleActivationContext context;
        if (!context.IsActive())
            return false;
        System::CModalWaitScope waiting;
        if (!waiting.IsAllowed())
            return false;
        chosen = SHBrowseForFolderA(&info);
    }
    if (!chosen)
        return false;
    char folder[MAX_PATH] = {};
    const bool found = SHGetPathFromIDListA(chosen, folder) != FALSE;
    // Freed before the result is tested, so that both outcomes release the list.
    CoTaskMemFree(chosen);
    if (!found)
        return false;
    path = Core::CString(folder).Duplicate();
    return true;
}

} // namespace Wexel::GUI::Dialogs
