#include "Wexel/DataModel/GUIWidgets/GUIPushableWidgets.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"

#include "DataModel/GUIWidgets/Support/WidgetDriving.h"
#include "GUI/Support/PopupMenus.h"
#include "Support/GestureLog.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ParamMenuButtonTest {

using namespace Wexel::DataModel::GUIWidgets;
using namespace WidgetDriving;
using Wexel::DataModel::Objects::ParamType::Integer;
using Wexel::DataModel::Objects::ParamType::Real;
using WexelTest::CGestureLog;
using Log = std::vector<std::string>;

const C2DPoint Place(20, 30);
constexpr int X = 30, Y = 40;

// What the popup menu showed: its labels, and the index of its checked item.
struct CShownMenu {
    std::vector<std::string> labels;
    int checked = -1;
    bool shown = false;
};

// Clicks the menu button, reads the popup's items as the user sees them and chooses the item at
// the position (-1: dismisses the menu) with the keyboard.
CShownMenu ClickAndChoose(CWidgetHost &host, int position) {
    HWND owner = GetAncestor(host.Handle(), GA_ROOT);
    SetForegroundWindow(owner);
    CShownMenu shown;
    shown.shown = GUITest::DrivePopupMenu(
        owner,
        [&](HWND menuWindow) {
            const GUITest::CMenuItems items = GUITest::ReadPopupMenu(menuWindow);
            shown.labels = items.labels;
            shown.checked = items.checked;
            if (position < 0)
                GUITest::DismissPopupMenu(owner);
            else
                GUITest::ChoosePopupItem(owner, menuWindow, position);
        },
        [&] {
            host.Press(X, Y);
            host.Release(X, Y);
        });
    return shown;
}

class InvisibleParamMenuButton : public ::testing::Test {
protected:
    InvisibleParamMenuButton() : m_param(Integer, 0, 3, 0) {
        m_param.GetInfoRecord().SetUnit("R&D");
        m_button = &m_host.Add(new CGUIInvisibleParamDropDownList(m_param), Place);
        m_button->SetSize(C2DSize(40, 20));
        m_param.SetValue(1);
        GUITest::PumpMessages();
    }

    CTestParam m_param;
    CWidgetHost m_host;
    CGUIInvisibleParamDropDownList *m_button = nullptr;
};

TEST_F(InvisibleParamMenuButton, ListsTheValueTextsWithTheCurrentCheckedAndSetsTheChosenPosition) {
    CGestureLog log(m_param);
    const CShownMenu shown = ClickAndChoose(m_host, 2);
    ASSERT_TRUE(shown.shown) << "the popup never showed";
    // The menu's own labels double the ampersand, so that it shows as it is, not as an underline.
    EXPECT_EQ((std::vector<std::string>{"0 R&&D", "1 R&&D", "2 R&&D", "3 R&&D"}), shown.labels);
    EXPECT_EQ(1, shown.checked);
    EXPECT_EQ((Log{"capture", "2", "release"}), log.Take()) << "the third item is position 2/3";
    EXPECT_FALSE(m_button->GetMenuAction().IsRunning());
}

TEST_F(InvisibleParamMenuButton, DismissingTheMenuIsAGestureWithoutAValue) {
    CGestureLog log(m_param);
    const CShownMenu shown = ClickAndChoose(m_host, -1);
    ASSERT_TRUE(shown.shown);
    EXPECT_EQ((Log{"capture", "release"}), log.Take());
}

TEST(ParamMenuButtonItems, OnePositionIsPositionZero) {
    // One position used to divide by zero: the item's value and the position chosen were NaN.
    EXPECT_EQ(0.0, ItemPosition(0, 1));
    EXPECT_EQ(1.0 / 3, ItemPosition(1, 4));
    CTestParam param(Real, 2, 8, 5);
    param.GetInfoRecord().SetUnit("V");
    CWidgetHost host;
    auto &button = host.Add(new CGUIInvisibleParamDropDownList(param), Place);
    button.SetSize(C2DSize(40, 20));
    button.GetParamControl().SetPositionsCount(1);
    CGestureLog log(param);
    const CShownMenu shown = ClickAndChoose(host, 0);
    ASSERT_TRUE(shown.shown);
    ASSERT_EQ(1u, shown.labels.size());
    EXPECT_EQ("2.00 V", shown.labels[0]);
    EXPECT_EQ((Log{"capture", "2", "release"}), log.Take());
}

TEST_F(InvisibleParamMenuButton, KeysStepThroughTheMenusOrderAndCharacterKeysReleaseOnTheirKeyUp) {
    m_button->SetFocus(true);
    SetFocus(m_host.Handle());
    CGestureLog log(m_param);
    m_host.KeyDown(VK_DOWN);
    m_host.KeyDown(VK_DOWN, 1);
    m_host.KeyUp(VK_DOWN);
    EXPECT_EQ((Log{"capture", "2", "3", "release"}), log.Take()) << "a held arrow is one gesture";
    // Reversed, the menu lists the maximum first: Down goes on to the next item, a lower value.
    m_button->GetParamControl().SetReverse(true);
    m_host.KeyDown(VK_DOWN);
    m_host.KeyUp(VK_DOWN);
    EXPECT_EQ((Log{"capture", "2", "release"}), log.Take()) << "the arrows ignore the reverse flag";
    m_host.Character('+', VK_OEM_PLUS);
    EXPECT_EQ((Log{"capture", "3"}), log.Take()) << "reversed, + moves one position down, to a higher value";
    m_host.KeyUp(VK_OEM_MINUS);
    EXPECT_TRUE(m_param.IsCaptured()) << "only the key that captured releases";
    m_host.KeyUp(VK_OEM_PLUS);
    EXPECT_EQ(Log{"release"}, log.Take()) << "the key-up of a character key (code 15) released nothing";
    m_host.Send(WM_RBUTTONDOWN, MK_RBUTTON, X, Y);
    m_host.Send(WM_RBUTTONUP, 0, X, Y);
    EXPECT_EQ((Log{"capture", "0", "release"}), log.Take()) << "a right click resets";
    SetFocus(nullptr);
}

} // namespace ParamMenuButtonTest
