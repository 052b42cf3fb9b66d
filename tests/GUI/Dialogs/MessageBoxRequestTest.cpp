/*
 * Shows a message box through CMessageBoxRequest for a table of label sets and checks the buttons
 * that appear, the icon and the answer. Show blocks the test's thread until the box ends, so a
 * driver made beforehand waits for the window, reads its children and presses a button or Escape.
 * What it finds comes back in locals captured by reference, which are compared after the driver
 * has finished.
 */
#include "Wexel/GUI/Dialogs/MessageBoxRequest.h"
#include "Wexel/GUI/Dialogs/MessageBox.h"

#include "GUI/Support/DialogDriver.h"
#include "GUI/Support/TestWindows.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace MessageBoxRequestTest {

using namespace Wexel::GUI;
using GUITest::CDialogDriver;

TEST(MessageBoxRequest, TheCallersLabelsBecomeButtonsAndTheAnswerIsTheButtonsIndex) {
    struct CCase {
        const char *name;
        std::vector<const char *> labels;
        int timeout;
        CMessageBoxRequest::EStyle style;
        std::vector<std::string> buttons;
        // The button the driver presses; 0 for Escape, -1 for none.
        int press;
        // Counts labels from zero: pressing MessageBoxCustom2 answers 1. It is -1 when Escape or
        // the time-out ends the box.
        int answer;
    } const cases[] = {
        {"a line break inside a label becomes a space",
         {"Save\nnow", "Discard"},
         0,
         CMessageBoxRequest::StyleWarning,
         {"Save now", "Discard"},
         MessageBoxCustom2,
         1},
        {"five labels, the first four used",
         {"A", "B", "C", "D", "E"},
         0,
         CMessageBoxRequest::StyleNone,
         {"A", "B", "C", "D"},
         MessageBoxCustom4,
         3},
        {"the first button", {"Fine"}, 0, CMessageBoxRequest::StyleInformation, {"Fine"}, MessageBoxCustom1, 0},
        {"no labels: an OK box", {}, 0, CMessageBoxRequest::StyleError, {"OK"}, IDOK, 0},
        {"Escape presses none of the buttons",
         {"Keep", "Drop"},
         0,
         CMessageBoxRequest::StyleNone,
         {"Keep", "Drop"},
         0,
         -1},
        {"the time-out", {"Wait"}, 1, CMessageBoxRequest::StyleNone, {"Wait"}, -1, -1},
    };
    for (const CCase &test : cases) {
        SCOPED_TRACE(test.name);
        CMessageBoxRequest request;
        request.owner = GUITest::SharedTopLevel();
        request.text = "What now?";
        request.caption = nullptr;
        // At most four labels are stored, but labelsCount below keeps the full number: with five
        // labels the request is told 5 and still has to show just A to D.
        for (size_t i = 0; i < test.labels.size() && i < 4; ++i)
            request.labels[i] = test.labels[i];
        request.labelsCount = static_cast<int>(test.labels.size());
        request.timeout = test.timeout;
        request.style = test.style;
        std::vector<std::string> buttons;
        bool icon = false;
        CDialogDriver driver([&](CDialogDriver &driver) {
            HWND box = driver.WaitForDialog();
            if (!box)
                return;
            for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                char name[16] = {};
                GetClassNameA(child, name, sizeof name);
                if (lstrcmpiA(name, "Button") == 0)
                    buttons.push_back(CDialogDriver::TextOf(child));
            }
            icon = GetDlgItem(box, MessageBoxIconId) != nullptr;
            // With -1 nothing is pressed, so the request's own time-out has to end the box.
            if (test.press > 0)
                CDialogDriver::Click(box, test.press);
            else if (test.press == 0)
                CDialogDriver::PressKey(box, VK_ESCAPE);
        });
        const int answer = request.Show();
        // Finish comes before the comparisons because the driver's steps fill buttons and icon.
        EXPECT_EQ("", driver.Finish());
        EXPECT_EQ(test.buttons, buttons);
        EXPECT_EQ(test.style != CMessageBoxRequest::StyleNone, icon);
        EXPECT_EQ(test.answer, answer);
    }
}

} // namespace MessageBoxRequestTest
