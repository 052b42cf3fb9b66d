/*
 * Checks that an offscreen bitmap suits the screen or a reference surface, takes drawing, and
 * leaves no GDI object behind. Handles are remembered as plain values and looked up after their
 * owner is gone, which tells whether the object was really deleted. Surfaces are released before
 * the bitmap is selected elsewhere.
 */
#include "Wexel/Graphics/Offscreen/Offscreen.h"

#include "Wexel/Graphics/Cairo/AdaptedCairoSurface.h"
#include "Wexel/Graphics/Surface/DrawSurface.h"

#include "Graphics/Support/GuiResources.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

namespace OffscreenTest {

using namespace Wexel::Graphics;
using Wexel::Core::C2DSize;

TEST(Offscreen, AnEmptySizeHasNoBitmapAndNoSurface) {
    GraphicsTest::CGuiResourcesLevel level;
    for (const C2DSize &size : {C2DSize(0, 10), C2DSize(10, 0), C2DSize(0, 0)}) {
        CDDBOffscreen offscreen(size, nullptr);
        EXPECT_EQ(nullptr, offscreen.GetHandle());
        // Starts at an impossible size, so that zeros can only come from GetSize.
        C2DSize measured(-1, -1);
        EXPECT_EQ(C2DSize(0, 0), offscreen.GetSize(measured));
        EXPECT_EQ(nullptr, offscreen.CreateDrawSurface(nullptr));
    }
}

TEST(Offscreen, DrawsIntoAScreenCompatibleBitmapAndReleasesTheScreenDC) {
    GraphicsTest::CGuiResourcesLevel level;
    // Many offscreens: a device context kept per offscreen would show in the counts.
    HBITMAP bitmap = nullptr;
    for (int i = 0; i < 20; ++i) {
        CDDBOffscreen offscreen(C2DSize(30, 20), nullptr);
        ASSERT_NE(nullptr, offscreen.GetHandle());
        C2DSize size;
        EXPECT_EQ(C2DSize(30, 20), offscreen.GetSize(size));
        BITMAP description = {};
        GetObjectA(offscreen.GetHandle(), sizeof(description), &description);
        // GetObject reports a pixel pointer for a DIB section only; null means that the driver
        // keeps the pixels.
        EXPECT_EQ(nullptr, description.bmBits) << "a device-dependent bitmap";
        {
            std::unique_ptr<IDrawSurface> surface(offscreen.CreateDrawSurface(nullptr));
            ASSERT_NE(nullptr, surface);
            surface->GetSource().SetRGB(1, 0, 0);
            surface->Paint();
            surface->Flush();
        }
        // GDI lets a bitmap be selected into one device context at a time, so the surface above
        // has to be gone by now.
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ previous = SelectObject(dc, offscreen.GetHandle());
        EXPECT_EQ(RGB(255, 0, 0), GetPixel(dc, 29, 19)) << "the surface drew into the bitmap";
        // A bitmap still selected into a device context cannot be deleted, so the old one goes
        // back before the offscreen is destroyed.
        SelectObject(dc, previous);
        DeleteDC(dc);
        bitmap = offscreen.GetHandle();
    }
    EXPECT_EQ(0u, GetObjectType(bitmap)) << "the offscreen's bitmap went with it";
}

// The screen's device context comes from a small cache of common device contexts: one kept busy
// by an offscreen would never be handed out again.
TEST(Offscreen, GivesTheScreensDeviceContextBack) {
    // Fetched and released at once, just to learn which handle the cache gives out; the same one
    // must come again after the offscreen.
    HDC screen = GetDC(nullptr);
    ReleaseDC(nullptr, screen);
    { CDDBOffscreen offscreen(C2DSize(4, 4), nullptr); }
    HDC again = GetDC(nullptr);
    ReleaseDC(nullptr, again);
    EXPECT_EQ(screen, again);
}

TEST(Offscreen, TakesTheColourFormatOfTheReferenceObjectsDeviceContext) {
    GraphicsTest::CGuiResourcesLevel level;
    // A fresh memory device context holds a monochrome bitmap: what is compatible with it is too.
    HDC dc = CreateCompatibleDC(nullptr);
    {
        std::unique_ptr<IAdaptedDrawSurface> reference(CreateAdaptedSurface(dc));
        ASSERT_NE(nullptr, reference);
        ASSERT_EQ(dc, reference->GetInterface(kDeviceContextId));
        CDDBOffscreen offscreen(C2DSize(8, 8), reference.get());
        BITMAP description = {};
        GetObjectA(offscreen.GetHandle(), sizeof(description), &description);
        EXPECT_EQ(1, description.bmBitsPixel);
        // The device context belongs to the test, so the surface lets go of it before it is
        // deleted below.
        reference->Detach();
    }
    DeleteDC(dc);
}

} // namespace OffscreenTest
