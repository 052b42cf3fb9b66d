/*
 * Holds what the skin's actions share: finding the model objects they name when they connect, and
 * turning file paths into root-relative form and back. ParseRootPathList makes an ordered list of
 * roots, and a root's position in it is the index that MakeRelativeToRootPaths returns and that
 * ResolveRelativeToRootPaths can prefer later, so both must work on the same order. The path
 * helpers keep no state. The message log is a borrowed pointer, and Resolve reports nothing while
 * it is null.
 */
#include "Wexel/SkinEngine/UI/Actions/BaseCustomAction.h"

#include "Wexel/Core/Containers/ConfinedPath.h"
#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/Core/Containers/Path.h"
#include "Wexel/Core/Runtime/DynamicObject.h"
#include "Wexel/Core/System/Files/FileSystem.h"
#include "Wexel/Core/System/MessageLog.h"

#include <cctype>

namespace Wexel::AppEngine {

// Hands back the earlier log so that the caller can restore it afterwards.
Core::IMessageLog *CBaseCustomAction::SetMessageLog(Core::IMessageLog *log) {
    Core::IMessageLog *previous = m_log;
    m_log = log;
    return previous;
}

Core::IMessageLog *CBaseCustomActionFactory::SetMessageLog(Core::IMessageLog *log) {
    Core::IMessageLog *previous = m_log;
    m_log = log;
    return previous;
}

template <class T>
bool CBaseCustomAction::Resolve(IAppModelConnect &model, const std::string &id, const char *kindName, T *&object) {
    if (id.empty())
        return true;
    Runtime::IDynamicObject *found = model.FindObject(id.c_str());
    T *typed = found ? Runtime::GetInterface<T>(*found) : nullptr;
    if (!typed && m_log) {
        const std::string text = found ? id + ": Unknown " + kindName + " identifier (wrong object type)."
                                       : id + ": Unknown identifier (object does not exist).";
        m_log->AddMessage(Core::IMessageLog::kError, text.c_str(), 0);
    }
    // The caller's pointer is written only on success; after a failure it keeps its earlier value.
    if (typed)
        object = typed;
    return typed != nullptr;
}

// The template's body is defined here, so a further object type needs its own instantiation in
// this list or its callers fail to link.
template bool CBaseCustomAction::Resolve(IAppModelConnect &, const std::string &, const char *, WritableString *&);
template bool CBaseCustomAction::Resolve(IAppModelConnect &, const std::string &, const char *, WritableParam *&);
template bool CBaseCustomAction::Resolve(IAppModelConnect &, const std::string &, const char *, ReadableString *&);
template bool CBaseCustomAction::Resolve(IAppModelConnect &, const std::string &, const char *, ReadableParam *&);
template bool CBaseCustomAction::Resolve(IAppModelConnect &, const std::string &, const char *, SkinAction *&);

std::string AttributeText(const Containers::IConstNamedAttributes &attributes, const char *name) {
    const char *value = attributes.GetValue(name);
    return value ? value : "";
}

RootPaths ParseRootPathList(const char *text) {
    RootPaths roots;
    const std::string list = CoreUtilities::NormalizedPath(text);
    std::string::size_type start = 0;
    // The last entry has no separator after it: in "C:\A;C:\B" the ends are 4 and 9, and start
    // then becomes 10, past the size of 9, which stops the loop. Dropped empty entries take no
    // index, so "C:\A;;C:\B" gives "C:\B" index 1.
    while (start <= list.size()) {
        const std::string::size_type end = std::min(list.find(';', start), list.size());
        const std::string root = CoreUtilities::NormalizedPath(list.substr(start, end - start).c_str());
        if (!root.empty())
            roots.push_back(root);
        start = end + 1;
    }
    return roots;
}

void CreateFolderForSkin(const CSkinWriteAccess *access, const std::string &folder) {
    if (access && access->MayCreateFolder(folder.c_str()))
        System::CreateFolder(folder.c_str());
}

std::string JoinRoot(const std::string &root, const std::string &path) {
    if (!root.empty() && root.back() == '\\')
        return root + path;
    return root + "\\" + path;
}

int ResolveRelativeToRootPaths(std::string &path, const RootPaths &roots, bool mustExist, int preferred) {
    if (CoreUtilities::IsAbsolutePath(path.c_str()))
        return -1;
    const auto accepts = [&](int index) {
        const std::string candidate = JoinRoot(roots[index], path);
        // The network test comes first, so the file system is never asked about such a candidate.
        if (CoreUtilities::IsNetworkOrDevicePath(candidate.c_str()) ||
            (mustExist && !System::FileExists(candidate.c_str())))
            return false;
        path = candidate;
        return true;
    };
    const int count = static_cast<int>(roots.size());
    if (preferred >= 0 && preferred < count && accepts(preferred))
        return preferred;
    for (int index = 0; index < count; ++index)
        if (accepts(index))
            return index;
    return -1;
}

int MakeRelativeToRootPaths(std::string &path, const RootPaths &roots) {
    const std::string normalized = CoreUtilities::NormalizedPath(path.c_str());
    const auto lower = [](std::string text) {
        for (char &c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    const std::string lowerPath = lower(normalized);
    for (int index = 0; index < static_cast<int>(roots.size()); ++index) {
        // The closing backslash keeps "C:\Data" from matching "C:\Database\a.txt". Lowering works
        // byte by byte and keeps the length, so the prefix size also fits the path in its own
        // letter case: "C:\Data\a.txt" loses 8 characters and becomes "a.txt". A path equal to the
        // root is not inside it.
        std::string prefix = lower(roots[index]);
        if (prefix.empty() || prefix.back() != '\\')
            prefix += '\\';
        if (lowerPath.size() > prefix.size() && lowerPath.compare(0, prefix.size(), prefix) == 0) {
            path = normalized.substr(prefix.size());
            return index;
        }
    }
    return -1;
}

void SetCaptured(WritableParam &param, double value) {
    param.Capture();
    param.SetValue(value);
    param.Release();
}

} // namespace Wexel::AppEngine
