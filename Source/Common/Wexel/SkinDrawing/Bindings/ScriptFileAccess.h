#pragma once

#include <memory>
#include <string>
#include <vector>

class asIScriptEngine;

namespace Wexel::AppEngine {
class CSkinWriteAccess;
}

namespace Wexel::AngelScriptEngine {

// The files the scripts of one engine may reach, kept with the engine: they load pictures from the
// skins' folders and the plug-in's user data folder, and save pictures only into the skin's own
// data folder (AppEngine::CSkinWriteAccess). A skin is a download: its scripts reach no other file.
class CScriptFileAccess {
public:
    // The engine's folders, made at the first call; they go with the engine.
    static CScriptFileAccess &Of(asIScriptEngine &engine);

    // A folder, and everything below it, whose pictures the scripts may load; the first one also
    // places relative paths. Empty texts are ignored.
    void AddFolder(const char *folder);
    // Where the scripts may save; its data folder also holds pictures to load (a relative path not
    // found in the first folder is looked for there). Null: nowhere.
    void SetWriteAccess(std::shared_ptr<const AppEngine::CSkinWriteAccess> access);
    // The final path of a file to load inside one of the folders; empty when the path leaves them
    // (by its text or through a link), names a network path, a device or a stream, or no folder
    // was given.
    std::string Resolve(const char *path) const;
    // The final path where a picture may be saved: the path taken relative to the skin's data
    // folder, ending with ".png"; empty when it leaves the folder (through a link too) or the skin
    // has none.
    std::string ResolveSave(const char *path) const;

private:
    std::vector<std::string> m_folders;
    std::shared_ptr<const AppEngine::CSkinWriteAccess> m_writeAccess;
};

} // namespace Wexel::AngelScriptEngine
