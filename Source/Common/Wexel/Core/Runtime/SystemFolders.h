#pragma once

#include "Wexel/Core/Containers/String.h"

namespace Wexel {
namespace Core {

// The system's well-known folders as portable code sees them: the system library installs the
// shell's folders while it is linked in; without it (native builds) every folder is empty. Each
// comes without a trailing backslash, empty when the system has no such folder.
class ISystemFolders {
public:
    virtual CString GetProgramFilesFolder() const = 0;
    virtual CString GetProgramFiles32Folder() const = 0;
    virtual CString GetProgramFiles64Folder() const = 0;
    virtual CString GetUserDocumentsFolder() const = 0;
    virtual ~ISystemFolders() = default;
};

// The installed folders, or ones that are all empty.
const ISystemFolders &GetSystemFolders();
// Installs the folders (null: none again); they must outlive their use.
void SetSystemFolders(const ISystemFolders *folders);

} // namespace Core
} // namespace Wexel
