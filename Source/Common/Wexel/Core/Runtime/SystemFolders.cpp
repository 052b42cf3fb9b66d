/*
 * Holds the process's current source of system folders in one atomic pointer. While none is
 * installed, callers get an object whose folders are all empty, so they need no null check.
 */
#include "Wexel/Core/Runtime/SystemFolders.h"

#include <atomic>

namespace Wexel {
namespace Core {

namespace {

class CNoSystemFolders : public ISystemFolders {
public:
    CString GetProgramFilesFolder() const override { return CString(); }
    CString GetProgramFiles32Folder() const override { return CString(); }
    CString GetProgramFiles64Folder() const override { return CString(); }
    CString GetUserDocumentsFolder() const override { return CString(); }
};

const CNoSystemFolders kNoSystemFolders;

std::atomic<const ISystemFolders *> &InstalledFolders() {
    static std::atomic<const ISystemFolders *> folders{nullptr};
    return folders;
}

} // namespace

const ISystemFolders &GetSystemFolders() {
    // Loaded once, so the test and the dereference see the same pointer even if SetSystemFolders
    // runs in between.
    const ISystemFolders *folders = InstalledFolders().load();
    return folders ? *folders : kNoSystemFolders;
}

void SetSystemFolders(const ISystemFolders *folders) {
    InstalledFolders().store(folders);
}

} // namespace Core
} // namespace Wexel
