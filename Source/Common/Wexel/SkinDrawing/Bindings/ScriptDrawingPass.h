#pragma once

#include "Wexel/SkinDrawing/Bindings/ScriptSurface.h"

namespace Wexel::Graphics {
class IDrawSurface;
}

namespace Wexel::AngelScriptEngine {

// A paint during which scripts draw on a surface: it makes the surface the current drawing surface
// (the one "GetCurrentContext" answers) and gives the previous one back at its end, when every
// context, part and pattern the scripts got from it dies. Passes nest. GUI thread only.
class CScriptDrawingPass {
public:
    explicit CScriptDrawingPass(Graphics::IDrawSurface &surface);
    CScriptDrawingPass(const CScriptDrawingPass &) = delete;
    CScriptDrawingPass &operator=(const CScriptDrawingPass &) = delete;
    ~CScriptDrawingPass();

    // The script surface of the innermost pass while its surface is the current drawing surface;
    // null outside a pass.
    static ScriptSurfacePtr Current();

private:
    Graphics::IDrawSurface *m_previous;
    ScriptSurfacePtr m_surface;
    ScriptSurfacePtr m_outer;
};

} // namespace Wexel::AngelScriptEngine
