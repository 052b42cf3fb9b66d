/*
 * Decides which path, if any, a skin's write request ends up at. A request is first compared with
 * the files the user chose; otherwise it must lie in the data folder by its text, and then by the
 * final path the resolver returns. Refusal is an empty string, so callers must test the result
 * before writing. Chosen files are stored and looked up in the same folded form. The object only
 * answers questions about paths: it creates no folder and writes no file itself.
 */
#include "Wexel/SkinEngine/Model/SkinWriteAccess.h"

#include "Wexel/Core/Containers/ConfinedPath.h"
#include "Wexel/Core/Containers/Path.h"
#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/System/MessageLog.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace Wexel::AppEngine {

namespace {

// FNV-1a: the same text gives the same digits on every platform and in every run.
std::string HashDigits(const std::string &text) {
    uint32_t hash = 2166136261u;
    for (const char c : text) {
        // The cast keeps bytes above 127 positive; with a signed char they would be sign-extended
        // and change the upper bits of the hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    // Eight digits and the terminating zero. Leading zeros are kept, so the length is fixed; an
    // empty text gives "811c9dc5".
    char digits[9] = {};
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(hash));
    return digits;
}

// The skin file's name as a folder name: what Windows would not take in a name becomes "_".
std::string FolderNameOf(const std::string &name) {
    std::string result;
    // "a:b?" becomes "a_b_". The cast keeps non-ASCII bytes, negative in a signed char, from
    // passing as control characters.
    for (const char c : name)
        result +=
            static_cast<unsigned char>(c) < 32 || std::string("<>:\"/\\|?*").find(c) != std::string::npos ? '_' : c;
    // Windows drops dots and spaces at the end of a name, so they are removed here: "my. ."
    // becomes "my", and "..." ends up empty and is replaced by "skin".
    while (!result.empty() && (result.back() == '.' || result.back() == ' '))
        result.pop_back();
    return result.empty() ? "skin" : result;
}

} // namespace

CSkinWriteAccess::CSkinWriteAccess(std::string dataFolder, const CoreUtilities::IFinalPathResolver &fileSystem)
    : m_dataFolder(std::move(dataFolder)), m_fileSystem(&fileSystem) {}

std::string CSkinWriteAccess::DataFolderOf(const char *userDataFolder, const char *skinFile) {
    if (!userDataFolder || !*userDataFolder || !skinFile || !*skinFile)
        return {};
    // Normalized first, so the name and the folder are both taken from the same form of the path.
    const std::string file = CoreUtilities::NormalizedPath(skinFile);
    const Core::CString name = CoreUtilities::GetFileNameWithoutExtension(file.c_str());
    const Core::CString place = CoreUtilities::GetFolderPath(file.c_str());
    Core::CString folder(userDataFolder);
    CoreUtilities::AppendToPath(folder, "Skin data");
    // Only the folder goes into the hash; the file name stays readable in front of it.
    CoreUtilities::AppendToPath(folder, (FolderNameOf(name.GetCString() ? name.GetCString() : "") + "-" +
                                         HashDigits(CoreUtilities::FoldedPath(place.GetCString())))
                                            .c_str());
    CoreUtilities::NormalizePath(folder);
    CoreUtilities::AddTrailingBackslash(folder);
    return folder.GetCString();
}

// Relative paths and files already on the list are ignored without notice.
void CSkinWriteAccess::AddChosenFile(const char *path) {
    if (path && CoreUtilities::IsAbsolutePath(path) && !IsChosenFile(path))
        m_chosenFiles.push_back(CoreUtilities::FoldedPath(path));
}

bool CSkinWriteAccess::IsChosenFile(const char *path) const {
    if (!path || !*path)
        return false;
    const std::string file = CoreUtilities::FoldedPath(path);
    return std::find(m_chosenFiles.begin(), m_chosenFiles.end(), file) != m_chosenFiles.end();
}

std::string CSkinWriteAccess::PlaceFile(const std::string &path, const std::vector<std::string> &roots, int rootIndex,
                                        const char *extension) const {
    const std::string given = CoreUtilities::NormalizedPath(path.c_str());
    if (given.empty())
        return {};
    const bool absolute = CoreUtilities::IsAbsolutePath(given.c_str());
    const int count = static_cast<int>(roots.size());
    // With two roots, an index of -1 or 7 selects the first. An empty list gives null, and then
    // only a chosen file can be accepted.
    const std::string *root = count == 0 ? nullptr : &roots[rootIndex >= 0 && rootIndex < count ? rootIndex : 0];
    std::string chosen = given;
    if (!absolute && root) {
        Core::CString joined(root->c_str());
        CoreUtilities::AppendToPath(joined, given.c_str());
        chosen = CoreUtilities::NormalizedPath(joined.GetCString());
    }
    // Tested before the folder rules, since a file the user chose may be absolute and lie outside
    // the data folder.
    if (IsChosenFile(chosen.c_str()))
        return CoreUtilities::WithFileExtension(chosen, extension);
    if (absolute || !root || !CoreUtilities::IsPathTextInsideFolder(root->c_str(), m_dataFolder.c_str(), true))
        return {};
    // Joins the path as the skin gave it, not the normalized form, so that a ".." is still there
    // to be judged.
    const std::string inside = CoreUtilities::JoinInsideFolder(root->c_str(), path.c_str());
    // The extension is added before the final path is resolved, so the check covers the full name
    // that will be written.
    return inside.empty() ? inside : FinalPathInside(CoreUtilities::WithFileExtension(inside, extension));
}

std::string CSkinWriteAccess::PlaceDataFile(const char *path, const char *extension) const {
    const std::string inside = CoreUtilities::JoinInsideFolder(m_dataFolder.c_str(), path);
    return inside.empty() ? inside : FinalPathInside(CoreUtilities::WithFileExtension(inside, extension));
}

bool CSkinWriteAccess::MayCreateFolder(const char *folder) const {
    // The text test comes first and spares the file system a query. Passing true admits the data
    // folder itself, which FinalPathInside does not ask for.
    return m_fileSystem && CoreUtilities::IsPathTextInsideFolder(folder, m_dataFolder.c_str(), true) &&
           !CoreUtilities::GetFinalPathInsideFolder(*m_fileSystem, folder, m_dataFolder.c_str(), true).empty();
}

std::string CSkinWriteAccess::FinalPathInside(const std::string &file) const {
    if (!m_fileSystem || !CoreUtilities::IsPathTextInsideFolder(file.c_str(), m_dataFolder.c_str()))
        return {};
    return CoreUtilities::GetFinalPathInsideFolder(*m_fileSystem, file.c_str(), m_dataFolder.c_str());
}

void CSkinWriteAccess::TellFailedWrite(const std::string &text) {
    // Without a log the flag stays unset, so the single warning is still available once a log has
    // been set.
    if (!m_reportLog || m_toldFailedWrite)
        return;
    m_toldFailedWrite = true;
    m_reportLog->AddMessage(Core::IMessageLog::kWarning, text.c_str(), 0);
}

} // namespace Wexel::AppEngine
