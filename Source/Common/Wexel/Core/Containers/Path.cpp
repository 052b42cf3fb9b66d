/*
 * Edits 8-bit Windows paths as plain text, without touching the disk. NormalizePath is the base of
 * the rest: it splits off the root measured by RootLength, resolves the components after it and
 * joins them again, and the parent, relative and absolute helpers run it before they cut, compare
 * or join. The functions that return a name, folder or extension do not normalise, so where they
 * look for a separator only a backslash counts.
 */
#include "Wexel/Core/Containers/Path.h"

#include <cctype>
#include <string>
#include <vector>

namespace Wexel {
namespace CoreUtilities {

namespace {

bool EndsWithBackslash(const Core::CString &path) {
    return path.GetLength() > 0 && path.GetCString()[path.GetLength() - 1] == '\\';
}

// Length of the root of a path with backslashes: "\\" (network), "X:\", "X:" or "\"; 0 when
// the path is relative.
size_t RootLength(const std::string &path) {
    // The network test comes first, since the last test would give 1 for the same text. compare
    // clamps its count to the size, so a shorter path is simply unequal.
    if (path.compare(0, 2, "\\\\") == 0)
        return 2;
    // "C:\a" gives 3 and "C:a" gives 2: without the backslash the rest is relative to the drive's
    // current folder.
    if (path.size() >= 2 && path[1] == ':')
        return path.size() >= 3 && path[2] == '\\' ? 3 : 2;
    return !path.empty() && path[0] == '\\' ? 1 : 0;
}

std::string ToLower(std::string text) {
    // The cast matters for characters above 127: tolower is undefined for the negative values a
    // signed char would give.
    for (char &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

void AppendToPath(Core::CString &path, const char *name) {
    // An empty path gets no separator, which would turn a relative name into a rooted one.
    if (path.GetLength() > 0 && !EndsWithBackslash(path))
        path.Append("\\");
    path.Append(name);
}

void NormalizePath(Core::CString &path) {
    std::string text = path.GetCString();
    for (char &c : text)
        if (c == '/')
            c = '\\';
    // Measured after the slashes are converted, so that "//server" and "C:/" are seen as roots
    // too.
    const size_t rootLength = RootLength(text);
    const bool trailingBackslash = text.size() > rootLength && text.back() == '\\';

    std::vector<std::string> components;
    size_t start = rootLength;
    while (start < text.size()) {
        size_t end = text.find('\\', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string component = text.substr(start, end - start);
        // "a\b\..\..\..\c" pushes a and b, pops both, keeps the third ".." and ends as "..\c". A
        // kept ".." is never popped by the next one, otherwise "..\.." would cancel itself out.
        if (component == "..") {
            if (!components.empty() && components.back() != "..")
                components.pop_back();
            else
                components.push_back(component);
        } else if (!component.empty() && component != ".") {
            components.push_back(component);
        }
        start = end + 1;
    }

    std::string result = text.substr(0, rootLength);
    for (size_t i = 0; i < components.size(); ++i) {
        if (i > 0)
            result += '\\';
        result += components[i];
    }
    // The root carries its own backslash, so one is added only after a component. Without that
    // check "a\..\" would become "\", a rooted path.
    if (trailingBackslash && !components.empty())
        result += '\\';
    path = result.c_str();
}

std::string NormalizedPath(const char *path) {
    Core::CString text(path ? path : "");
    NormalizePath(text);
    return text.GetCString() ? text.GetCString() : "";
}

void AddTrailingBackslash(Core::CString &path) {
    if (path.GetLength() > 0 && !EndsWithBackslash(path))
        path.Append("\\");
}

void RemoveTrailingBackslashes(Core::CString &path) {
    // The root's backslash counts as well: "C:\" becomes "C:".
    int32_t length = path.GetLength();
    while (length > 0 && path.GetCString()[length - 1] == '\\')
        --length;
    path.Truncate(length);
}

void GoToParentFolder(Core::CString &path) {
    NormalizePath(path);
    std::string text = path.GetCString();
    const size_t rootLength = RootLength(text);
    // Dropped so that the search below finds the separator before the last component, not the one
    // after it: "C:\a\b\" gives "C:\a".
    if (text.size() > rootLength && text.back() == '\\')
        text.pop_back();

    const size_t lastSeparator = text.rfind('\\');
    // A last component ".." cannot be removed to go up, since that would lead down again; it needs
    // a further "..".
    const bool hasParent =
        text.size() > rootLength && lastSeparator != std::string::npos && text.substr(lastSeparator + 1) != "..";
    if (!hasParent) {
        path = text.c_str();
        AppendToPath(path, "..");
        return;
    }
    // A separator that belongs to the root stays: the parent of "C:\a" is "C:\".
    text.resize(lastSeparator + 1 == rootLength ? rootLength : lastSeparator);
    path = text.c_str();
}

Core::CString GetFileName(const char *path) {
    std::string text = path ? path : "";
    if (!text.empty() && text.back() == '\\')
        text.pop_back();
    const size_t lastSeparator = text.rfind('\\');
    return Core::CString(lastSeparator == std::string::npos ? text.c_str() : text.c_str() + lastSeparator + 1);
}

Core::CString GetFolderPath(const char *path) {
    const std::string text = path ? path : "";
    const size_t lastSeparator = text.rfind('\\');
    return Core::CString(lastSeparator == std::string::npos ? "" : text.substr(0, lastSeparator + 1).c_str());
}

Core::CString GetFileExtension(const char *path) {
    const std::string text = path ? path : "";
    // The whole path is searched, so "a.b\c" gives ".b\c".
    const size_t dot = text.rfind('.');
    return Core::CString(dot == std::string::npos ? "" : text.c_str() + dot);
}

Core::CString GetFileNameWithoutExtension(const char *path) {
    Core::CString name = GetFileName(path);
    // Only the last component is searched, so "a.b\c" gives "c", where RemoveFileExtension gives
    // "a".
    const int32_t dot = name.ReverseFindChar('.');
    if (dot >= 0)
        name.Truncate(dot);
    return name;
}

Core::CString RemoveFileExtension(const char *path) {
    Core::CString text(path);
    const int32_t dot = text.ReverseFindChar('.');
    if (dot >= 0)
        text.Truncate(dot);
    return text;
}

bool MakeRelativePath(Core::CString &path, const char *baseFolder) {
    Core::CString normalized(path);
    NormalizePath(normalized);
    Core::CString prefix(baseFolder);
    NormalizePath(prefix);
    if (prefix.IsEmpty())
        return false;
    // The closing backslash makes the match end at a whole component, so "C:\ab\x" is not taken to
    // be inside "C:\a".
    AddTrailingBackslash(prefix);
    const std::string text = normalized.GetCString();
    const size_t length = static_cast<size_t>(prefix.GetLength());
    // The size test also turns down the base folder itself, for which nothing would remain.
    if (text.size() <= length || ToLower(text.substr(0, length)) != ToLower(prefix.GetCString()))
        return false;
    // Cut from the normalised text before lowering, so the result has backslashes but keeps its
    // letter case.
    path = text.c_str() + length;
    return true;
}

bool IsAbsolutePath(const char *path) {
    if (!path)
        return false;
    const auto separator = [](char c) { return c == '\\' || c == '/'; };
    // Each character is read only after the one before it proved not to be the terminating zero,
    // so short texts are not overrun.
    if (separator(path[0]) && separator(path[1]))
        return true;
    return std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' && separator(path[2]);
}

bool MakeAbsolutePath(Core::CString &path, const char *baseFolder) {
    if (IsAbsolutePath(path.GetCString()))
        return false;
    // Joined in a separate string because path is still read for the append. Only the base is
    // normalised: "..\x" on "C:\a" gives "C:\a\..\x".
    Core::CString absolute(baseFolder);
    NormalizePath(absolute);
    AppendToPath(absolute, path.GetCString());
    path = absolute;
    return true;
}

} // namespace CoreUtilities
} // namespace Wexel
