#include "Wexel/Core/Containers/ConfinedPath.h"

#include "Wexel/Core/Containers/CodePage.h"
#include "Wexel/Core/Containers/Path.h"
#include "Wexel/Core/Containers/String.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace Wexel {
namespace CoreUtilities {

namespace {

std::string Lower(std::string text) {
    for (char &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::vector<std::string> Components(const std::string &path) {
    std::vector<std::string> components;
    std::string::size_type start = 0;
    while (start <= path.size()) {
        const std::string::size_type end = std::min(path.find('\\', start), path.size());
        components.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return components;
}

// Windows drops the dots and spaces that end a name: "..." and ".. " climb as ".." does, "a." is
// "a". After normalising, such a component (".." included) means the text is not the path opened.
bool HasAmbiguousComponent(const std::string &normalized) {
    for (const std::string &component : Components(normalized))
        if (!component.empty() && (component.back() == '.' || component.back() == ' '))
            return true;
    return false;
}

bool IsReservedCharacter(unsigned char c) {
    return c < 32 || std::strchr("<>:\"|?*", c) != nullptr;
}

// The digits Windows takes after "COM" and "LPT" for a device: 0 to 9 and the superscripts one,
// two and three (in UTF-8).
bool IsDevicePortNumber(const std::string &digit) {
    if (digit.size() == 1)
        return std::isdigit(static_cast<unsigned char>(digit[0])) != 0;
    return digit == "\xC2\xB9" || digit == "\xC2\xB2" || digit == "\xC2\xB3";
}

// Windows opens a device for these names, whatever extension follows. The name is compared in
// UTF-8, so that the superscript digits count in every code page; a name that no code page
// conversion takes is no plain name either.
bool IsDeviceName(const std::string &component) {
    std::string base = component.substr(0, component.find('.'));
    while (!base.empty() && (base.back() == ' ' || base.back() == ':'))
        base.pop_back();
    std::string name;
    if (!Core::GetNarrowCodePage().ToUtf8(base.c_str(), name))
        return true;
    name = Lower(name);
    for (const char *device : {"con", "prn", "aux", "nul", "conin$", "conout$", "clock$"})
        if (name == device)
            return true;
    return name.size() > 3 && (name.compare(0, 3, "com") == 0 || name.compare(0, 3, "lpt") == 0) &&
           IsDevicePortNumber(name.substr(3));
}

bool IsPlainName(const std::string &component) {
    return !component.empty() && component.back() != '.' && component.back() != ' ' && !IsDeviceName(component);
}

// A network path as Windows resolves it: host, share and the names below the share in lower case,
// "." dropped and ".." climbing no higher than the share; false for any other path (the device
// namespaces "\\.\" and "\\?\" included) and for a name that Windows reads otherwise.
bool SplitNetworkPath(const char *path, std::vector<std::string> &components) {
    std::string text(path ? path : "");
    for (char &c : text)
        if (c == '/')
            c = '\\';
    if (text.compare(0, 2, "\\\\") != 0)
        return false;
    components.clear();
    const std::vector<std::string> written = Components(text.substr(2));
    for (std::size_t i = 0; i < written.size(); ++i) {
        const std::string &component = written[i];
        const bool root = i < 2;
        if (!root && (component.empty() || component == "."))
            continue;
        if (!root && component == "..") {
            if (components.size() > 2)
                components.pop_back();
            continue;
        }
        if (!IsPlainName(component) || std::any_of(component.begin(), component.end(), [](char c) {
                return IsReservedCharacter(static_cast<unsigned char>(c));
            }))
            return false;
        components.push_back(Lower(component));
    }
    return components.size() >= 2;
}

} // namespace

bool IsLocalOrInsideNetworkFolder(const char *path, const char *folder) {
    if (!IsNetworkOrDevicePath(path))
        return true;
    std::vector<std::string> file;
    std::vector<std::string> base;
    return SplitNetworkPath(path, file) && SplitNetworkPath(folder, base) && file.size() > base.size() &&
           std::equal(base.begin(), base.end(), file.begin());
}

bool IsNetworkOrDevicePath(const char *path) {
    if (!path)
        return false;
    std::string text(path);
    for (char &c : text)
        if (c == '/')
            c = '\\';
    if (text.compare(0, 2, "\\\\") == 0 || text.compare(0, 4, "\\??\\") == 0)
        return true;
    for (const std::string &component : Components(text))
        if (!component.empty() && IsDeviceName(component))
            return true;
    return false;
}

bool IsFullDrivePath(const char *path) {
    return path && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
           (path[2] == '\\' || path[2] == '/');
}

std::string FoldedPath(const char *path) {
    return Lower(NormalizedPath(path ? path : ""));
}

std::string JoinInsideFolder(const char *folder, const char *path) {
    if (!folder || !*folder || !path || !*path)
        return {};
    std::string text(path);
    for (char &c : text)
        if (c == '/')
            c = '\\';
    if (text[0] == '\\' || IsAbsolutePath(text.c_str()))
        return {};
    for (const char c : text)
        if (IsReservedCharacter(static_cast<unsigned char>(c)))
            return {};
    const std::string relative = NormalizedPath(text.c_str());
    if (relative.empty() || relative.back() == '\\')
        return {};
    for (const std::string &component : Components(relative))
        if (!IsPlainName(component))
            return {};
    Core::CString joined(folder);
    AppendToPath(joined, relative.c_str());
    NormalizePath(joined);
    const std::string result = joined.GetCString();
    return IsPathTextInsideFolder(result.c_str(), folder) ? result : std::string();
}

bool IsPathTextInsideFolder(const char *path, const char *folder, bool folderItself) {
    if (!path || !*path || !folder || !*folder)
        return false;
    const std::string file = FoldedPath(path);
    std::string base = FoldedPath(folder);
    if (HasAmbiguousComponent(file) || HasAmbiguousComponent(base))
        return false;
    while (!base.empty() && base.back() == '\\')
        base.pop_back();
    std::string bare = file;
    while (!bare.empty() && bare.back() == '\\')
        bare.pop_back();
    if (bare == base)
        return folderItself;
    base += '\\';
    return file.size() > base.size() && file.compare(0, base.size(), base) == 0;
}

std::string GetFinalPathInsideFolder(const IFinalPathResolver &fileSystem, const char *path, const char *folder,
                                     bool folderItself) {
    if (!path || !*path || !folder || !*folder || IsNetworkOrDevicePath(path) || IsNetworkOrDevicePath(folder))
        return {};
    const std::string finalPath = fileSystem.GetFinalPath(path);
    const std::string finalFolder = fileSystem.GetFinalPath(folder);
    return !finalPath.empty() && !finalFolder.empty() &&
                   IsPathTextInsideFolder(finalPath.c_str(), finalFolder.c_str(), folderItself)
               ? finalPath
               : std::string();
}

std::string WithFileExtension(const std::string &path, const char *extension) {
    const std::string ending = "." + std::string(extension ? extension : "");
    if (path.size() >= ending.size() && Lower(path.substr(path.size() - ending.size())) == Lower(ending))
        return path;
    return path + ending;
}

} // namespace CoreUtilities
} // namespace Wexel
