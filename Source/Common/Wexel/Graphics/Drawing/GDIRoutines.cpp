/*
 * Creates, inspects, copies and loads GDI bitmaps and manages the state and release of device
 * contexts. A loaded file is either premultiplied in place at 32 bits or handed to
 * ConvertTo32BitDIB. Bitmaps travel as raw handles, and a successful conversion deletes the handle
 * it was given, so callers must go on with the returned one.
 */
#include "Wexel/Graphics/Drawing/GDIRoutines.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

namespace Wexel::Graphics {

namespace {

// Zeroes the structure first, so a failed query leaves a null bits pointer and zero sizes.
bool GetBitmap(HBITMAP bitmap, BITMAP &info) {
    std::memset(&info, 0, sizeof info);
    return bitmap && GetObjectA(bitmap, sizeof info, &info) != 0;
}

} // namespace

HBITMAP CreateTopDownDIB(const Core::C2DSize &size, int bitsPerPixel) {
    if (size.width <= 0 || size.height <= 0)
        return nullptr;
    // The palette follows the header in the same allocation; the depths other than 1 and 8 get no
    // entries.
    const size_t colours = bitsPerPixel == 1 ? 2 : bitsPerPixel == 8 ? 256 : 0;
    auto *info = static_cast<BITMAPINFO *>(GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT,
                                                       sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD)));
    if (!info)
        return nullptr;
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = size.width;
    info->bmiHeader.biHeight = -size.height;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = static_cast<WORD>(bitsPerPixel);
    info->bmiHeader.biCompression = BI_RGB;
    for (size_t i = 0; i < colours; ++i) {
        // Two colours give 0 and 255; with 256 the index itself is the grey level.
        const BYTE grey = static_cast<BYTE>(colours == 2 ? i * 255 : i);
        info->bmiColors[i].rgbRed = info->bmiColors[i].rgbGreen = info->bmiColors[i].rgbBlue = grey;
    }
    void *bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The header is needed only during the creation call; the section has its own pixel memory.
    GlobalFree(info);
    return section;
}

Core::C2DSize GetBitmapSize(HBITMAP bitmap) {
    BITMAP info;
    if (!GetBitmap(bitmap, info))
        return Core::C2DSize();
    return Core::C2DSize(info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight);
}

int GetBitmapBitsPerPixel(HBITMAP bitmap) {
    BITMAP info;
    return GetBitmap(bitmap, info) ? info.bmBitsPixel : 0;
}

void *GetBitmapBits(HBITMAP bitmap) {
    BITMAP info;
    return GetBitmap(bitmap, info) ? info.bmBits : nullptr;
}

HBITMAP GetDCSectionBitmap(HDC dc) {
    // The bitmap stays selected and owned as before, so the caller must not delete it on the
    // strength of this call.
    HBITMAP bitmap = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
    return GetBitmapBits(bitmap) ? bitmap : nullptr;
}

void DeleteGDIObject(void *object) {
    if (object)
        DeleteObject(static_cast<HGDIOBJ>(object));
}

void SaveDCState(HDC dc) {
    SaveDC(dc);
}

void RestoreDCState(HDC dc) {
    // -1 restores the most recently saved state, so pairs of save and restore can nest.
    RestoreDC(dc, -1);
}

void BlitBitmap(HDC destination, HBITMAP bitmap, const Core::C2DPoint &source, const Core::C2DPoint &target,
                const Core::C2DSize &size) {
    HDC memory = CreateCompatibleDC(destination);
    if (!memory)
        return;
    // GDI allows a bitmap in only one device context at a time, so it must not be selected
    // elsewhere. Putting the previous object back frees it for later use.
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(destination, target.x, target.y, size.width, size.height, memory, source.x, source.y, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
}

void IntersectDCClip(HDC dc, const Core::C2DRectangle &rectangle) {
    // GDI takes edges, not sizes, with right and bottom excluded: x = 10 and width 5 give 10 and
    // 15.
    IntersectClipRect(dc, rectangle.x, rectangle.y, rectangle.x + rectangle.width, rectangle.y + rectangle.height);
}

void ReleaseDeviceContext(HDC dc) {
    if (!dc)
        return;
    if (HWND window = WindowFromDC(dc))
        ReleaseDC(window, dc);
    else
        DeleteDC(dc);
}

bool IsRegionEmpty(HRGN region) {
    RECT box;
    // 0 is GetRgnBox's failure result, so an invalid region counts as empty.
    if (GetRgnBox(region, &box) == 0)
        return true;
    return box.top == box.bottom || box.left == box.right;
}

HBITMAP LoadBitmapWithLoadImage(const char *path, bool *hasAlpha) {
    if (!path || !*path)
        return nullptr;
    if (hasAlpha)
        *hasAlpha = false;
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_DEFAULTSIZE | LR_LOADFROMFILE));
    if (!bitmap)
        return nullptr;
    BITMAP info;
    if (GetBitmap(bitmap, info) && info.bmBitsPixel == 32) {
        if (auto *pixels = static_cast<uint32_t *>(info.bmBits)) {
            // Rows of 32-bit pixels have no padding, so a single run over width times height
            // reaches every pixel, whichever row comes first.
            const int64_t count = int64_t(info.bmWidth) * (info.bmHeight < 0 ? -info.bmHeight : info.bmHeight);
            for (int64_t i = 0; i < count; ++i) {
                const uint32_t v = pixels[i], a = v >> 24;
                // Integer division drops the fraction: a component of 200 with alpha 128 becomes
                // 25600 / 255 = 100. Alpha 0 turns the whole pixel to 0.
                const uint32_t r = ((v >> 16) & 0xFF) * a / 255, g = ((v >> 8) & 0xFF) * a / 255, b = (v & 0xFF) * a / 255;
                pixels[i] = a << 24 | r << 16 | g << 8 | b;
            }
        }
        if (hasAlpha)
            *hasAlpha = true;
        return bitmap;
    }
    return ConvertTo32BitDIB(bitmap);
}

HBITMAP ConvertTo32BitDIB(HBITMAP bitmap) {
    BITMAP info;
    if (!GetBitmap(bitmap, info) || info.bmBitsPixel != 24)
        return bitmap;
    const Core::C2DSize size = GetBitmapSize(bitmap);
    if (size.width <= 0 || size.height <= 0)
        return bitmap;
    HBITMAP converted = CreateTopDownDIB(size, 32);
    if (!converted)
        return bitmap;
    HDC source = CreateCompatibleDC(nullptr);
    HDC target = CreateCompatibleDC(nullptr);
    HGDIOBJ oldSource = SelectObject(source, bitmap);
    HGDIOBJ oldTarget = SelectObject(target, converted);
    BitBlt(target, 0, 0, size.width, size.height, source, 0, 0, SRCCOPY);
    SelectObject(source, oldSource);
    SelectObject(target, oldTarget);
    DeleteDC(source);
    DeleteDC(target);
    DeleteObject(bitmap);
    // GDI may batch its drawing, so the copy has to be completed before the pixels are touched
    // directly.
    GdiFlush();
    auto *pixels = static_cast<uint32_t *>(GetBitmapBits(converted));
    // A 24-bit source carries no alpha, so the top byte is set to make each pixel opaque; the
    // colour bits are kept.
    for (int64_t i = 0, count = int64_t(size.width) * size.height; i < count; ++i)
        pixels[i] |= 0xFF000000u;
    return converted;
}

} // namespace Wexel::Graphics
