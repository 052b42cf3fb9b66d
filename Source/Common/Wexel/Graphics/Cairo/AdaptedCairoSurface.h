#pragma once

#include "Wexel/Graphics/Cairo/CairoDrawSurface.h"

struct HDC__;

namespace Wexel::Graphics {

// The drawing surface of one paint of a native widget, over the device context it paints into.
class IAdaptedDrawSurface : public virtual IDrawSurface {
public:
    // Flushes and releases the surface's context and hands back the device context; null when
    // already detached. Nothing may be drawn on the surface afterwards.
    virtual HDC__ *Detach() = 0;
};

class CAdaptedCairoSurface : public CairoDrawSurface, public IAdaptedDrawSurface {
public:
    CAdaptedCairoSurface(cairo_t *context, HDC__ *dc) : CairoDrawSurface(context), m_dc(dc) {}
    // Detaches when that was not done.
    ~CAdaptedCairoSurface() override;

    HDC__ *Detach() override;

private:
    HDC__ *m_dc;
};

// The surface of one paint (owned by the caller): made over the device context, drawn with,
// detached, deleted. Null for a null device context or when cairo fails.
IAdaptedDrawSurface *CreateAdaptedSurface(HDC__ *dc);

} // namespace Wexel::Graphics
