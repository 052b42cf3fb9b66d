/*
 * Compares the cursor lookup with the system's own shared cursors and the colour lookup with
 * GetSysColor. The open hand has no system counterpart here, so it is checked by its handle, its
 * hot spot and a few pixels drawn over grey.
 */
#include "GUI/Support/Pictures.h"
#include "Wexel/GUI/Native/SystemCursors.h"
#include "Wexel/GUI/Native/SystemServices.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace SystemCursorsTest {

using namespace Wexel::GUI;

TEST(SystemCursors, KindsAreTheSystemsSharedCursors) {
    // The place in this table is the kind's number, so its order must follow the numbering
    // GetSystemCursorHandle uses.
    const LPCSTR expected[] = {IDC_ARROW,   IDC_HAND,   IDC_CROSS,  IDC_WAIT,     IDC_UPARROW,
                               IDC_SIZEALL, IDC_SIZEWE, IDC_SIZENS, IDC_SIZENWSE, IDC_SIZENESW,
                               IDC_NO,      IDC_APPSTARTING, IDC_IBEAM};
    for (int kind = 0; kind < 13; ++kind) {
        EXPECT_NE(nullptr, GetSystemCursorHandle(kind)) << kind;
        EXPECT_EQ(LoadCursorA(nullptr, expected[kind]), GetSystemCursorHandle(kind)) << kind;
    }
    // Unknown kinds, a null file name and a missing file are all answered with a null handle.
    EXPECT_EQ(nullptr, GetSystemCursorHandle(14));
    EXPECT_EQ(nullptr, GetSystemCursorHandle(-1));
    EXPECT_EQ(nullptr, LoadCursorFile(nullptr));
    EXPECT_EQ(nullptr, LoadCursorFile("no such cursor.cur"));
}

TEST(SystemCursors, TheOpenHandIsMadeOnceWithItsHotSpotInThePalm) {
    HCURSOR hand = GetSystemCursorHandle(CursorOpenHand);
    ASSERT_NE(nullptr, hand);
    EXPECT_EQ(hand, GetSystemCursorHandle(CursorOpenHand));
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(hand, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(15u, info.xHotspot);
    EXPECT_EQ(15u, info.yHotspot);
    // GetIconInfo hands out its own copies of the bitmaps, and the caller has to delete them; the
    // cursor itself stays.
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);

    // Drawn over grey: white in the palm, black on the outline, grey (the screen) in the corner.
    auto picture = GUITest::DrawPicture(
        32, 32, 0xFF808080, [hand](HDC dc) { DrawIconEx(dc, 0, 0, hand, 32, 32, 0, nullptr, DI_NORMAL); });
    GUITest::SaveGUIPicture(*picture, "OpenHandCursor");
    // The mask drops the top byte, leaving just the colour to compare.
    EXPECT_EQ(0xFFFFFFu, picture->Pixel(15, 15) & 0xFFFFFF);
    EXPECT_EQ(0x000000u, picture->Pixel(10, 10) & 0xFFFFFF);
    EXPECT_EQ(0x808080u, picture->Pixel(0, 0) & 0xFFFFFF);
    EXPECT_EQ(0x808080u, picture->Pixel(31, 31) & 0xFFFFFF);
}

TEST(SystemServices, SystemColoursByIndex) {
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT), window = GetSysColor(COLOR_WINDOW);
    // Indices 1 to 3 share the window background, and numbers outside 0 to 3 give black.
    const struct {
        int index;
        COLORREF colour;
    } cases[] = {{0, text}, {1, window}, {2, window}, {3, window}, {4, 0}, {-1, 0}};
    for (const auto &c : cases) {
        const Wexel::Graphics::CRGBColor colour = GetSystemColorOf(c.index);
        // A COLORREF keeps red in its lowest byte, so the channels are taken out one by one.
        EXPECT_EQ(Wexel::Graphics::CRGBColor(GetRValue(c.colour), GetGValue(c.colour), GetBValue(c.colour)), colour)
            << c.index;
    }
}

} // namespace SystemCursorsTest
