#include "Wexel/SkinEngine/Model/SkinWriteAccess.h"

#include "Wexel/Core/Containers/ConfinedPath.h"
#include "Wexel/Core/Containers/Path.h"
#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/System/MessageLog.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>

namespace Wexel::AppEngine {

namespace {

std::string Normalized(const std::string &path) {
    Core::CString text(path.c_str());
    CoreUtilities::NormalizePath(text);
    return text.GetCString() ? text.GetCString() : "";
}

std::string Lower(std::string text) {
    for (char &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// FNV-1a: the same text gives the same digits on every platform and in every run.
std::string HashDigits(const std::string &text) {
    uint32_t hash = 2166136261u;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    char digits[9] = {};
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(hash));
    return digits;
}

// The skin file's name as a folder name: what Windows would not take in a name becomes "_".
std::string FolderNameOf(const std::string &name) {
    std::string result;
    for (const char c : name)
        result +=
            static_cast<unsigned char>(c) < 32 || std::string("<>:\"/\\|?*").find(c) != std::string::npos ? '_' : c;
    while (!result.empty() && (result.back() == '.' || result.back() == ' '))
        result.pop_back();
    return result.empty() ? "skin" : result;
}

} // namespace

CSkinWriteAccess::CSkinWriteAccess(std::string dataFolder) : m_dataFolder(std::move(dataFolder)) {}

std::string CSkinWriteAccess::DataFolderOf(const char *userDataFolder, const char *skinFile) {
    if (!userDataFolder || !*userDataFolder || !skinFile || !*skinFile)
        return {};
    const std::string file = Normalized(skinFile);
    const Core::CString name = CoreUtilities::GetFileNameWithoutExtension(file.c_str());
    const Core::CString place = CoreUtilities::GetFolderPath(file.c_str());
    Core::CString folder(userDataFolder);
    CoreUtilities::AppendToPath(folder, "Skin data");
    CoreUtilities::AppendToPath(folder, (FolderNameOf(name.GetCString() ? name.GetCString() : "") + "-" +
                                         HashDigits(Lower(place.GetCString() ? place.GetCString() : "")))
                                            .c_str());
    CoreUtilities::NormalizePath(folder);
    CoreUtilities::AddTrailingBackslash(folder);
    return folder.GetCString();
}

void CSkinWriteAccess::AddChosenFile(const char *path) {
    if (path && CoreUtilities::IsAbsolutePath(path) && !IsChosenFile(path))
        m_chosenFiles.push_back(Lower(Normalized(path)));
}

bool CSkinWriteAccess::IsChosenFile(const char *path) const {
    if (!path || !*path)
        return false;
    const std::string file = Lower(Normalized(path));
    return std::find(m_chosenFiles.begin(), m_chosenFiles.end(), file) != m_chosenFiles.end();
}

std::string CSkinWriteAccess::PlaceFile(const std::string &path, const std::vector<std::string> &roots, int rootIndex,
                                        const char *extension) const {
    const std::string given = Normalized(path);
    if (given.empty())
        return {};
    const bool absolute = CoreUtilities::IsAbsolutePath(given.c_str());
    const int count = static_cast<int>(roots.size());
    const std::string *root = count == 0 ? nullptr : &roots[rootIndex >= 0 && rootIndex < count ? rootIndex : 0];
    std::string chosen = given;
    if (!absolute && root) {
        Core::CString joined(root->c_str());
        CoreUtilities::AppendToPath(joined, given.c_str());
        chosen = Normalized(joined.GetCString());
    }
    if (IsChosenFile(chosen.c_str()))
        return CoreUtilities::WithFileExtension(chosen, extension);
    if (absolute || !root || !CoreUtilities::IsInsideFolder(root->c_str(), m_dataFolder.c_str(), true))
        return {};
    const std::string inside = CoreUtilities::JoinInsideFolder(root->c_str(), path.c_str());
    if (inside.empty())
        return {};
    const std::string file = CoreUtilities::WithFileExtension(inside, extension);
    return CoreUtilities::IsInsideFolder(file.c_str(), m_dataFolder.c_str()) ? file : std::string();
}

std::string CSkinWriteAccess::PlaceDataFile(const char *path, const char *extension) const {
    const std::string inside = CoreUtilities::JoinInsideFolder(m_dataFolder.c_str(), path);
    return inside.empty() ? inside : CoreUtilities::WithFileExtension(inside, extension);
}

bool CSkinWriteAccess::MayCreateFolder(const char *folder) const {
    return CoreUtilities::IsInsideFolder(folder, m_dataFolder.c_str(), true);
}

void CSkinWriteAccess::TellFailedWrite(const std::string &text) {
    if (!m_reportLog || m_toldFailedWrite)
        return;
    m_toldFailedWrite = true;
    m_reportLog->AddMessage(Core::IMessageLog::kWarning, text.c_str(), 0);
}

} // namespace Wexel::AppEngine
