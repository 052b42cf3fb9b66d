#include "GUI/Support/TestWindows.h"
#include "Wexel/Core/System/Windowing/ActivationContext.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace ActivationContextTest {

using namespace GUITest;
using namespace Wexel::GUI;

// The test program carries the toolkit's manifest, as every module with toolkit windows does.
TEST(ActivationContext, ControlsMadeInTheModulesContextAreTheVersion6Controls) {
    EXPECT_NE(nullptr, FindResourceA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(2), MAKEINTRESOURCEA(24)));
    HWND isolated = IsolationAwareCreateWindowExA(0, "Button", "Apply", WS_CHILD | BS_PUSHBUTTON, 0, 0, 80, 24,
                                                  SharedTopLevel(), nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, isolated);
    // Only the version 6 button measures its ideal size.
    SIZE ideal = {};
    EXPECT_TRUE(SendMessageA(isolated, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)));
    EXPECT_GT(ideal.cx, 0);
    DestroyWindow(isolated);
}

} // namespace ActivationContextTest
