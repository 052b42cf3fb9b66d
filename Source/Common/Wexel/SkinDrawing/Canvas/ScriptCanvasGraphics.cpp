#include "Wexel/SkinDrawing/Canvas/ScriptCanvasGraphics.h"

#include "Wexel/Core/Events/Command.h"
#include "Wexel/SkinDrawing/Bindings/ScriptDrawingPass.h"

namespace Wexel::AppEngine {

CScriptCanvasGraphics::CScriptCanvasGraphics(Core::ICommand *renderScript, bool mouseSensitive)
    : m_renderScript(renderScript), m_mouseSensitive(mouseSensitive) {}

void CScriptCanvasGraphics::Draw(Graphics::IDrawSurface &surface) {
    if (!m_renderScript)
        return;
    // A script that fails is reported by the script engine and ends: the paint goes on.
    AngelScriptEngine::CScriptDrawingPass pass(surface);
    m_renderScript->Execute();
}

} // namespace Wexel::AppEngine
