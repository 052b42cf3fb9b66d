#pragma once

namespace Wexel::Graphics {

class IDrawSurface;

// The process-wide current drawing surface, which script canvases make current while they draw
// (null until first set; never owned). Set returns the surface it replaces, so that nested draws
// give the outer surface back. GUI thread only: no lock.
IDrawSurface *SetCurrentDrawSurface(IDrawSurface *surface);
IDrawSurface *GetCurrentDrawSurface();

} // namespace Wexel::Graphics
