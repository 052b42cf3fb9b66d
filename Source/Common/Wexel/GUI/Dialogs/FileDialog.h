#pragma once

#include "Wexel/Core/Containers/String.h"

#include <utility>
#include <vector>

struct tagOFNA;

namespace Wexel::GUI {

class IObject;

namespace Dialogs {

// The system's modal dialog that asks for a file to open or to save. A caller fills one on the
// stack (title, initial folder or file, filters, flags) and runs it against an owner; the chosen
// path comes back as a new array that the caller frees. Cancel and failure are not told apart.
class CFileDialog {
public:
    CFileDialog(const CFileDialog &) = delete;
    CFileDialog &operator=(const CFileDialog &) = delete;
    virtual ~CFileDialog() = default;

    // Null clears the title: the system's own is shown.
    void SetTitle(const char *title);
    // Normalised, without trailing backslashes (a drive's root keeps its one); null clears it.
    void SetInitialDirectory(const char *folder);
    // Normalised; a name that ends with a backslash is a folder, offered as that folder. A name
    // with a folder part opens the dialog in that folder instead of the initial directory.
    void SetFileName(const char *name);
    void AddFilter(const char *description, const char *pattern);
    void ClearFilters();
    // Counts from 0 over the filters in the order they were added.
    void SetFilterIndex(int index);
    void SetAddToRecent(bool add);
    void SetShowReadOnly(bool show);
    void SetFileMustExist(bool mustExist);

    // Runs the dialog modally under the owner's top-level window (none without owner). On success
    // the path is a new array the caller frees with delete[]; otherwise it is null.
    bool Display(IObject *owner, char *&path);

    // The size of the path buffers the dialog writes into, terminating zero included.
    static constexpr int kPathBufferSize = 520;

protected:
    explicit CFileDialog(bool fileMustExist) : m_fileMustExist(fileMustExist) {}
    // Shows the system dialog for the record; non-zero when the user chose a file.
    virtual int RunDialog(tagOFNA &record) = 0;
    // The flags beyond those of the settings above.
    virtual unsigned long GetExtraFlags() const { return 0; }

    Core::CString m_defaultExtension;

private:
    Core::CString m_initialDirectory;
    Core::CString m_fileName;
    Core::CString m_title;
    bool m_hasTitle = false;
    bool m_addToRecent = true;
    bool m_showReadOnly = false;
    bool m_fileMustExist;
    int m_filterIndex = 0;
    std::vector<std::pair<Core::CString, Core::CString>> m_filters;
};

// Asks for an existing file to open.
class CFileOpenDialog : public CFileDialog {
public:
    CFileOpenDialog() : CFileDialog(true) {}

protected:
    int RunDialog(tagOFNA &record) override;
};

// Asks for a file to save: a new name is accepted, and choosing an existing file asks the user
// whether to replace it before the dialog closes.
class CFileSaveDialog : public CFileDialog {
public:
    CFileSaveDialog() : CFileDialog(false) {}

    // Appended, without its dot, to a typed name that has no extension.
    void SetDefaultExtension(const char *extension);
    void SetPromptOnOverwrite(bool prompt) { m_promptOnOverwrite = prompt; }

protected:
    int RunDialog(tagOFNA &record) override;
    unsigned long GetExtraFlags() const override;

private:
    bool m_promptOnOverwrite = true;
};

} // namespace Dialogs
} // namespace Wexel::GUI
