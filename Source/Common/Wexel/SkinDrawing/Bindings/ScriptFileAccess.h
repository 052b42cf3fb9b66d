#pragma once

#include <string>
#include <vector>

class asIScriptEngine;

namespace Wexel::AngelScriptEngine {

// The folders where the scripts of one engine may read and write pictures: the skins' folders and
// the plug-in's user data folder, kept with the engine. A skin is a download: its scripts reach no
// other file.
class CScriptFileAccess {
public:
    // The engine's folders, made at the first call; they go with the engine.
    static CScriptFileAccess &Of(asIScriptEngine &engine);

    // A folder, and everything below it, becomes reachable; the first one also places relative
    // paths. Empty texts are ignored.
    void AddFolder(const char *folder);
    // The full path of a file inside one of the folders; empty when the path leaves them, names a
    // device or a stream, or no folder was given.
    std::string Resolve(const char *path) const;

private:
    std::vector<std::string> m_folders;
};

} // namespace Wexel::AngelScriptEngine
