/*
 * Exercises the functions that build cairo contexts and surfaces over GDI device contexts and
 * bitmaps. Where the pixels have a layout cairo shares, as in a 32-bit section, drawing goes
 * straight into their memory; 24-bit and 1-bit sections and device-dependent bitmaps are reached
 * through GDI or refused, depending on the function called. A typical test wraps a bitmap, selects
 * it into a memory device context, draws through cairo, destroys the cairo object and then reads
 * the bits. Lifetimes nest: the cairo object goes first, then the device context, then the bitmap.
 */
#include "Wexel/Graphics/Cairo/CairoContexts.h"

#include "Wexel/Graphics/Cairo/AdaptedCairoSurface.h"

#include "Graphics/Support/GuiResources.h"
#include "Graphics/Support/SectionBitmap.h"

#include <windows.h>

#include <cairo-win32.h>
#include <cairo.h>

#include <gtest/gtest.h>

#include <memory>

namespace CairoContextsTest {

using namespace Wexel::Graphics;
using GraphicsTest::CreateSection;
using GraphicsTest::CSectionBitmap;

// A memory device context holding a bitmap while it lives.
class CMemoryDC {
public:
    // Members are initialised in the order of their declaration, so dc must stay declared before
    // m_previous: SelectObject needs the finished device context.
    explicit CMemoryDC(HBITMAP bitmap) : dc(CreateCompatibleDC(nullptr)), m_previous(SelectObject(dc, bitmap)) {}
    // A copy would restore and delete the same device context twice.
    CMemoryDC(const CMemoryDC &) = delete;
    CMemoryDC &operator=(const CMemoryDC &) = delete;
    ~CMemoryDC() {
        // The previous bitmap goes back in first, because GDI does not delete a bitmap that is
        // still selected into a device context, and the bitmap's holder outlives this object in
        // the tests below.
        SelectObject(dc, m_previous);
        DeleteDC(dc);
    }
    HDC dc;

private:
    HGDIOBJ m_previous;
};

TEST(CairoContexts, ADCHoldingA32BitSectionDrawsStraightIntoItsBitsWithItsOriginAndClip) {
    // Declared first and so destroyed last, after the section and the device context have given up
    // their GDI objects.
    GraphicsTest::CGuiResourcesLevel level;
    CSectionBitmap section(40, 40);
    CMemoryDC memory(section.GetHandle());
    // The origin shifts logical coordinates only. The clip region below is in device units, so it
    // stays at columns 5 to 24 and rows 5 to 29 whatever the origin is.
    SetViewportOrgEx(memory.dc, 10, 20, nullptr);
    HRGN clip = CreateRectRgn(5, 5, 25, 30);
    SelectClipRgn(memory.dc, clip);
    // SelectClipRgn works with a copy of the region, so the handle can be deleted at once.
    DeleteObject(clip);

    cairo_t *context = CreateCairoForDC(memory.dc);
    ASSERT_NE(nullptr, context);
    cairo_surface_t *target = cairo_get_target(context);
    EXPECT_EQ(CAIRO_SURFACE_TYPE_IMAGE, cairo_surface_get_type(target));
    EXPECT_EQ(section.GetBits(), cairo_image_surface_get_data(target)) << "no copy";
    EXPECT_EQ(memory.dc, GetTargetDC(context));
    // The user point (0, 0) must come out at (10, 20), which shows that the viewport origin has
    // become a translation in cairo's matrix.
    double x = 0, y = 0;
    cairo_user_to_device(context, &x, &y);
    EXPECT_EQ(10, x);
    EXPECT_EQ(20, y);
    // Starting from -1 tells a real answer of 0 from a call that wrote nothing. The device
    // context's own origin reads 0 while the cairo context lives, so the offset is held in one
    // place only.
    POINT origin = {-1, -1};
    GetViewportOrgEx(memory.dc, &origin);
    EXPECT_EQ(0, origin.x);
    EXPECT_EQ(0, origin.y);

    // Paint fills the whole clip and ignores the translation, so the painted area shows the clip
    // alone.
    cairo_set_source_rgb(context, 1, 0, 0);
    cairo_paint(context);
    cairo_destroy(context);
    GraphicsTest::SavePicture(section, "DCClipOnSection");
    // Right and bottom edges of a region are exclusive: (24, 29) is the last pixel inside the
    // region (5, 5, 25, 30), while column 25 and row 30 are already outside. Columns and rows of 4
    // probe the other two edges.
    const struct {
        int x, y;
        bool painted;
    } pixels[] = {{5, 5, true}, {24, 29, true}, {4, 5, false}, {25, 10, false}, {10, 30, false}, {10, 4, false}};
    for (const auto &p : pixels)
        EXPECT_EQ(p.painted ? 0xFFFF0000u : 0u, section.Pixel(p.x, p.y)) << p.x << ", " << p.y;
}

TEST(CairoContexts, OtherBitmapsAreDrawnThroughGDIAndADCWithoutClipIsUnclipped) {
    GraphicsTest::CGuiResourcesLevel level;
    // Only the depth varies, so it alone decides between an image surface over the bits and a
    // win32 surface.
    const struct {
        HBITMAP bitmap;
        cairo_surface_type_t type;
    } cases[] = {
        {CreateSection(16, 8, 24), CAIRO_SURFACE_TYPE_WIN32},
        {CreateSection(16, 8, 32), CAIRO_SURFACE_TYPE_IMAGE},
        {CreateSection(16, 8, 1), CAIRO_SURFACE_TYPE_WIN32},
    };
    for (const auto &c : cases) {
        // The device context is declared after the bitmap object, so it lets go of the handle
        // before that object ends.
        CSectionBitmap bitmap(c.bitmap);
        CMemoryDC memory(c.bitmap);
        cairo_t *context = CreateCairoForDC(memory.dc);
        ASSERT_NE(nullptr, context);
        EXPECT_EQ(c.type, cairo_surface_get_type(cairo_get_target(context))) << bitmap.GetBitsPerPixel() << " bits";
        double x1, y1, x2, y2;
        // With no clip region selected, the extents must be the full 16 by 8 bitmap. Comparing
        // differences leaves the position of the corner out of the check.
        cairo_clip_extents(context, &x1, &y1, &x2, &y2);
        EXPECT_EQ(16, x2 - x1);
        EXPECT_EQ(8, y2 - y1);
        cairo_destroy(context);
    }
    EXPECT_EQ(nullptr, CreateCairoForDC(nullptr));
}

// A 1-bit section's bits hold the leftmost pixel in the high bit of its byte, while cairo's A1
// format holds it in the low bit: straight through A1 the pixels came out mirrored within each byte
// (0x01 and 0x06 here). 1-bit sections go through GDI.
TEST(CairoContexts, DrawingIntoA1BitSectionKeepsItsBitOrder) {
    GraphicsTest::CGuiResourcesLevel level;
    void *bits = nullptr;
    CSectionBitmap section(CreateSection(16, 1, 1, &bits));
    CMemoryDC memory(section.GetHandle());
    cairo_t *context = CreateCairoForDC(memory.dc);
    ASSERT_NE(nullptr, context);
    // Pixel 0 is bit 7 of the first byte, which gives 0x80.
    cairo_rectangle(context, 0, 0, 1, 1);
    // Pixels 9 and 10 are the second and third of the second byte, bits 6 and 5: 0x40 + 0x20 =
    // 0x60. A pattern that is not symmetric within its byte is what makes a mirrored order
    // visible.
    cairo_rectangle(context, 9, 0, 2, 1);
    cairo_set_source_rgb(context, 1, 1, 1);
    cairo_fill(context);
    cairo_destroy(context);
    // GDI may batch drawing calls, so they have to be flushed before the section's memory is read
    // directly.
    GdiFlush();
    const unsigned char *row = static_cast<const unsigned char *>(bits);
    EXPECT_EQ(0x80, row[0]) << "pixel 0 is the high bit";
    EXPECT_EQ(0x60, row[1]) << "pixels 9 and 10";
}

TEST(CairoContexts, SurfacesForHandles) {
    GraphicsTest::CGuiResourcesLevel level;
    CSectionBitmap section24(CreateSection(8, 8, 24));
    // Unlike CreateCairoForDC, which serves a 24-bit section through GDI, this function gives null
    // for it, so callers have to check the result.
    EXPECT_EQ(nullptr, CreateCairoSurfaceForHandle(section24.GetHandle())) << "no cairo format, no fallback";
    EXPECT_EQ(nullptr, CreateCairoSurfaceForHandle(nullptr));

    CSectionBitmap section32(8, 8);
    cairo_surface_t *image = CreateCairoSurfaceForHandle(section32.GetHandle());
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(section32.GetBits(), cairo_image_surface_get_data(image));
    cairo_surface_destroy(image);

    HDC screen = GetDC(nullptr);
    // The bitmap is made compatible with the screen, since one made for a fresh memory device
    // context would be monochrome. It does not depend on the screen's device context afterwards,
    // so that can be released straight away.
    CSectionBitmap ddb(CreateCompatibleBitmap(screen, 8, 8));
    ReleaseDC(nullptr, screen);
    {
        // A second level around the surface alone: the bitmap was made before it and lives on
        // after it.
        GraphicsTest::CGuiResourcesLevel surfaceLevel;
        cairo_surface_t *surface = CreateCairoSurfaceForHandle(ddb.GetHandle());
        ASSERT_NE(nullptr, surface);
        EXPECT_EQ(CAIRO_SURFACE_TYPE_WIN32, cairo_surface_get_type(surface));
        // The handle is kept beyond the surface's life on purpose; GetObjectType answers 0 for a
        // handle that no longer names an object.
        HDC memory = GetSurfaceDeviceContext(surface);
        ASSERT_NE(nullptr, memory);
        EXPECT_EQ(ddb.GetHandle(), GetCurrentObject(memory, OBJ_BITMAP));
        cairo_surface_destroy(surface);
        EXPECT_EQ(0u, GetObjectType(memory)) << "the memory device context went with the surface";
        EXPECT_EQ(static_cast<DWORD>(OBJ_BITMAP), GetObjectType(ddb.GetHandle())) << "the bitmap is the caller's";
    }
}

TEST(CairoContexts, BitmapSurfacesForReadingAndDrawing) {
    GraphicsTest::CGuiResourcesLevel level;
    CSectionBitmap section(8, 8);
    cairo_surface_t *reading = CreateCairoSurfaceForBitmap(section);
    ASSERT_NE(nullptr, reading);
    EXPECT_EQ(CAIRO_SURFACE_TYPE_IMAGE, cairo_surface_get_type(reading));
    // The reading surface lies directly over the section's bits and offers no device context, so
    // code that needs GDI output has to ask for the drawing surface instead.
    EXPECT_EQ(nullptr, GetSurfaceDeviceContext(reading));
    cairo_surface_destroy(reading);

    cairo_surface_t *drawing = CreateCairoSurfaceForBitmapDrawing(section);
    ASSERT_NE(nullptr, drawing);
    HDC dc = GetSurfaceDeviceContext(drawing);
    ASSERT_NE(nullptr, dc) << "the drawing surface answers for a device context";
    EXPECT_EQ(section.GetHandle(), GetCurrentObject(dc, OBJ_BITMAP));
    cairo_surface_destroy(drawing);
    EXPECT_EQ(0u, GetObjectType(dc)) << "the memory device context went with the surface";

    HDC screen = GetDC(nullptr);
    CSectionBitmap ddb(CreateCompatibleBitmap(screen, 8, 8));
    ReleaseDC(nullptr, screen);
    // A device-dependent bitmap has no bits to address directly, so even the reading function goes
    // through a memory device context here.
    cairo_surface_t *throughGDI = CreateCairoSurfaceForBitmap(ddb);
    ASSERT_NE(nullptr, throughGDI);
    HDC memory = GetSurfaceDeviceContext(throughGDI);
    EXPECT_EQ(ddb.GetHandle(), GetCurrentObject(memory, OBJ_BITMAP));
    cairo_surface_destroy(throughGDI);
    EXPECT_EQ(0u, GetObjectType(memory));

    CSectionBitmap none(static_cast<HBITMAP>(nullptr));
    EXPECT_EQ(nullptr, CreateCairoSurfaceForBitmap(none));
    EXPECT_EQ(nullptr, CreateCairoSurfaceForBitmapDrawing(none));
}

TEST(CairoContexts, TheAdaptedSurfaceDetachesOnce) {
    GraphicsTest::CGuiResourcesLevel level;
    CSectionBitmap section(8, 8);
    CMemoryDC memory(section.GetHandle());
    EXPECT_EQ(nullptr, CreateAdaptedSurface(nullptr));
    // Declared after the device context it draws into, so the adapter is destroyed while that
    // device context still exists.
    std::unique_ptr<IAdaptedDrawSurface> surface(CreateAdaptedSurface(memory.dc));
    ASSERT_NE(nullptr, surface);
    EXPECT_EQ(memory.dc, surface->GetInterface(kDeviceContextId));
    surface->GetSource().SetRGB(0, 0, 1);
    surface->Paint();
    // Detach hands the device context back once and then has nothing left to give. The blue pixel
    // is read only after this, when the drawing must have reached the section.
    EXPECT_EQ(memory.dc, surface->Detach());
    EXPECT_EQ(nullptr, surface->Detach());
    EXPECT_EQ(0xFF0000FFu, section.Pixel(7, 7));
}

TEST(CairoContexts, ASurfaceAnswersWithOneBitmapOverItsTarget) {
    GraphicsTest::CGuiResourcesLevel level;
    CSectionBitmap section(8, 8);
    {
        CMemoryDC memory(section.GetHandle());
        std::unique_ptr<IAdaptedDrawSurface> surface(CreateAdaptedSurface(memory.dc));
        ASSERT_NE(nullptr, surface);
        IBitmap *bitmap = static_cast<IBitmap *>(surface->GetInterface(kTargetBitmapId));
        ASSERT_NE(nullptr, bitmap);
        // Asking twice gives the same object, so the surface keeps it. The caller gets a borrowed
        // pointer that must not be deleted or used after the surface is gone.
        EXPECT_EQ(bitmap, surface->GetInterface(kTargetBitmapId));
        EXPECT_EQ(section.GetHandle(), bitmap->GetHandle()) << "the section the device context holds";
        EXPECT_EQ(section.GetBits(), bitmap->GetBits());
        surface.reset();
        EXPECT_EQ(static_cast<DWORD>(OBJ_BITMAP), GetObjectType(section.GetHandle())) << "and never deletes it";
    }

    // With no GDI bitmap behind it, the surface still answers with a bitmap whose bits are the
    // cairo image's own memory.
    GraphicsTest::CImageCanvas canvas(5, 3);
    IBitmap *image = static_cast<IBitmap *>(canvas.surface->GetInterface(kTargetBitmapId));
    ASSERT_NE(nullptr, image);
    Wexel::Core::C2DSize size;
    EXPECT_EQ(Wexel::Core::C2DSize(5, 3), image->GetSize(size));
    EXPECT_EQ(nullptr, image->GetHandle()) << "an image surface has no GDI bitmap";
    EXPECT_EQ(32, image->GetBitsPerPixel());
    EXPECT_EQ(cairo_image_surface_get_data(cairo_get_target(canvas.Context())), image->GetBits());

    // A recording surface stores drawing operations and not pixels, so there is nothing a bitmap
    // could stand over.
    cairo_surface_t *recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    EXPECT_EQ(nullptr, CreateBitmapForSurface(recording));
    cairo_surface_destroy(recording);
    EXPECT_EQ(nullptr, CreateBitmapForSurface(nullptr));
}

TEST(CairoContexts, PNGFilesKeepAlphaAndABitmapWithoutPixelsIsNotWritten) {
    GraphicsTest::CGuiResourcesLevel level;
    CSectionBitmap section(2, 1);
    static_cast<uint32_t *>(section.GetBits())[0] = 0x80400000u; // red 0.5 at half alpha, premultiplied
    static_cast<uint32_t *>(section.GetBits())[1] = 0xFF00FF00u;
    // The result is ignored because the call also fails when the folder already exists.
    CreateDirectoryA("Graphics", nullptr);
    // PNG stores colour that is not premultiplied, so red 0x40 at alpha 0x80 is written as about
    // 0x80 and multiplied back to 0x40 on loading. A lost alpha or a skipped conversion would
    // change the first pixel; the opaque second one is unaffected by the conversion.
    ASSERT_TRUE(SaveBitmapAsPNG(section, "Graphics/SavedWithAlpha.png"));
    cairo_surface_t *loaded = cairo_image_surface_create_from_png("Graphics/SavedWithAlpha.png");
    ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_status(loaded));
    EXPECT_EQ(0x80400000u, GraphicsTest::ImagePixel(loaded, 0, 0));
    EXPECT_EQ(0xFF00FF00u, GraphicsTest::ImagePixel(loaded, 1, 0));
    cairo_surface_destroy(loaded);

