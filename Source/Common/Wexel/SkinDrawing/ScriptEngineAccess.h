#pragma once

#include <string>

namespace Wexel::AppEngine {

class IAppScriptEngine;

// Lets the skin's scripts load and save pictures in the skin's folder and the plug-in's user data
// folder (either may be empty); nothing for an engine that is not the skin's AngelScript engine.
void AllowScriptFileFolders(IAppScriptEngine &engine, const char *skinFolder, const std::string &userDataFolder);

} // namespace Wexel::AppEngine
