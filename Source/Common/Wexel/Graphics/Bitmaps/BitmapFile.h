#pragma once

struct HBITMAP__;

namespace Wexel::Graphics {

// Loads a bitmap file, owned by the caller: ".png" in any letter case through the PNG loader,
// anything else through the system's bitmap loader (a 32-bit file premultiplied). Whatever the file
// held, the result is a top-down 32-bit section, so that cairo and the pixel loops read it the right
// way up. hasAlpha (may be null, untouched for an empty path) tells whether it has transparency.
// Null for an empty path, a missing, damaged or oversized file.
HBITMAP__ *LoadBitmapFile(const char *path, bool *hasAlpha);

} // namespace Wexel::Graphics
