#pragma once

namespace Wexel::Graphics {

class IDrawSurface;

// The calling thread's current drawing surface, which script canvases make current while they draw
// (null until first set on that thread; never owned). Set returns the surface it replaces, so that
// nested draws give the outer surface back. One slot per thread: two plug-in instances may draw
// their editors on two GUI threads at once.
IDrawSurface *SetCurrentDrawSurface(IDrawSurface *surface);
IDrawSurface *GetCurrentDrawSurface();

} // namespace Wexel::Graphics
