#pragma once
// A program files folder of the test's own, so that the common VST and VST3 folders under it are
// known: installed as the system's folders for the object's lifetime, the earlier ones installed
// back when it ends, a failed assertion's early return included.

#include "Wexel/Core/Runtime/SystemFolders.h"

#include <string>
#include <utility>

namespace PluginHostTest {

class CScopedProgramFiles final : public Wexel::Core::ISystemFolders {
public:
    explicit CScopedProgramFiles(std::string root)
        : m_root(std::move(root)), m_previous(&Wexel::Core::GetSystemFolders()) {
        Wexel::Core::SetSystemFolders(this);
    }
    ~CScopedProgramFiles() override { Wexel::Core::SetSystemFolders(m_previous); }
    CScopedProgramFiles(const CScopedProgramFiles &) = delete;
    CScopedProgramFiles &operator=(const CScopedProgramFiles &) = delete;

    Wexel::Core::CString GetProgramFilesFolder() const override { return m_root.c_str(); }
    Wexel::Core::CString GetProgramFiles32Folder() const override { return m_root.c_str(); }
    Wexel::Core::CString GetProgramFiles64Folder() const override { return m_root.c_str(); }
    Wexel::Core::CString GetUserDocumentsFolder() const override { return m_root.c_str(); }

private:
    std::string m_root;
    const Wexel::Core::ISystemFolders *m_previous;
};

} // namespace PluginHostTest
