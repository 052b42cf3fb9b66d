#pragma once

#include <memory>
#include <set>

namespace Wexel::Graphics {
class IDrawSurface;
}

namespace Wexel::AngelScriptEngine {

class CScriptBitmap;
class CScriptPattern;

// The drawing surface that a script's context, its parts and its patterns share. A surface
// borrowed from a paint ends with the paint; one built over a bitmap is owned, keeps the bitmap's
// script object alive and ends with the last script object that holds it. Once ended every script
// object over it is dead: a call raises a script exception instead of reaching a surface that is
// gone. GUI thread only.
class CScriptSurface {
public:
    // A paint's surface, borrowed until End.
    explicit CScriptSurface(Graphics::IDrawSurface &borrowed);
    // A surface owned from now on, over the bitmap's pixels.
    CScriptSurface(Graphics::IDrawSurface *owned, CScriptBitmap &bitmap);
    CScriptSurface(const CScriptSurface &) = delete;
    CScriptSurface &operator=(const CScriptSurface &) = delete;
    ~CScriptSurface();

    // The surface, or null (with the script exception raised) once ended.
    Graphics::IDrawSurface *Live() const;
    Graphics::IDrawSurface *Get() const { return m_surface; }
    // Deletes the patterns made on the surface, undoes the saves the scripts left open, and lets
    // the surface go. Safe to repeat.
    void End();

    void AddPattern(CScriptPattern &pattern) { m_patterns.insert(&pattern); }
    void RemovePattern(CScriptPattern &pattern) { m_patterns.erase(&pattern); }
    // SaveState and RestoreState in pairs: a restore without a save of the same surface's scripts
    // would undo a state of the painter's own.
    void Save();
    void Restore();

private:
    Graphics::IDrawSurface *m_surface;
    std::unique_ptr<Graphics::IDrawSurface> m_owned;
    CScriptBitmap *m_bitmap = nullptr;
    std::set<CScriptPattern *> m_patterns;
    int m_saves = 0;
};

using ScriptSurfacePtr = std::shared_ptr<CScriptSurface>;

// Raises the script exception of the running script; nothing outside a script.
void RaiseScriptException(const char *text);

} // namespace Wexel::AngelScriptEngine
