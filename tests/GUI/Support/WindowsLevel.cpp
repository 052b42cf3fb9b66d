// After every GUI test: no child window left in the shared top-level window, no test widget alive,
// and the process's USER and GDI object counts where they were before the test.
#include "GUI/Support/TestWindows.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace WindowsLevel {

class CWindowsLevel : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override {
        m_user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
        m_gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    }
    void OnTestEnd(const ::testing::TestInfo &test) override {
        GUITest::PumpMessages();
        EXPECT_EQ(nullptr, GetWindow(GUITest::SharedTopLevel(), GW_CHILD)) << test.name() << " left a window";
        EXPECT_EQ(0, GUITest::CTestWidget::Live()) << test.name() << " left a widget";
        EXPECT_EQ(m_user, GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS)) << test.name();
        EXPECT_EQ(m_gdi, GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) << test.name();
    }

    DWORD m_user = 0, m_gdi = 0;
};

const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new CWindowsLevel);
    return true;
}();

} // namespace WindowsLevel
