/*
 * Runs drop-down lists in a real window and checks their items, their selection and the
 * notifications that follow a user's choice. Items and selection live in the system's combo box,
 * so a list is filled after its window is made and loses its content with it. Selections made by
 * code are told apart from those made by keys, as only the latter may notify. One test records the
 * parent's WM_COMMAND messages beside the handler's log, so the expected order is taken from the
 * control itself.
 */
#include "Wexel/GUI/Controls/DropDownList.h"
#include "Wexel/GUI/Events/Event.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"

#include "GUI/Support/WindowPictures.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace DropDownListTest {

using GUITest::CLambdaCommand;
using GUITest::CTestWindow;
using GUITest::PumpMessages;
using Wexel::Core::C2DPoint;
using Wexel::Core::C2DSize;
using namespace Wexel::GUI;
using namespace Wexel::GUI::Widgets;

// A drop-down list whose handler writes down the notifications, with the selection it is given.
class CLoggingDropDownList : public CDropDownListWidgetBase, public IDropDownListEventsHandler {
public:
    IDropDownListEventsHandler &GetEventsHandler() override { return *this; }
    void OnSelEndOk() override { log.push_back("end ok"); }
    void OnSelectionChanged(int index) override { log.push_back("changed " + std::to_string(index)); }
    void OnSelEndCancel() override { log.push_back("end cancel"); }

    std::vector<std::string> log;
};

class DropDownList : public ::testing::Test {
protected:
    // Works for both list classes used here. The position and size are set before creation, the
    // items after it, since the window holds them.
    template <class List> void CreateFilled(List &list) {
        list.SetPosition(C2DPoint(10, 10));
        list.SetSize(C2DSize(120, 23));
        ASSERT_TRUE(list.CreateInParent(m_parent));
        for (const char *item : {"Soft", "Hard", "Fold"})
            list.AddString(item);
    }

    CTestWindow m_window{240, 160};
    IWidget &m_parent = *GetWidgetOfWindow(m_window.Handle());
};

TEST_F(DropDownList, ItemsKeepTheirOrderAndAResetEmptiesTheList) {
    CDropDownList list;
    EXPECT_EQ(0, list.GetCurSel()) << "no window answers 0";
    CreateFilled(list);
    EXPECT_EQ(3, list.GetCount());
    // Filling the list selects nothing, and a combo box reports no selection as -1.
    EXPECT_EQ(-1, list.GetCurSel());
    // The list is now Soft, Clip, Hard, Fold, so index 2 below is "Hard"; a sorted list would have
    // put Clip first.
    EXPECT_EQ(1, list.InsertString(1, "Clip"));
    char item[16] = {};
    SendMessageA(list.GetHandle(), CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(item));
    EXPECT_STREQ("Hard", item) << "not sorted";
    // The result is the number of items left, here Clip, Hard and Fold, and index 2 is then
    // "Fold".
    EXPECT_EQ(3, list.DeleteString(0));
    EXPECT_EQ(2, list.SetCurSel(2));
    EXPECT_EQ(2, list.GetCurSel());
    list.ResetContent();
    EXPECT_EQ(0, list.GetCount());
    EXPECT_EQ(-1, list.GetCurSel());

    CreateFilled(list);
    list.Destroy();
    ASSERT_TRUE(list.CreateInParent(m_parent));
    EXPECT_EQ(0, list.GetCount()) << "a new window starts empty";
}

// The user's choices reach the handler in the order the control reports them to its parent;
// code that sets the selection notifies nobody.
TEST_F(DropDownList, UserChoicesNotifyInTheControlsOrderAndCodeDoesNot) {
    CLoggingDropDownList list;
    CreateFilled(list);
    std::vector<std::string> reported;
    // Listens to the parent's messages and keeps the WM_COMMAND reports whose lParam is this
    // list's handle. It writes the same words as CLoggingDropDownList, so the two vectors can be
    // compared directly.
    struct CReportRecorder : Wexel::Core::TIArgCommand<const IEvent &> {
        std::vector<std::string> *reported;
        HWND list;
        void Execute(const IEvent &event) override {
            const INativeEvent &native = event.GetNativeEvent();
            if (native.GetMessageId() != WM_COMMAND || reinterpret_cast<HWND>(native.GetLParam()) != list)
                return;
            switch (HIWORD(native.GetWParam())) {
            case CBN_SELCHANGE:
                // Asks the control for its selection while the report is being handled, to match
                // the index the handler is given.
                reported->push_back("changed " + std::to_string(SendMessageA(list, CB_GETCURSEL, 0, 0)));
                break;
            case CBN_SELENDOK:
                reported->push_back("end ok");
                break;
            case CBN_SELENDCANCEL:
                reported->push_back("end cancel");
                break;
            default:
                break;
            }
        }
    } recorder;
    recorder.reported = &reported;
    recorder.list = list.GetHandle();
    m_parent.GetNativeEvent().AddListener(recorder);
    // Gives the cases their starting point, as each builds on the one before: down moves from 0 to
    // 1, up moves back to 0, and closing without a choice stays at 0. The recorder already
    // listens, but the handler must hear nothing.
    list.SetCurSel(0);
    EXPECT_TRUE(list.log.empty());

    struct CCase {
        const char *name;
        std::function<void(HWND)> act;
        const char *expected;
        int selection;
    } const cases[] = {
        {"down on the closed list", [](HWND window) { SendMessageA(window, WM_KEYDOWN, VK_DOWN, 1); }, "changed 1", 1},
        {"up on the closed list", [](HWND window) { SendMessageA(window, WM_KEYDOWN, VK_UP, 1); }, "changed 0", 0},
        {"opened and closed without a choice",
         [](HWND window) {
             SendMessageA(window, CB_SHOWDROPDOWN, TRUE, 0);
             SendMessageA(window, CB_SHOWDROPDOWN, FALSE, 0);
         },
         "end cancel", 0},
    };
    for (const CCase &test : cases) {
        SCOPED_TRACE(test.name);
        list.SetFocus(true);
        test.act(list.GetHandle());
        PumpMessages();
        // The whole sequence must match what the parent saw; the next check only makes sure that
        // the expected entry is in it, so two empty logs cannot pass.
        EXPECT_EQ(reported, list.log);
        EXPECT_NE(list.log.end(), std::find(list.log.begin(), list.log.end(), test.expected));
        EXPECT_EQ(test.selection, list.GetCurSel());
        list.log.clear();
        reported.clear();
    }
    // The recorder is a local, while the parent belongs to the fixture and outlives it.
    m_parent.GetNativeEvent().RemoveListener(recorder);
}

TEST_F(DropDownList, TheSelectionChangedEventFollowsTheUser) {
    CDropDownList list;
    CreateFilled(list);
    std::vector<int> seen;
    // The event carries no index, so the listener asks the list. From 2, two steps up give 1 and
    // then 0; an entry of 2 would mean that SetCurSel had notified.
    CLambdaCommand listener([&] { seen.push_back(list.GetCurSel()); });
    list.GetSelectionChangedEvent().AddListener(listener);
    list.SetCurSel(2);
    list.SetFocus(true);
    SendMessageA(list.GetHandle(), WM_KEYDOWN, VK_UP, 1);
    SendMessageA(list.GetHandle(), WM_KEYDOWN, VK_UP, 1);
    EXPECT_EQ((std::vector<int>{1, 0}), seen);
    list.GetSelectionChangedEvent().RemoveListener(listener);
}

} // namespace DropDownListTest
