/*
 * Runs the system's Open and Save dialogs through entry points fetched from comdlg32.dll at run
 * time. The setters store what the caller wants; Display turns it into one OPENFILENAMEA record on
 * its stack, and RunDialog of the open or save class hands that record to the matching entry
 * point. The shared runner enters the module's activation context and a modal wait scope before
 * the call, and a refusal by either looks like a cancel to the caller. On success the path in the
 * stack buffer is copied for the caller.
 */
#include "Wexel/GUI/Dialogs/FileDialog.h"

#include <windows.h>

#include <commdlg.h>

#include "Wexel/Core/Containers/Path.h"
#include "Wexel/Core/System/Sync/ModalWait.h"
#include "Wexel/Core/System/Windowing/ActivationContext.h"
#include "Wexel/GUI/Widgets/Object.h"

#include <cstring>

namespace Wexel::GUI::Dialogs {
namespace {

// The common-dialog entry points, looked up once in a library loaded on first use inside the
// module's activation context, so that the dialogs bind to the controls its manifest asks for.
struct CCommonDialogEntries {
    using Run = BOOL(WINAPI *)(LPOPENFILENAMEA);
    using ExtendedError = DWORD(WINAPI *)();
    // Null until the lookup succeeds. RunCommonDialog tests the pointer before use and answers 0
    // for a null one.
    Run open = nullptr;
    Run save = nullptr;
    ExtendedError extendedError = nullptr;
};

// A missing export gives null, which survives both casts.
template <class Function> Function LookUpCommonDialogEntry(HMODULE library, const char *name) {
    // Through the generic function type, which any entry point may be cast to and from.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

const CCommonDialogEntries &GetCommonDialogEntries() {
    // The lambda runs once, on the first call. A failed load is therefore remembered as well: the
    // pointers stay null and the dialogs go on returning 0.
    static const CCommonDialogEntries entries = [] {
        CCommonDialogEntries found;
        CScopedModuleActivationContext context;
        if (!context.IsActive())
            return found;
        // The handle is not freed, since the library has to stay loaded as long as the static
        // pointers into it are used.
        HMODULE library = LoadLibraryA("comdlg32.dll");
        if (!library)
            return found;
        found.open = LookUpCommonDialogEntry<CCommonDialogEntries::Run>(library, "GetOpenFileNameA");
        found.save = LookUpCommonDialogEntry<CCommonDialogEntries::Run>(library, "GetSaveFileNameA");
        found.extendedError =
            LookUpCommonDialogEntry<CCommonDialogEntries::ExtendedError>(library, "CommDlgExtendedError");
        return found;
    }();
    return entries;
}

// Gives the entry point's own result, or 0 without showing a dialog when the entry is null, the
// context is not active or the modal wait is refused.
int RunCommonDialog(CCommonDialogEntries::Run run, OPENFILENAMEA &record) {
    CScopedModuleActivationContext context;
    if (!run || !context.IsActive())
        return 0;
    int result;
    {
        // The inner block ends this scope as soon as the dialog has closed, before the error is
        // fetched.
        System::CModalWaitScope waiting;
        if (!waiting.IsAllowed())
            return 0;
        result = run(&record);
    }
    // The code behind a zero result is fetched and dropped; the caller gets the plain 0.
    if (!result && GetCommonDialogEntries().extendedError)
        GetCommonDialogEntries().extendedError();
    return result;
}

bool IsPathSeparator(char c) {
    return c == '\\' || c == '/';
}

// The filters as the common dialogs read them: description, zero, pattern, zero, for each pair,
// and one more zero at the end.
std::vector<char> MakeFilterBuffer(const std::vector<std::pair<Core::CString, Core::CString>> &filters) {
    std::vector<char> buffer;
    for (const auto &filter : filters) {
        // The + 1 takes in the string's own terminating zero, which serves as the separator.
        buffer.insert(buffer.end(), filter.first.GetCString(),
                      filter.first.GetCString() + filter.first.GetLength() + 1);
        buffer.insert(buffer.end(), filter.second.GetCString(),
                      filter.second.GetCString() + filter.second.GetLength() + 1);
    }
    // The pair "Text" and "*.txt" gives 5 + 6 + 2 = 13 characters. Without filters the two zeros
    // alone still form an empty list.
    buffer.push_back(0);
    buffer.push_back(0);
    return buffer;
}

} // namespace

// The flag tells null from an empty title: an empty one is still handed to the dialog, while null
// leaves the record's title unset.
void CFileDialog::SetTitle(const char *title) {
    m_hasTitle = title != nullptr;
    m_title = title ? title : "";
}

void CFileDialog::SetInitialDirectory(const char *folder) {
    m_initialDirectory = folder ? folder : "";
    CoreUtilities::NormalizePath(m_initialDirectory);
    // "C:\Data\" is cut to "C:\Data". "C:\" has length 3, is cut to 2 and gets its backslash back
    // below, while a plain "C:" was never longer than 2 and stays as it is. A text of backslashes
    // alone ends up empty, and Display then sets no initial directory.
    int32_t length = m_initialDirectory.GetLength();
    while (length > 0 && m_initialDirectory.GetCString()[length - 1] == '\\')
        --length;
    // "C:" alone names the drive's current folder, not its root.
    if (length == 2 && m_initialDirectory.GetCString()[1] == ':' && m_initialDirectory.GetLength() > 2)
        ++length;
    m_initialDirectory.Truncate(length);
}

void CFileDialog::SetFileName(const char *name) {
    m_fileName = name ? name : "";
    CoreUtilities::NormalizePath(m_fileName);
}

void CFileDialog::AddFilter(const char *description, const char *pattern) {
    m_filters.emplace_back(description ? description : "", pattern ? pattern : "");
}

void CFileDialog::ClearFilters() {
    m_filters.clear();
}

void CFileDialog::SetFilterIndex(int index) {
    m_filterIndex = index;
}

void CFileDialog::SetAddToRecent(bool add) {
    m_addToRecent = add;
}

void CFileDialog::SetShowReadOnly(bool show) {
    m_showReadOnly = show;
}

void CFileDialog::SetFileMustExist(bool mustExist) {
    m_fileMustExist = mustExist;
}

// Builds the record afresh on each call from the stored settings. The record holds bare pointers,
// so the strings behind them have to be members or locals that live until RunDialog returns.
bool CFileDialog::Display(IObject *owner, char *&path) {
    path = nullptr;
    // Zeroed, so that without a file name the dialog starts with an empty name. Both buffers are
    // two characters larger than the size given to the dialog.
    char pathBuffer[kPathBufferSize + 2] = {};
    char titleBuffer[kPathBufferSize + 2] = {};

    OPENFILENAMEA record = {};
    // The older, shorter layout of the structure; the fields that later versions added are not
    // used here.
    record.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    record.hwndOwner = owner ? owner->GetOwnerHandle() : nullptr;
    record.lpstrFile = pathBuffer;
    record.nMaxFile = kPathBufferSize;
    record.lpstrFileTitle = titleBuffer;
    record.nMaxFileTitle = kPathBufferSize;
    if (!m_defaultExtension.IsEmpty())
        record.lpstrDefExt = m_defaultExtension.GetCString();

    // The dialog runs in the host's process, whose current folder it leaves as it found it.
    record.Flags = GetExtraFlags() | OFN_NOCHANGEDIR;
    // These two settings say "show" and "add" while the flags say "hide" and "don't", hence the
    // negated tests.
    if (!m_showReadOnly)
        record.Flags |= OFN_HIDEREADONLY;
    if (!m_addToRecent)
        record.Flags |= OFN_DONTADDTORECENT;
    if (m_fileMustExist)
        record.Flags |= OFN_FILEMUSTEXIST;

    if (!m_initialDirectory.IsEmpty())
        record.lpstrInitialDir = m_initialDirectory.GetCString();

    // Declared outside the block because the record may point into it while the dialog runs.
    Core::CString folderOfName;
    if (!m_fileName.IsEmpty()) {
        // A copy, so that the added dot does not stay in m_fileName. "C:\Data\" is offered as
        // "C:\Data\.", a folder rather than an empty name.
        Core::CString name(m_fileName);
        if (IsPathSeparator(name.GetCString()[name.GetLength() - 1]))
            name.Append(".");
        // Names are cut at 519 characters. strncpy writes no zero when it fills its count, so the
        // last place is set by hand.
        std::strncpy(pathBuffer, name.GetCString(), kPathBufferSize - 1);
        pathBuffer[kPathBufferSize - 1] = 0;
        const char *text = m_fileName.GetCString();
        // The search starts at the second character, so a single leading separator does not count
        // as a folder part. The name is not empty here, which keeps text + 1 within the string.
        if (std::strpbrk(text + 1, "\\/")) {
            folderOfName = CoreUtilities::GetFolderPath(text);
            record.lpstrInitialDir = folderOfName.GetCString();
        }
    }

    if (m_hasTitle)
        record.lpstrTitle = m_title.GetCString();
    // The record counts its filters from 1, so the stored index 0 becomes 1, the first pair.
    record.nFilterIndex = m_filterIndex + 1;

    // Has to outlive RunDialog, as lpstrFilter points into it; with no filters that field stays
    // null.
    std::vector<char> filters;
    if (!m_filters.empty()) {
        filters = MakeFilterBuffer(m_filters);
        record.lpstrFilter = filters.data();
    }

    if (!RunDialog(record))
        return false;
    path = Core::CString(pathBuffer).Duplicate();
    return true;
}

int CFileOpenDialog::RunDialog(tagOFNA &record) {
    return RunCommonDialog(GetCommonDialogEntries().open, record);
}

// Null or an empty text leaves lpstrDefExt unset in Display, and the dialog then appends nothing.
void CFileSaveDialog::SetDefaultExtension(const char *extension) {
    m_defaultExtension = extension ? extension : "";
}

int CFileSaveDialog::RunDialog(tagOFNA &record) {
    return RunCommonDialog(GetCommonDialogEntries().save, record);
}

unsigned long CFileSaveDialog::GetExtraFlags() const {
    return m_promptOnOverwrite ? OFN_OVERWRITEPROMPT : 0;
}

} // namespace Wexel::GUI::Dialogs
