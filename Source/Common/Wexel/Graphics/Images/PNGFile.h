#pragma once

struct HBITMAP__;

namespace Wexel::Graphics {

// Loads a PNG file into a top-down 32-bit section of premultiplied colours, owned by the caller.
// hasAlpha (may be null) tells whether some pixel is not fully opaque. A missing, damaged, truncated
// or oversized file gives null with hasAlpha false, and leaves nothing open or allocated.
HBITMAP__ *LoadPNGFile(const char *path, bool *hasAlpha);

} // namespace Wexel::Graphics
