#include "Wexel/SkinDrawing/Canvas/ScriptCanvasGraphics.h"

#include "Wexel/Core/Events/Command.h"
#include "Wexel/SkinDrawing/Bindings/ScriptDrawingPass.h"

namespace Wexel::AppEngine {

CScriptCanvasGraphics::CScriptCanvasGraphics(Core::ICommand *renderScript, bool mouseSensitive)
    : m_renderScript(renderScript), m_mouseSensitive(mouseSensitive) {}

void CScriptCanvasGraphics::Draw(Graphics::IDrawSurface &surface) {
    if (!m_renderScript)
        return;
    // The script starts from an empty path, and what it sets (transform, source, clip, path) stays
    // its own. A script that fails is reported by the script engine and ends: the paint goes on.
    surface.SaveState();
    surface.GetPath().Clear();
    {
        AngelScriptEngine::CScriptDrawingPass pass(surface);
        m_renderScript->Execute();
    }
    surface.GetPath().Clear();
    surface.RestoreState();
}

} // namespace Wexel::AppEngine
