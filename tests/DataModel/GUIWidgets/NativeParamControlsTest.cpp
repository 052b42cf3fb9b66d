/*
 * Checks native Windows controls tied to a parameter or an action: a check box, a drop-down list
 * and a push button. Each test places its control in a test window, drives it through Win32
 * messages or direct handler calls, and reads the result from the native window, the parameter or
 * the gesture log. A change of the parameter or action has to show in the control, and a user's
 * choice has to arrive as one capture, value and release. Taking the log empties it, so each check
 * sees only what came after the one before.
 */
#include "Wexel/DataModel/GUIWidgets/GUISysParamControls.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"

#include "DataModel/GUIWidgets/Support/WidgetDriving.h"
#include "GUI/Support/DialogDriver.h"
#include "Support/GestureLog.h"
#include "Support/LambdaCommand.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace NativeParamControlsTest {

using namespace Wexel::DataModel::GUIWidgets;
using namespace WidgetDriving;
using Wexel::DataModel::Objects::CAction;
using Wexel::DataModel::Objects::ParamType::Boolean;
using Wexel::DataModel::Objects::ParamType::Integer;
using Wexel::DataModel::Objects::ParamType::Real;
using WexelTest::CGestureLog;
using WexelTest::CLambdaCommand;
using Log = std::vector<std::string>;

// Creates a native widget in a white pane at a place of its own.
template <class Widget> Widget &Place(GUITest::CTestWindow &window, Widget &widget, int x, int y, int width) {
    widget.SetPosition(C2DPoint(x, y));
    C2DSize size;
    widget.GetSize(size);
    // The caller decides the width only; the widget keeps its own height, or gets 24 if it reports
    // none.
    widget.SetSize(C2DSize(width, size.height > 0 ? size.height : 24));
    EXPECT_TRUE(widget.CreateInParent(*Wexel::GUI::GetWidgetOfWindow(window.Handle())));
    GUITest::PumpMessages();
    return widget;
}

// Asks the native combo box itself, so the tests see what a user would see. CB_GETLBTEXT is given
// no buffer size, so an entry may have 127 characters at most.
std::vector<std::string> EntriesOf(HWND list) {
    std::vector<std::string> entries;
    const int count = int(SendMessageA(list, CB_GETCOUNT, 0, 0));
    for (int entry = 0; entry < count; ++entry) {
        char text[128] = {};
        SendMessageA(list, CB_GETLBTEXT, WPARAM(entry), LPARAM(text));
        entries.push_back(text);
    }
    return entries;
}

// Gives the index from zero, or CB_ERR, which is -1, when nothing is selected.
int SelectionOf(HWND list) {
    return int(SendMessageA(list, CB_GETCURSEL, 0, 0));
}

TEST(NativeParamCheckBox, IsCheckedAboveTheMiddleAndAClickIsOneGesture) {
    CTestParam param(Real, 0, 1, 0.5);
    GUITest::CTestWindow window;
    CGUISysParamCheckBox box(param);
    box.SetText("Bypass");
    Place(window, box, 10, 10, 120);
    const HWND handle = box.GetHandle();
    EXPECT_EQ(BST_UNCHECKED, SendMessageA(handle, BM_GETCHECK, 0, 0)) << "0.5 is unchecked";
    param.SetValue(0.51);
    EXPECT_EQ(BST_CHECKED, SendMessageA(handle, BM_GETCHECK, 0, 0)) << "0.51 is checked";
    CGestureLog log(param);
    // A click goes to an end of the range and does not mirror the value: checked at 0.51 the box
    // sets 0, and the next click sets 1.
    SendMessageA(handle, BM_CLICK, 0, 0);
    GUITest::PumpMessages();
    EXPECT_EQ((Log{"capture", "0", "release"}), log.Take());
    EXPECT_EQ(BST_UNCHECKED, SendMessageA(handle, BM_GETCHECK, 0, 0));
    SendMessageA(handle, BM_CLICK, 0, 0);
    GUITest::PumpMessages();
    EXPECT_EQ((Log{"capture", "1", "release"}), log.Take());
    GUITest::CWindowPicture picture(window.Handle(), "NativeParamCheckBox");
}

TEST(NativeParamCheckBox, AParameterThatKeepsItsValueShowsItAgain) {
    CTestParam param(Boolean, 0, 1, 0);
    GUITest::CTestWindow window;
    CGUISysParamCheckBox box(param);
    Place(window, box, 10, 10, 120);
    // With its control disabled the parameter keeps 0 through the click, so the box has to end up
    // unchecked again.
    box.GetParamControl().Enable(false);
    SendMessageA(box.GetHandle(), BM_CLICK, 0, 0);
    GUITest::PumpMessages();
    EXPECT_EQ(0.0, param.GetValue());
    EXPECT_EQ(BST_UNCHECKED, SendMessageA(box.GetHandle(), BM_GETCHECK, 0, 0)) << "whatever the native box did";
}

