/*
 * Turns an element's "render_script" into a command that can run at every paint, and offers the
 * action that asks for another paint. The command made by the script engine is wrapped in a
 * CPaintScriptCommand, which owns it; the wrapper in turn is handed to the skin model, so callers
 * only borrow the pointer they get in CRenderScript.
 */
#include "Wexel/SkinDrawing/RenderScript.h"

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Ownership/DestroyAdapter.h"
#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/SkinDrawing/PaintScriptCommand.h"
#include "Wexel/SkinEngine/Model/AppScriptEngine.h"
#include "Wexel/SkinEngine/Parser/SkinParser.h"
#include "Wexel/SkinEngine/Script/ASAppScriptEngine.h"
#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Wexel/SkinEngine/UI/SkinUIPropertyTable.h"

#include <memory>
#include <string>

namespace Wexel::AppEngine {

CRenderScript CreateRenderScript(CSkinUIElementsHandler &handler, const Containers::IConstNamedAttributes &attributes,
                                 const CRenderScriptRequest &request) {
    CRenderScript made;
    CSkinModelFactory &factory = handler.GetModelFactory();
    made.engine = factory.GetOrCreateScriptEngine();
    if (!made.engine) {
        handler.GetLog().AddMessage(Core::IMessageLog::kWarning, request.noEngineWarning, 0);
        return made;
    }
    const char *script = attributes.GetValue("render_script");
    if (!script || !*script) {
        handler.GetLog().AddMessage(Core::IMessageLog::kError, "render_script attribute is empty", 0);
        made.answer = false;
        return made;
    }
    // The required names and the namespace are announced before the command is created, so that
    // the engine already knows them when it receives the script text.
    factory.AddIdList(attributes.GetValue("requires"), factory.GetExposedNames());
    request.addBinding();
    made.engine->RequestNamespace(request.scriptNamespace);
    const char *id = attributes.GetValue("id");
    CSkinParser &parser = handler.GetParser();
    made.command = made.engine->CreateScriptCommand(script, id && *id ? id : nullptr,
                                                    request.placeInDocument ? parser.GetCurrentFileName() : nullptr,
                                                    request.placeInDocument ? parser.GetCurrentLineNumber() - 1 : 0);
    // Only the AngelScript engine has a message log to swap. For another engine the cast gives
    // null, and the wrapper runs the script without changing logs.
    auto *scripts = dynamic_cast<AppEngineAngelScript::CASAppScriptEngine *>(made.engine);
    made.command = new CPaintScriptCommand(made.command, scripts ? &scripts->GetEngine() : nullptr, handler.GetLog());
    handler.GetSkinModel().AddOwnedObject(CoreUtilities::MakeDestroyAdapter(made.command));
    return made;
}

void AddInvalidateAction(CSkinUIElementsHandler &handler, const Containers::IConstNamedAttributes &attributes,
                         Core::ICommand *redraw) {
    // Holds the command so that the early return deletes it; release() below hands it to the
    // action.
    std::unique_ptr<Core::ICommand> command(redraw);
    CSkinModelFactory &factory = handler.GetModelFactory();
    const std::string name = ExposedName(factory, attributes, "Invalidate");
    if (name.empty())
        return;
    auto *action = new DataModel::Objects::CAction(command.release(), true);
    action->GetInfoRecord().SetName("Invalidate");
    handler.GetSkinModel().AddAction(name.c_str(), action, factory.GetUsedNames(), 1);
}

} // namespace Wexel::AppEngine
