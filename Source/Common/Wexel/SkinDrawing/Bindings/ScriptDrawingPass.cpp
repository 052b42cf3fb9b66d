/*
 * Keeps the innermost pass in one static pointer; each pass remembers the one it replaced, so
 * passes must end in reverse order.
 */
#include "Wexel/SkinDrawing/Bindings/ScriptDrawingPass.h"

#include "Wexel/Graphics/Surface/CurrentDrawSurface.h"

namespace Wexel::AngelScriptEngine {

namespace {

ScriptSurfacePtr &InnermostPass() {
    static ScriptSurfacePtr surface;
    return surface;
}

} // namespace

CScriptDrawingPass::CScriptDrawingPass(Graphics::IDrawSurface &surface)
    : m_previous(Graphics::SetCurrentDrawSurface(&surface)), m_surface(std::make_shared<CScriptSurface>(surface)),
      m_outer(InnermostPass()) {
    InnermostPass() = m_surface;
}

// End comes first, so open saves are undone before the outer pass and the previous drawing surface
// return.
CScriptDrawingPass::~CScriptDrawingPass() {
    m_surface->End();
    InnermostPass() = m_outer;
    Graphics::SetCurrentDrawSurface(m_previous);
}

ScriptSurfacePtr CScriptDrawingPass::Current() {
    const ScriptSurfacePtr &surface = InnermostPass();
    if (surface && surface->Get() && surface->Get() == Graphics::GetCurrentDrawSurface())
        return surface;
    return nullptr;
}

} // namespace Wexel::AngelScriptEngine
