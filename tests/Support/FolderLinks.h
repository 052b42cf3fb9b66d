// Links to folders for the tests of folder walks: made by the system where it can, else (Wine) as
// Unix symbolic links, which Wine shows as folders that are reparse points.
#pragma once

#include "Support/OutputHiddenFromChildren.h"
#include "Support/ProcessStart.h"

#include <windows.h>

#include <string>
#include <vector>

namespace WexelTest {

// Waits, generously, until the path exists or no longer does.
inline bool WaitForPath(const std::string &path, bool exists) {
    for (int i = 0; i < 3000; ++i) {
        if ((GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) == exists)
            return true;
        Sleep(10);
    }
    return false;
}

// Wine has no Win32 way to make or remove a link to a folder, but shows a Unix symbolic link as
// one (a folder that is a reparse point); there the link is made and removed by Unix tools.
typedef char *(CDECL *ToUnixPath)(const WCHAR *);

inline ToUnixPath GetWineUnixPathConverter() {
    FARPROC function = GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name");
    return reinterpret_cast<ToUnixPath>(reinterpret_cast<void *>(function));
}

inline std::string QuotedUnixPath(ToUnixPath toUnixPath, const std::string &path) {
    const std::wstring wide(path.begin(), path.end());
    char *unixPath = toUnixPath(wide.c_str());
    const std::string result = unixPath != nullptr ? unixPath : "";
    HeapFree(GetProcessHeap(), 0, unixPath);
    return "\"" + result + "\"";
}

// Runs /bin/<tool> on the given Windows paths; Wine returns before the tool is done.
inline bool StartUnixTool(const char *tool, const char *options, const std::vector<std::string> &paths) {
    const ToUnixPath toUnixPath = GetWineUnixPathConverter();
    if (toUnixPath == nullptr)
        return false;
    std::string commandLine = std::string("/bin/") + tool + " " + options;
    for (const std::string &path : paths)
        commandLine += " " + QuotedUnixPath(toUnixPath, path);
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    const std::string program = std::string("Z:\\bin\\") + tool;
    const COutputHiddenFromChildren hidden;
    if (!StartProcess([&] {
            std::string command = commandLine;
            return CreateProcessA(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                  &startup, &process) != FALSE;
        }))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

inline bool IsFolderLink(const std::string &path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

inline bool MakeFolderLink(const std::string &link, const std::string &target) {
    const DWORD kAllowUnprivileged = 2;
    if (CreateSymbolicLinkA(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY | kAllowUnprivileged) &&
        IsFolderLink(link))
        return true;
    return StartUnixTool("ln", "-s", {target, link}) && WaitForPath(link, true) && IsFolderLink(link);
}

inline void RemoveFolderLink(const std::string &link) {
    if (!RemoveDirectoryA(link.c_str()) && StartUnixTool("rm", "-f", {link}))
        WaitForPath(link, false);
}

} // namespace WexelTest
