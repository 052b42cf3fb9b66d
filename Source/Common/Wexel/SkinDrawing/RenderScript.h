#pragma once

#include "Wexel/Core/Containers/NamedAttributes.h"

namespace Wexel::Core {
class ICommand;
}

namespace Wexel::AppEngine {

class CSkinUIElementsHandler;
class IAppScriptEngine;

// What an element drawn by a "render_script" asks of the skin's script engine.
struct CRenderScriptRequest {
    // Logged as a warning when the skin has no script engine; the element is then skipped.
    const char *noEngineWarning;
    // The script namespace the script draws through, with the function that offers its binding.
    const char *scriptNamespace;
    void (*addBinding)();
    // Script messages point into the document (its file and the element's line).
    bool placeInDocument;
};

// The element's render script, made from "render_script" under its "id" with "requires" exposed
// to the scripts, owned by the skin model, run with the skin's log for what goes wrong at paint time
// (CPaintScriptCommand); null when there is none, with the element's answer in
// answer (true without script engine: skipped with the warning; false, with the error, for an empty
// script).
struct CRenderScript {
    Core::ICommand *command = nullptr;
    IAppScriptEngine *engine = nullptr;
    bool answer = true;
};
CRenderScript CreateRenderScript(CSkinUIElementsHandler &handler, const Containers::IConstNamedAttributes &attributes,
                                 const CRenderScriptRequest &request);

// The action "<id>.Invalidate", which runs the command (taken over) to have the element drawn
// again, when the skin refers to it; otherwise the command is deleted.
void AddInvalidateAction(CSkinUIElementsHandler &handler, const Containers::IConstNamedAttributes &attributes,
                         Core::ICommand *redraw);

} // namespace Wexel::AppEngine
