#pragma once

struct HBITMAP__;

namespace Wexel::Graphics {

// A top-down 32-bit section with the bitmap's picture, made by GDI, which knows the row order of
// whatever it is given (a bitmap file's section keeps the file's, usually bottom-up, while cairo and
// the pixel loops read every section from the top). The alpha of a 32-bit bitmap is kept, any other
// becomes opaque. The bitmap is deleted; null (the bitmap deleted too) when no section can be made.
HBITMAP__ *NormalizeToTopDown32(HBITMAP__ *bitmap);

} // namespace Wexel::Graphics
