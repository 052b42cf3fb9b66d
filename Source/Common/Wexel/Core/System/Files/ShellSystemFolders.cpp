// The shell's well-known folders as the system folders of portable code, installed while the
// system library is linked in.
#include "Wexel/Core/Runtime/SystemFolders.h"
#include "Wexel/Core/System/Files/FileSystem.h"

namespace Wexel {
namespace System {

namespace {

Core::CString TakeShellFolder(char *folder) {
    return folder ? Core::CString(folder, true) : Core::CString();
}

class CShellSystemFolders : public Core::ISystemFolders {
public:
    Core::CString GetProgramFilesFolder() const override { return TakeShellFolder(System::GetProgramFilesFolder()); }
    Core::CString GetProgramFiles32Folder() const override {
        return TakeShellFolder(System::GetProgramFiles32Folder());
    }
    Core::CString GetProgramFiles64Folder() const override {
        return TakeShellFolder(System::GetProgramFiles64Folder());
    }
    Core::CString GetUserDocumentsFolder() const override { return TakeShellFolder(System::GetUserDocumentsFolder()); }
};

const CShellSystemFolders kShellFolders;

} // namespace

} // namespace System
} // namespace Wexel

// Installs the folders; the system library's users keep this object by its name.
extern "C" const bool WexelSystemFolders = (Wexel::Core::SetSystemFolders(&Wexel::System::kShellFolders), true);
