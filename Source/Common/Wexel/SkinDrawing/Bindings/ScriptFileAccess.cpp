#include "Wexel/SkinDrawing/Bindings/ScriptFileAccess.h"

#include "Wexel/Core/Containers/ConfinedPath.h"
#include "Wexel/Core/System/Files/FileSystem.h"
#include "Wexel/SkinEngine/Model/SkinWriteAccess.h"
#include "Wexel/SkinEngine/Script/ScriptLibrary.h"

#include <windows.h>

#include <algorithm>
#include <cctype>

namespace Wexel::AngelScriptEngine {

namespace {

// The engine's user data slot of the folders (any number of the application's own).
constexpr asPWORD kFileAccessSlot = 0x57584641;

void DeleteFileAccess(asIScriptEngine *engine) {
    delete static_cast<CScriptFileAccess *>(engine->GetUserData(kFileAccessSlot));
}

// The absolute form of the path, with ".." and "." resolved and '/' turned into '\'; empty when it
// cannot be had.
std::string FullPath(const std::string &path) {
    char full[MAX_PATH] = {};
    const DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    if (length == 0 || length >= MAX_PATH)
        return {};
    return full;
}

bool IsAbsolute(const std::string &path) {
    return (path.size() >= 2 && path[1] == ':') || (!path.empty() && (path[0] == '\\' || path[0] == '/'));
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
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
    std::string full = FullPath(folder);
    if (full.empty())
        return;
    if (full.back() != '\\')
        full += '\\';
    if (std::find(m_folders.begin(), m_folders.end(), full) == m_folders.end())
        m_folders.push_back(full);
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
    if (!path || !*path || m_folders.empty())
        return {};
    const std::string given(path);
    // Device and long-path forms ("\\.\", "\\?\") and streams ("file:stream") are never files of
    // a folder of ours.
    if (given.find('?') != std::string::npos || given.find('*') != std::string::npos ||
        given.find(':', 2) != std::string::npos || (given.size() >= 2 && given[1] == ':' && given.size() == 2))
        return {};
    std::string place = IsAbsolute(given) ? given : m_folders.front() + given;
    // A picture the skin saved is found by the name it was saved under.
    if (!IsAbsolute(given) && !System::FileExists(place.c_str()) && m_writeAccess) {
        const std::string saved =
            CoreUtilities::JoinInsideFolder(m_writeAccess->GetDataFolder().c_str(), given.c_str());
        if (!saved.empty() && System::FileExists(saved.c_str()))
            place = saved;
    }
    const std::string full = FullPath(place);
    if (full.empty() || full.find(':', 2) != std::string::npos)
        return {};
    const std::string lowered = Lower(full);
    for (const std::string &folder : m_folders)
        if (lowered.size() > folder.size() && lowered.compare(0, folder.size(), Lower(folder)) == 0)
            return full;
    return {};
}

} // namespace Wexel::AngelScriptEngine
