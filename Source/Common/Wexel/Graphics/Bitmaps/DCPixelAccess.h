#pragma once

#include "Wexel/Graphics/Pixels/PixelAccess.h"

struct HDC__;

namespace Wexel::Graphics {

// Pixel access through a device context it does not own (GDI's GetPixel and SetPixel): what a
// section without a direct layout (1 or 4 bits) is read and written through.
class CPixelAccess : public virtual IRGBPixelAccess {
public:
    explicit CPixelAccess(HDC__ *dc) : m_dc(dc) {}
    CRGBColor &GetPixel(const Core::C2DPoint &point, CRGBColor &color) const override;
    void SetPixel(const Core::C2DPoint &point, const CRGBColor &color) override;

protected:
    HDC__ *m_dc;
};

} // namespace Wexel::Graphics