    CSectionBitmap none(static_cast<HBITMAP>(nullptr));
    EXPECT_FALSE(SaveBitmapAsPNG(none, "Graphics/Nothing.png"));
    EXPECT_FALSE(SaveBitmapAsPNG(section, "Z:\\no such folder\\x.png"));
}

TEST(CairoContexts, AnEmptyRegionAppliesNoClip) {
    GraphicsTest::CGuiResourcesLevel level;
    cairo_surface_t *target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10);
    cairo_t *context = cairo_create(target);
    HRGN empty = CreateRectRgn(0, 0, 0, 0);
    // Cairo clips can only shrink, so had the empty region clipped everything away, the checks on
    // the second region would fail as well.
    ClipCairoToRegion(empty, context);
    double x1, y1, x2, y2;
    cairo_clip_extents(context, &x1, &y1, &x2, &y2);
    EXPECT_EQ(10, x2 - x1);
    // Two separate squares whose bounding box is (0, 0) to (6, 6). The point (3.5, 3.5) lies in
    // that box but in neither square, so clipping to the box alone would be noticed.
    HRGN two = CreateRectRgn(0, 0, 2, 2);
    HRGN second = CreateRectRgn(5, 5, 6, 6);
    CombineRgn(two, two, second, RGN_OR);
    ClipCairoToRegion(two, context);
    EXPECT_TRUE(cairo_in_clip(context, 5.5, 5.5));
    EXPECT_FALSE(cairo_in_clip(context, 3.5, 3.5));
    DeleteObject(empty);
    DeleteObject(two);
    DeleteObject(second);
    cairo_destroy(context);
    cairo_surface_destroy(target);
}

TEST(CairoContexts, WithoutCairosGLBackEndTheGLEntryPointsFail) {
    EXPECT_FALSE(InitializeGLDrawing());
    EXPECT_EQ(nullptr, CreateWGLDevice(nullptr));
    // A real device context is passed here, so the null result cannot be put down to a missing
    // one.
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(nullptr, CreateCairoForGLDC(nullptr, dc, 10, 10));
    DeleteDC(dc);
}

} // namespace CairoContextsTest
