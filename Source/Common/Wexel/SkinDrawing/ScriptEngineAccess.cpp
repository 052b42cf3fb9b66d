/*
 * Reaches through the skin's script engine to the native AngelScript engine and sets up the file
 * access that belongs to it.
 */
#include "Wexel/SkinDrawing/ScriptEngineAccess.h"

#include "Wexel/SkinDrawing/Bindings/ScriptFileAccess.h"
#include "Wexel/SkinEngine/Script/ASAppScriptEngine.h"

#include <utility>

namespace Wexel::AppEngine {

void AllowScriptFileFolders(IAppScriptEngine &engine, const char *skinFolder, const std::string &userDataFolder,
                            std::shared_ptr<const CSkinWriteAccess> writeAccess) {
    auto *scripts = dynamic_cast<AppEngineAngelScript::CASAppScriptEngine *>(&engine);
    asIScriptEngine *native = scripts ? scripts->GetEngine().GetEngine() : nullptr;
    if (!native)
        return;
    // Each canvas that has a script comes through here, so the same folders can be added again for
    // one engine, with the write access set anew.
    AngelScriptEngine::CScriptFileAccess &access = AngelScriptEngine::CScriptFileAccess::Of(*native);
    access.AddFolder(skinFolder);
    access.AddFolder(userDataFolder.c_str());
    access.SetWriteAccess(std::move(writeAccess));
}

} // namespace Wexel::AppEngine
