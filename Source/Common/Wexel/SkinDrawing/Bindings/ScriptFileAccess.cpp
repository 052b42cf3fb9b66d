#include "Wexel/SkinDrawing/Bindings/ScriptFileAccess.h"

#include "Wexel/Core/Containers/ConfinedPath.h"
#include "Wexel/Core/System/Files/FileSystem.h"
#include "Wexel/Core/System/Files/FinalPath.h"
#include "Wexel/SkinEngine/Model/SkinWriteAccess.h"
#include "Wexel/SkinEngine/Script/ScriptLibrary.h"

#include <algorithm>

namespace Wexel::AngelScriptEngine {

namespace {

// The engine's user data slot of the folders (any number of the application's own).
constexpr asPWORD kFileAccessSlot = 0x57584641;

void DeleteFileAccess(asIScriptEngine *engine) {
    delete static_cast<CScriptFileAccess *>(engine->GetUserData(kFileAccessSlot));
}

// A drive path, a path rooted on the current drive, or one relative to a drive's current folder.
bool IsAbsolute(const std::string &path) {
    return (path.size() >= 2 && path[1] == ':') || (!path.empty() && (path[0] == '\\' || path[0] == '/'));
}

} // namespace

CScriptFileAccess &CScriptFileAccess::Of(asIScriptEngine &engine) {
    auto *access = static_cast<CScriptFileAccess *>(engine.GetUserData(kFileAccessSlot));
    if (!access) {
        access = new CScriptFileAccess;
        engine.SetUserData(access, kFileAccessSlot);
        engine.SetEngineUserDataCleanupCallback(DeleteFileAccess, kFileAccessSlot);
    }
    return *access;
}

void CScriptFileAccess::AddFolder(const char *folder) {
    if (!folder || !*folder)
        return;
    const std::string finalFolder = System::GetFinalPath(folder);
    if (!finalFolder.empty() && std::find(m_folders.begin(), m_folders.end(), finalFolder) == m_folders.end())
        m_folders.push_back(finalFolder);
}

void CScriptFileAccess::SetWriteAccess(std::shared_ptr<const AppEngine::CSkinWriteAccess> access) {
    m_writeAccess = std::move(access);
    if (m_writeAccess)
        AddFolder(m_writeAccess->GetDataFolder().c_str());
}

std::string CScriptFileAccess::ResolveSave(const char *path) const {
    return m_writeAccess ? m_writeAccess->PlaceDataFile(path, "png") : std::string();
}

std::string CScriptFileAccess::Resolve(const char *path) const {
    if (!path || !*path || m_folders.empty() || CoreUtilities::IsNetworkOrDevicePath(path))
        return {};
    const std::string given(path);
    // Streams ("file:stream") and wildcards are never files of a folder of ours.
    if (given.find('?') != std::string::npos || given.find('*') != std::string::npos ||
        given.find(':', 2) != std::string::npos || (given.size() == 2 && given[1] == ':'))
        return {};
    std::string place = IsAbsolute(given) ? given : m_folders.front() + "\\" + given;
    // A picture the skin saved is found by the name it was saved under.
    if (!IsAbsolute(given) && !System::FileExists(place.c_str()) && m_writeAccess) {
        const std::string saved =
            CoreUtilities::JoinInsideFolder(m_writeAccess->GetDataFolder().c_str(), given.c_str());
        if (!saved.empty() && System::FileExists(saved.c_str()))
            place = saved;
    }
    // Judged, and opened, where the file system leads: a link in a folder may lead out of it.
    const std::string finalPath = System::GetFinalPath(place.c_str());
    for (const std::string &folder : m_folders)
        if (CoreUtilities::IsPathTextInsideFolder(finalPath.c_str(), folder.c_str()))
            return finalPath;
    return {};
}

} // namespace Wexel::AngelScriptEngine
