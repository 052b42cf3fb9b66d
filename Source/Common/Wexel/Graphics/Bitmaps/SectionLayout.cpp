/*
 * Lets GDI copy the rows into a new section, so the source's own row order and depth need no
 * handling here, then settles the alpha.
 */
#include "Wexel/Graphics/Bitmaps/SectionLayout.h"

#include "Wexel/Graphics/Drawing/GDIRoutines.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

namespace Wexel::Graphics {

HBITMAP NormalizeToTopDown32(HBITMAP bitmap) {
    if (!bitmap)
        return nullptr;
    const Core::C2DSize size = GetBitmapSize(bitmap);
    // Read now because the source is gone by the time the alpha is settled.
    const bool keepAlpha = GetBitmapBitsPerPixel(bitmap) == 32;
    HBITMAP normal = CreateTopDownDIB(size, 32);
    void *bits = GetBitmapBits(normal);
    bool copied = false;
    if (bits) {
        BITMAPINFO info;
        std::memset(&info, 0, sizeof info);
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = size.width;
        info.bmiHeader.biHeight = -size.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        HDC dc = CreateCompatibleDC(nullptr);
        // GetDIBits returns the number of rows copied, so a partial copy counts as failure too.
        copied = dc && GetDIBits(dc, bitmap, 0, UINT(size.height), bits, &info, DIB_RGB_COLORS) == size.height;
        if (dc)
            DeleteDC(dc);
    }
    DeleteObject(bitmap);
    if (!copied) {
        DeleteGDIObject(normal);
        return nullptr;
    }
    // Shallower sources have no alpha: 0x00123456 becomes 0xFF123456, which cairo would otherwise
    // blend as transparent.
    if (!keepAlpha) {
        auto *pixels = static_cast<uint32_t *>(bits);
        for (int64_t i = 0, count = int64_t(size.width) * size.height; i < count; ++i)
            pixels[i] |= 0xFF000000u;
    }
    return normal;
}

} // namespace Wexel::Graphics
