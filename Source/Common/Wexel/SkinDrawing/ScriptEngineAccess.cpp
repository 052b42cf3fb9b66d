#include "Wexel/SkinDrawing/ScriptEngineAccess.h"

#include "Wexel/SkinDrawing/Bindings/ScriptFileAccess.h"
#include "Wexel/SkinEngine/Script/ASAppScriptEngine.h"

namespace Wexel::AppEngine {

void AllowScriptFileFolders(IAppScriptEngine &engine, const char *skinFolder, const std::string &userDataFolder) {
    auto *scripts = dynamic_cast<AppEngineAngelScript::CASAppScriptEngine *>(&engine);
    asIScriptEngine *native = scripts ? scripts->GetEngine().GetEngine() : nullptr;
    if (!native)
        return;
    AngelScriptEngine::CScriptFileAccess &access = AngelScriptEngine::CScriptFileAccess::Of(*native);
    access.AddFolder(skinFolder);
    access.AddFolder(userDataFolder.c_str());
}

} // namespace Wexel::AppEngine
