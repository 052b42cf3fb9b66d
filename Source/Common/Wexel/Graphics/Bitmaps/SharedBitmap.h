#pragma once

#include "Wexel/Graphics/Bitmaps/Bitmap.h"

namespace Wexel::Graphics {

// A bitmap that hands out further holders of its GDI bitmap without copying a pixel.
class ISharedBitmap : public virtual IBitmap {
public:
    // A new holder of the same GDI bitmap, owned by the caller.
    virtual ISharedBitmap *Share() const = 0;
    virtual ISharedBitmap *Share() = 0;
    // The live bitmaps and images that hold the GDI bitmap.
    virtual int GetShareCount() const = 0;
};

class CSharedBitmap : public CBitmap, public virtual ISharedBitmap {
public:
    explicit CSharedBitmap(HBITMAP__ *bitmap) : CBitmap(bitmap) {}
    explicit CSharedBitmap(CSharedGDIHandle &record) : CBitmap(record) {}

    ISharedBitmap *Share() const override;
    ISharedBitmap *Share() override;
    int GetShareCount() const override;
};

} // namespace Wexel::Graphics
