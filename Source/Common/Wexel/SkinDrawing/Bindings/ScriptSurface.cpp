/*
 * Guards a drawing surface that several script objects share. m_surface doubles as the life flag:
 * End sets it to null, after which Live raises an exception and returns null. Patterns and open
 * saves are tracked so that End can clean up both.
 */
#include "Wexel/SkinDrawing/Bindings/ScriptSurface.h"

#include "Wexel/Graphics/Surface/DrawSurface.h"
#include "Wexel/SkinDrawing/Bindings/GraphicsScriptObjects.h"
#include "Wexel/SkinEngine/Script/ScriptLibrary.h"

#include <vector>

namespace Wexel::AngelScriptEngine {

CScriptSurface::CScriptSurface(Graphics::IDrawSurface &borrowed) : m_surface(&borrowed) {}

CScriptSurface::CScriptSurface(Graphics::IDrawSurface *owned, CScriptBitmap &bitmap)
    : m_surface(owned), m_owned(owned), m_bitmap(&bitmap) {
    m_bitmap->AddRef();
}

CScriptSurface::~CScriptSurface() {
    End();
}

Graphics::IDrawSurface *CScriptSurface::Live() const {
    if (!m_surface)
        RaiseScriptException("the drawing context is no longer valid: it ended with the paint that made it");
    return m_surface;
}

// The order matters: patterns and saves go while the surface still exists, and the bitmap is
// released after the surface drawn over it. With two saves open, RestoreState runs twice.
void CScriptSurface::End() {
    // A pattern's deletion takes it off the list.
    const std::vector<CScriptPattern *> patterns(m_patterns.begin(), m_patterns.end());
    // Walks a copy, since DeletePattern erases from m_patterns.
    for (CScriptPattern *pattern : patterns)
        pattern->DeletePattern();
    m_patterns.clear();
    for (; m_surface && m_saves > 0; --m_saves)
        m_surface->RestoreState();
    m_surface = nullptr;
    m_owned.reset();
    if (m_bitmap) {
        m_bitmap->Release();
        m_bitmap = nullptr;
    }
}

void CScriptSurface::Save() {
    if (Graphics::IDrawSurface *surface = Live()) {
        surface->SaveState();
        ++m_saves;
    }
}

void CScriptSurface::Restore() {
    Graphics::IDrawSurface *surface = Live();
    if (!surface)
        return;
    if (m_saves == 0) {
        RaiseScriptException("RestoreState without a matching SaveState");
        return;
    }
    surface->RestoreState();
    --m_saves;
}

void RaiseScriptException(const char *text) {
    if (asIScriptContext *context = asGetActiveContext())
        context->SetException(text);
}

} // namespace Wexel::AngelScriptEngine
