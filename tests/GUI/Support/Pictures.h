// What a GUI test shows, left as "GUI/<name>.png" in the tests' folder: a failing paint test leaves
// a picture to look at.
#pragma once

#include "Graphics/Support/SectionBitmap.h"

#include <windows.h>

#include <memory>
#include <string>

namespace GUITest {

inline void SaveGUIPicture(const Wexel::Graphics::IBitmap &bitmap, const std::string &name) {
    CreateDirectoryA("GUI", nullptr);
    cairo_surface_t *surface = Wexel::Graphics::CreateCairoSurfaceForBitmap(bitmap);
    ASSERT_NE(nullptr, surface);
    cairo_surface_flush(surface);
    EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_write_to_png(surface, ("GUI/" + name + ".png").c_str()));
    cairo_surface_destroy(surface);
}

// Draws into a 32-bit section through a memory device context, then hands the picture back, opaque:
// GDI leaves the alpha byte of what it draws undefined.
template <class Draw>
std::unique_ptr<GraphicsTest::CSectionBitmap> DrawPicture(int width, int height, uint32_t background, Draw draw) {
    auto picture = std::make_unique<GraphicsTest::CSectionBitmap>(width, height);
    picture->Fill(background);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, picture->GetHandle());
    draw(dc);
    GdiFlush();
    SelectObject(dc, previous);
    DeleteDC(dc);
    Wexel::Core::C2DSize size;
    picture->GetSize(size);
    auto *pixels = static_cast<uint32_t *>(picture->GetBits());
    for (int i = 0; i < size.width * size.height; ++i)
        pixels[i] |= 0xFF000000u;
    return picture;
}

} // namespace GUITest
