#pragma once

#include "Wexel/Core/Containers/String.h"

namespace Wexel {
namespace System {

// Where a plug-in keeps its files: beside its module, in the user's application data and in the
// user's documents. "The module" is the one that holds the framework's code (the plug-in DLL, or
// the program it is linked into); "the executable" is the host program. A name below is a file
// name without folder and extension.

// Full file names; empty when the system cannot tell.
Core::CString GetModuleFilePath();
Core::CString GetExecutableFilePath();

// The folder of the file, then its name followed by " data" (F\X.dll gives F\X data). Nothing is
// created; an empty file name gives an empty path.
Core::CString GetDataFolderOfFile(const char *file);
Core::CString GetModuleDataFolder();
Core::CString GetExecutableDataFolder();

// The base folder, then the company (left out when null or empty), then the name, each level
// created when missing. An empty base gives an empty path and creates nothing: a shell folder the
// system cannot find must not turn into folders under the host's working directory.
Core::CString ComposeFolderPath(const char *base, const char *company, const char *name);

// The user's roaming application data, then the company and the module's or executable's name.
Core::CString GetUserAppDataPathOfModule(const char *company);
Core::CString GetUserAppDataPathOfExecutable(const char *company);
// The user's documents, then the company and the name (or the module's or executable's name).
Core::CString GetUserDocumentsPath(const char *company, const char *name);
Core::CString GetUserDocumentsPathOfModule(const char *company);
Core::CString GetUserDocumentsPathOfExecutable(const char *company);

} // namespace System
} // namespace Wexel