TEST(NativeParamDropDownList, ListsTheTextsOfThePositionsAndSetsTheChosenOne) {
    CTestParam param(Integer, 0, 4, 1);
    GUITest::CTestWindow window;
    // With true the list fills itself with one text for each position; with false, as in the tests
    // below, the caller adds the entries.
    CGUISysParamDropDownList list(param, true);
    list.GetTextViewer().GetConverter().SetContent("{value}");
    Place(window, list, 10, 10, 120);
    const HWND handle = list.GetHandle();
    EXPECT_EQ((std::vector<std::string>{"0", "1", "2", "3", "4"}), EntriesOf(handle));
    EXPECT_EQ(1, SelectionOf(handle));
    CGestureLog log(param);
    SetFocus(handle);
    SendMessageA(handle, CB_SHOWDROPDOWN, TRUE, 0);
    // From entry 1 the two keys pass over 2 and stop at 3. Return accepts that choice and, as the
    // log shows, adds no gesture of its own.
    SendMessageA(handle, WM_KEYDOWN, VK_DOWN, 1);
    SendMessageA(handle, WM_KEYDOWN, VK_DOWN, 1);
    SendMessageA(handle, WM_KEYDOWN, VK_RETURN, 1);
    GUITest::PumpMessages();
    EXPECT_EQ(3, SelectionOf(handle));
    // The open list reports each entry the keys pass over: each is a whole gesture.
    EXPECT_EQ((Log{"capture", "2", "release", "capture", "3", "release"}), log.Take())
        << "the fourth entry is position 3/4";
    SendMessageA(handle, WM_KEYDOWN, VK_UP, 1);
    GUITest::PumpMessages();
    EXPECT_EQ((Log{"capture", "2", "release"}), log.Take()) << "a choice in the closed list too";
    param.SetValue(4);
    EXPECT_EQ(4, SelectionOf(handle));
    // Drops whatever the change to 4 has logged, so that the empty log expected at the end speaks
    // for the refills alone.
    log.Take();
    // Three positions over 0 to 4 stand for 0, 2 and 4, so the value 4 moves from entry 4 to entry
    // 2 while the parameter stays as it is.
    list.GetParamControl().SetPositionsCount(3);
    EXPECT_EQ((std::vector<std::string>{"0", "2", "4"}), EntriesOf(handle));
    EXPECT_EQ(2, SelectionOf(handle)) << "the refill keeps the current position";
    list.GetTextViewer().GetConverter().SetContent("{value} steps");
    EXPECT_EQ("2 steps", EntriesOf(handle)[1]);
    EXPECT_EQ(Log{}, log.Take()) << "refills set nothing";
    SetFocus(nullptr);
    GUITest::CWindowPicture picture(window.Handle(), "NativeParamDropDownList");
}

TEST(NativeParamDropDownList, ACallerFilledListShowsTheNearestEntry) {
    CTestParam param(Real, 0, 1, 0.5);
    GUITest::CTestWindow window;
    CGUISysParamDropDownList list(param, false);
    Place(window, list, 10, 10, 120);
    for (int curve = 0; curve < 13; ++curve)
        list.AddString(("Curve " + std::to_string(curve)).c_str());
    list.InvalidateAll();
    // 13 entries make 12 steps, and the entry is the position times 12, rounded: 0.04 gives 0.48
    // and entry 0, while 0.05 gives 0.6 and entry 1.
    const struct {
        double position;
        int entry;
    } cases[] = {{0.5, 6}, {0.04, 0}, {0.05, 1}, {1.0, 12}};
    for (const auto &test : cases) {
        param.SetValue(test.position);
        EXPECT_EQ(test.entry, SelectionOf(list.GetHandle())) << test.position;
    }
    EXPECT_EQ(13u, EntriesOf(list.GetHandle()).size()) << "a caller's list is never refilled";
}

TEST(NativeParamDropDownList, AOneEntryListSetsPositionZero) {
    CTestParam param(Real, 2, 8, 5);
    GUITest::CTestWindow window;
    CGUISysParamDropDownList list(param, false);
    Place(window, list, 10, 10, 120);
    list.AddString("Automatic");
    CGestureLog log(param);
    // An entry's position is its index divided by the count less one, which is 0 / 0 for a single
    // entry. It has to count as 0, which is the lower end of the range, 2.
    list.GetEventsHandler().OnSelEndOk();
    list.GetEventsHandler().OnSelectionChanged(0);
    EXPECT_EQ((Log{"capture", "2", "release"}), log.Take()) << "not the NaN of 0 / 0";
}

TEST(NativeActionButton, ShowsItsActionsNameRunsItAndFollowsIt) {
    int runs = 0;
    CLambdaCommand run([&] { ++runs; });
    // The second action has no command and serves only to be connected later. Both are declared
    // before the button, so they outlive it.
    CAction action(&run), other;
    action.GetInfoRecord().SetName("Save preset");
    other.GetInfoRecord().SetName("Load preset");
    GUITest::CTestWindow window;
    CGUISysActionButton button(action);
    Place(window, button, 10, 10, 120);
    const HWND handle = button.GetHandle();
    EXPECT_EQ("Save preset", GUITest::CDialogDriver::TextOf(handle));
    SendMessageA(handle, BM_CLICK, 0, 0);
    GUITest::PumpMessages();
    EXPECT_EQ(1, runs);
    action.Enable(false);
    EXPECT_FALSE(IsWindowEnabled(handle));
    // Calls the handler directly, past the disabled window, so the result rests on the action's
    // own state and not on Windows holding back the click.
    button.OnClicked();
    EXPECT_EQ(1, runs) << "a disabled action does not run";
    action.GetInfoRecord().SetName("Save as");
    EXPECT_EQ("Save as", GUITest::CDialogDriver::TextOf(handle));
    // The other action was never disabled, so the button's window is enabled again although the
    // first action still is not.
    button.GetActionControl().Connect(other);
    EXPECT_EQ("Load preset", GUITest::CDialogDriver::TextOf(handle));
    EXPECT_TRUE(IsWindowEnabled(handle));
    button.SetDefault(true);
    // The mask keeps only the bits that hold the kind of button, as the style also carries
    // unrelated window flags.
    EXPECT_EQ(LONG(BS_DEFPUSHBUTTON), GetWindowLongA(handle, GWL_STYLE) & BS_TYPEMASK) << "the default-button role";
    GUITest::CWindowPicture picture(window.Handle(), "NativeActionButton");
}

} // namespace NativeParamControlsTest
