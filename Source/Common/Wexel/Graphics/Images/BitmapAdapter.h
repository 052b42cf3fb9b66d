#pragma once

#include "Wexel/Graphics/Bitmaps/Bitmap.h"

namespace Wexel::Graphics {

// A bitmap over a GDI bitmap that belongs to somebody else (the section a device context draws
// into): neither it nor its record ever deletes the GDI bitmap, so it must go before its owner does.
class CBitmapAdapter : public CBitmap {
public:
    explicit CBitmapAdapter(HBITMAP__ *bitmap);

    // Takes the handle out (the record then holds none) and returns it.
    virtual HBITMAP__ *Detach();
};

} // namespace Wexel::Graphics
