/*
 * Composes the paths of the folders that belong to a module or executable, beside its file or
 * under the user's shell folders. The system gives the full file name, whose folder part and bare
 * name the rest is made from. The functions for the data folder beside the file only put text
 * together; those for application data and documents go through ComposeFolderPath, which also
 * creates what it names. Failure travels as an empty string: without a shell folder the base is
 * empty, and so is the result.
 */
#include "Wexel/Core/System/Files/DataFolders.h"

#include "Wexel/Core/Containers/Path.h"
#include "Wexel/Core/System/Files/FileSystem.h"
#include "Wexel/Core/System/ModuleInfo.h"

#include <windows.h>

#include <memory>

namespace Wexel {
namespace System {
namespace {

// Module file names may be longer than the classic path limit.
constexpr DWORD kMaxModulePath = 32768;

Core::CString GetModuleFileNameOf(HMODULE module) {
    std::unique_ptr<char[]> buffer(new char[kMaxModulePath]);
    const DWORD length = GetModuleFileNameA(module, buffer.get(), kMaxModulePath);
    // The system returns the buffer's size when the name did not fit, so that length counts as a
    // failure too and no shortened path gets out.
    if (length == 0 || length >= kMaxModulePath)
        return Core::CString();
    return Core::CString(buffer.get());
}

Core::CString TakeFolder(char *folder) {
    return Core::CString(folder, true);
}

Core::CString NameOf(const Core::CString &file) {
    return CoreUtilities::GetFileNameWithoutExtension(file.GetCString());
}

} // namespace

Core::CString GetModuleFilePath() {
    return GetModuleFileNameOf(CModuleInfo().GetInstance());
}

Core::CString GetExecutableFilePath() {
    return GetModuleFileNameOf(nullptr);
}

Core::CString GetDataFolderOfFile(const char *file) {
    Core::CString folder(file);
    if (folder.IsEmpty())
        return folder;
    const int32_t separator = folder.ReverseFindChar('\\');
    // The cut keeps the separator: in F\X.dll it stands at index 1, so two characters stay, and
    // the name goes straight after them.
    folder.Truncate(separator + 1);
    Core::CString name = CoreUtilities::GetFileNameWithoutExtension(file);
    name.Append(" data");
    folder.Append(name);
    return folder;
}

Core::CString GetModuleDataFolder() {
    return GetDataFolderOfFile(GetModuleFilePath().GetCString());
}

Core::CString GetExecutableDataFolder() {
    return GetDataFolderOfFile(GetExecutableFilePath().GetCString());
}

Core::CString ComposeFolderPath(const char *base, const char *company, const char *name) {
    Core::CString path(base);
    if (path.IsEmpty())
        return path;
    // A level that cannot be created does not change the result: the path comes back all the same,
    // and the caller learns of it when using the folder.
    CreateFolder(path.GetCString());
    if (company && company[0]) {
        CoreUtilities::AppendToPath(path, company);
        CreateFolder(path.GetCString());
    }
    CoreUtilities::AppendToPath(path, name);
    CreateFolder(path.GetCString());
    return path;
}

Core::CString GetUserAppDataPathOfModule(const char *company) {
    // The temporary strings live until the whole call has returned, so the pointers taken from
    // them stay valid inside ComposeFolderPath.
    return ComposeFolderPath(TakeFolder(GetUserAppDataFolder()).GetCString(), company,
                             NameOf(GetModuleFilePath()).GetCString());
}

Core::CString GetUserAppDataPathOfExecutable(const char *company) {
    return ComposeFolderPath(TakeFolder(GetUserAppDataFolder()).GetCString(), company,
                             NameOf(GetExecutableFilePath()).GetCString());
}

Core::CString GetUserDocumentsPath(const char *company, const char *name) {
    return ComposeFolderPath(TakeFolder(GetUserDocumentsFolder()).GetCString(), company, name);
}

Core::CString GetUserDocumentsPathOfModule(const char *company) {
    return GetUserDocumentsPath(company, NameOf(GetModuleFilePath()).GetCString());
}

Core::CString GetUserDocumentsPathOfExecutable(const char *company) {
    return GetUserDocumentsPath(company, NameOf(GetExecutableFilePath()).GetCString());
}

} // namespace System
} // namespace Wexel
