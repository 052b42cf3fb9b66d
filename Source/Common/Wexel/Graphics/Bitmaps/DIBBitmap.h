#pragma once

#include "Wexel/Graphics/Bitmaps/SharedBitmap.h"
#include "Wexel/Graphics/Geometry/2DGeometry.h"

namespace Wexel::Graphics {

// A top-down section made by the framework (1 bit: black and white; 8 bits: a grey ramp). An empty
// size gives no section, which still reports the depth it was made for.
class CDIBBitmap : public CSharedBitmap {
public:
    CDIBBitmap(const Core::C2DSize &size, int bitsPerPixel);

    int GetBitsPerPixel() const override;
    // A new section of that size and depth (the pixels are not kept), or none for an empty size; the
    // current size keeps the section and its pixels.
    void SetSize(const Core::C2DSize &size);

private:
    mutable int m_bitsPerPixel;
};

} // namespace Wexel::Graphics
