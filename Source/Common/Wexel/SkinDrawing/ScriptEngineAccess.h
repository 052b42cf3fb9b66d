#pragma once

#include <memory>
#include <string>

namespace Wexel::AppEngine {

class CSkinWriteAccess;
class IAppScriptEngine;

// Lets the skin's scripts load pictures from the skin's folder and the plug-in's user data folder
// (either may be empty), and save pictures only where the write access allows: into the skin's
// own data folder (null: nowhere); nothing for an engine that is not the skin's AngelScript engine.
void AllowScriptFileFolders(IAppScriptEngine &engine, const char *skinFolder, const std::string &userDataFolder,
                            std::shared_ptr<const CSkinWriteAccess> writeAccess);

} // namespace Wexel::AppEngine
