/*
 * Checks that CControlFont gives a control its own copy of a font, and how it reads back a font
 * that somebody else set. The tests compare GDI handles from three sides: the caller's font, the
 * copy, and what the control answers to WM_GETFONT. The fixture makes a new edit control for each
 * of its tests; the last test passes a null window instead.
 */
#include "Wexel/Core/System/Windowing/ActivationContext.h"
#include "Wexel/Graphics/Fonts/Font.h"
#include "Wexel/Graphics/Fonts/FontDescription.h"
#include "Wexel/GUI/Controls/ControlFont.h"

#include "GUI/Support/TestWindows.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

namespace ControlFontTest {

using GUITest::SharedTopLevel;
using Wexel::Graphics::CFont;
using Wexel::Graphics::CFontDescription;
using Wexel::Graphics::IFont;
using Wexel::GUI::IsolationAwareCreateWindowExA;
using Wexel::GUI::Widgets::CControlFont;

CFontDescription DescribeFont(const char *face, int height) {
    CFontDescription description;
    description.SetFaceName(face);
    description.SetHeight(height, 1);
    return description;
}

class ControlFont : public ::testing::Test {
protected:
    void SetUp() override {
        m_edit = IsolationAwareCreateWindowExA(0, "Edit", nullptr, WS_CHILD, 0, 0, 80, 24, SharedTopLevel(), nullptr,
                                               nullptr, nullptr);
        ASSERT_NE(nullptr, m_edit);
    }
    void TearDown() override { DestroyWindow(m_edit); }

    // The handle is only borrowed: WM_GETFONT does not pass ownership to the caller.
    HFONT UsedFont() const { return reinterpret_cast<HFONT>(SendMessageA(m_edit, WM_GETFONT, 0, 0)); }

    HWND m_edit = nullptr;
};

TEST_F(ControlFont, SettingAgainDeletesTheFormerCopyAndTheControlUsesTheNewOne) {
    CControlFont font;
    CFont first(DescribeFont("Arial", 12));
    CFont second(DescribeFont("Arial", 20));
    font.Set(m_edit, first);
    // Noted now, because the next Set replaces this copy and its handle can no longer be asked
    // for.
    HFONT firstCopy = font.GetHandle();
    ASSERT_NE(nullptr, firstCopy);
    EXPECT_NE(first.GetHandle(), firstCopy);
    EXPECT_EQ(firstCopy, UsedFont());

    font.Set(m_edit, second);
    // GetObjectType returns 0 for a handle that is no longer a GDI object, which shows the copy
    // was deleted.
    EXPECT_EQ(0u, GetObjectType(firstCopy));
    EXPECT_EQ(font.GetHandle(), UsedFont());
    EXPECT_EQ(20, font.Get(m_edit)->GetDescription().GetHeight());
    EXPECT_EQ(font.GetOwned(), font.Get(m_edit));
}

// Somebody else sets the control's font: reading gives a font of that description, and the other
// party's GDI font is still alive once the owned font is gone.
TEST_F(ControlFont, ReadingAFontSetFromOutsideDescribesItAndLeavesItAlive) {
    CFont outside(DescribeFont("Courier New", 17));
    HFONT outsideHandle = outside.GetHandle();
    {
        CControlFont font;
        // The CFont is a temporary that ends with this statement, so the control depends on the
        // copy.
        font.Set(m_edit, CFont(DescribeFont("Arial", 12)));
        SendMessageA(m_edit, WM_SETFONT, reinterpret_cast<WPARAM>(outsideHandle), 0);
        IFont *read = font.Get(m_edit);
        ASSERT_NE(nullptr, read);
        EXPECT_STREQ("Courier New", read->GetDescription().GetFaceName());
        EXPECT_EQ(17, read->GetDescription().GetHeight());
        EXPECT_EQ(read, font.Get(m_edit)) << "the same font while the control keeps it";
    }
    EXPECT_EQ(static_cast<DWORD>(OBJ_FONT), GetObjectType(outsideHandle));
    // The control still uses the outside font, so ending the CControlFont did not reset it either.
    EXPECT_EQ(outsideHandle, UsedFont());
}

TEST(ControlFontWithoutWindow, KeepsWhatWasSetAndIsNullOtherwise) {
    CControlFont none;
    EXPECT_EQ(nullptr, none.Get(nullptr));
    CControlFont set;
    // This temporary is gone before the reads below, so the height of 14 comes from what was kept.
    set.Set(nullptr, CFont(DescribeFont("Arial", 14)));
    ASSERT_NE(nullptr, set.Get(nullptr));
    EXPECT_EQ(14, set.Get(nullptr)->GetDescription().GetHeight());
}

} // namespace ControlFontTest
