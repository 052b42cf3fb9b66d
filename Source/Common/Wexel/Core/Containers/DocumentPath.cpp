/*
 * Rewrites document paths as text, without asking the file system. Normalising the separators
 * comes first: the tests for absolute paths, folders and prefixes then look mainly for
 * backslashes. Resolving and making relative both normalise their input themselves, whereas taking
 * the folder of a path relies on the caller having done so. Only the identity text also resolves
 * "." and "..".
 */
#include "Wexel/Core/Containers/DocumentPath.h"

#include "Wexel/Core/Containers/Path.h"

#include <cctype>
#include <cstring>

namespace Wexel {
namespace CoreUtilities {

void NormalizeDocumentPath(Core::CString &path) {
    const char *text = path.GetCString();
    std::string result;
    result.reserve(static_cast<std::size_t>(path.GetLength()));
    std::size_t i = 0;
    const auto separator = [](char c) { return c == '/' || c == '\\'; };
    // A leading run of two or more keeps two backslashes and the rest of it is skipped:
    // "///host//a" becomes "\\host\a". A single leading separator falls through to the loop below.
    if (separator(text[0]) && separator(text[1])) {
        result = "\\\\";
        for (i = 2; separator(text[i]); ++i) {
        }
    }
    for (; text[i]; ++i) {
        if (!separator(text[i]))
            result += text[i];
        else if (result.empty() || result.back() != '\\')
            result += '\\';
    }
    // Assigned last, because text points into the path's own characters until here.
    path = result.c_str();
}

bool IsAbsoluteDocumentPath(const char *path) {
    if (!path)
        return false;
    const std::size_t length = std::strlen(path);
    if (length > 2 && path[0] == '\\' && path[1] == '\\')
        return true;
    if (length > 3 && path[1] == ':' && path[2] == '\\')
        return true;
#ifndef _WIN32
    if (path[0] == '\\' || path[0] == '/')
        return true;
#endif
    return false;
}

Core::CString ResolveDocumentPath(const char *value, const char *baseFolder) {
    Core::CString path(value);
    NormalizeDocumentPath(path);
    if (IsAbsoluteDocumentPath(path.GetCString()))
        return path;
    Core::CString joined(baseFolder);
    AppendToPath(joined, path.GetCString());
    // The base folder arrives as written, so the joined text needs its own pass.
    NormalizeDocumentPath(joined);
    return joined;
}

Core::CString GetDocumentFolder(const char *path) {
    Core::CString folder;
    // Only backslashes are searched for, so a path still written with "/" yields an empty folder.
    const char *last = path ? std::strrchr(path, '\\') : nullptr;
    if (last)
        folder.Append(path, static_cast<int32_t>(last - path + 1));
    return folder;
}

// With "_2x", "img.png" becomes "img_2x.png"; a null or empty suffix changes nothing.
void InsertFileNameSuffix(Core::CString &path, const char *suffix) {
    const int32_t dot = path.ReverseFindChar('.');
    if (dot >= 0 && suffix && *suffix)
        path.Insert(suffix, dot);
}

int32_t ToForwardSlashes(Core::CString &path) {
    char *text = path.GetBuffer();
    int32_t count = 0;
    for (int32_t i = 0; text && i < path.GetLength(); ++i)
        if (text[i] == '\\') {
            text[i] = '/';
            ++count;
        }
    return count;
}

bool MakeRelativeDocumentPath(Core::CString &path, const char *baseFolder) {
    Core::CString normalized(path);
    NormalizeDocumentPath(normalized);
    Core::CString prefix(baseFolder);
    NormalizeDocumentPath(prefix);
    if (prefix.IsEmpty())
        return false;
    // The closing backslash makes the match end at a whole name: without it "C:\skin" would also
    // match "C:\skins\a.png".
    if (prefix.GetCString()[prefix.GetLength() - 1] != '\\')
        prefix.Append("\\");
    const std::size_t length = static_cast<std::size_t>(prefix.GetLength());
    // The comparison is exact, so a folder that differs only in letter case does not match and the
    // path stays untouched.
    if (std::strncmp(normalized.GetCString(), prefix.GetCString(), length) != 0)
        return false;
    // With the folder "C:\skin" the prefix has 8 characters, and "C:/skin/img/a.png" becomes
    // "img\a.png".
    path = normalized.GetCString() + length;
    return true;
}

std::string ToNativePath(const char *path) {
    std::string native(path ? path : "");
#ifndef _WIN32
    for (char &c : native)
        if (c == '\\')
            c = '/';
#endif
    return native;
}

// Meant for comparing, not for opening: on Windows the letter case is lost, while elsewhere names
// differing in case stay distinct.
std::string GetDocumentPathIdentity(const char *path) {
    Core::CString resolved(path);
    NormalizePath(resolved);
    std::string identity(resolved.GetCString());
#ifdef _WIN32
    for (char &c : identity)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
#endif
    return identity;
}

} // namespace CoreUtilities
} // namespace Wexel
