#include "Wexel/Core/Containers/ConfinedPath.h"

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

std::string Normalized(const char *path) {
    Core::CString text(path);
    NormalizePath(text);
    return text.GetCString() ? text.GetCString() : "";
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

bool ClimbsOut(const std::string &normalized) {
    for (const std::string &component : Components(normalized))
        if (component == "..")
            return true;
    return false;
}

bool IsReservedCharacter(unsigned char c) {
    return c < 32 || std::strchr("<>:\"|?*", c) != nullptr;
}

// Windows opens a device for these names, whatever extension follows.
bool IsDeviceName(const std::string &component) {
    std::string base = Lower(component.substr(0, component.find('.')));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    for (const char *device : {"con", "prn", "aux", "nul", "conin$", "conout$", "clock$"})
        if (base == device)
            return true;
    return base.size() == 4 && (base.compare(0, 3, "com") == 0 || base.compare(0, 3, "lpt") == 0) &&
           std::isdigit(static_cast<unsigned char>(base[3]));
}

bool IsPlainName(const std::string &component) {
    return !component.empty() && component != ".." && component.back() != '.' && component.back() != ' ' &&
           !IsDeviceName(component);
}

} // namespace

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
    const std::string relative = Normalized(text.c_str());
    if (relative.empty() || relative.back() == '\\')
        return {};
    for (const std::string &component : Components(relative))
        if (!IsPlainName(component))
            return {};
    Core::CString joined(folder);
    AppendToPath(joined, relative.c_str());
    NormalizePath(joined);
    const std::string result = joined.GetCString();
    return IsInsideFolder(result.c_str(), folder) ? result : std::string();
}

bool IsInsideFolder(const char *path, const char *folder, bool folderItself) {
    if (!path || !*path || !folder || !*folder)
        return false;
    const std::string file = Lower(Normalized(path));
    std::string base = Lower(Normalized(folder));
    if (ClimbsOut(file) || ClimbsOut(base))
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

std::string WithFileExtension(const std::string &path, const char *extension) {
    const std::string ending = "." + std::string(extension ? extension : "");
    if (path.size() >= ending.size() && Lower(path.substr(path.size() - ending.size())) == Lower(ending))
        return path;
    return path + ending;
}

} // namespace CoreUtilities
} // namespace Wexel
