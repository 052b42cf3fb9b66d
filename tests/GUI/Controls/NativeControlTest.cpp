/*
 * Checks, without any window, how colours become Windows COLORREF values and how notification
 * codes are taken out of reflected messages.
 */
#include "Wexel/GUI/Controls/NativeControl.h"
#include "Wexel/GUI/Events/Win32Events.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

namespace NativeControlTest {

using Wexel::Graphics::CRGBColor;
using Wexel::GUI::CWin32NativeEvent;
using namespace Wexel::GUI::Widgets;

TEST(NativeControl, ColoursBecomeColorRefsRedInTheLowByte) {
    // Three different parts show a swapped order: (1, 2, 3) gives 3 * 65536 + 2 * 256 + 1 =
    // 0x030201.
    struct CCase {
        CRGBColor color;
        unsigned long colorRef;
    } const cases[] = {
        {CRGBColor(0, 0, 0), 0x000000},   {CRGBColor(255, 0, 0), 0x0000FF}, {CRGBColor(0, 255, 0), 0x00FF00},
        {CRGBColor(0, 0, 255), 0xFF0000}, {CRGBColor(1, 2, 3), 0x030201},
    };
    for (const CCase &test : cases)
        EXPECT_EQ(test.colorRef, ToColorRef(test.color))
            << int(test.color.r) << "," << int(test.color.g) << "," << int(test.color.b);
}

TEST(NativeControl, NotificationCodesAreReadFromCommandAndNotifyMessages) {
    // The code is in the high word; the id 1001 in the low word must not get into it.
    const CWin32NativeEvent command(nullptr, ReflectedCommand, MAKEWPARAM(1001, CBN_SELENDOK), 0);
    EXPECT_EQ(static_cast<unsigned int>(CBN_SELENDOK), GetCommandCode(command));
    // For a notify message the code is in the header that lParam points to.
    NMHDR header = {nullptr, 0, static_cast<UINT>(TCN_SELCHANGE)};
    const CWin32NativeEvent notify(nullptr, ReflectedNotify, 0, reinterpret_cast<LPARAM>(&header));
    EXPECT_EQ(static_cast<unsigned int>(TCN_SELCHANGE), GetNotifyCode(notify));
    // A null header pointer gives code 0.
    const CWin32NativeEvent empty(nullptr, ReflectedNotify, 0, 0);
    EXPECT_EQ(0u, GetNotifyCode(empty));
}

} // namespace NativeControlTest
