/*
 * Shows real template message boxes and checks their buttons, labels, answers, timers, clipboard
 * text and colours. Each test goes through ShowDriven, which blocks in the box on the test's own
 * thread while a driver hands the box's window to the test's steps. The steps read the controls,
 * then end the box or let it end by itself, and leave what they saw in captured locals that are
 * compared once the box has returned. The owner window, the clipboard, the foreground window and
 * the thread's message queue outlast a single box, so the tests using them wait, retry or clean
 * up.
 */
#include "Wexel/GUI/Dialogs/MessageBox.h"

#include "Wexel/Core/System/Sync/ModalWait.h"

#include "Core/System/Clipboard/ClipboardTestSupport.h"
#include "GUI/Support/DialogDriver.h"
#include "GUI/Support/TestWindows.h"
#include "GUI/Support/WindowPictures.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace MessageBoxTest {

using namespace Wexel::GUI;
using GUITest::CDialogDriver;

// One button as read from a box, or as a case expects it. The expected rows give just id and label
// and leave both flags at their defaults.
struct CControlSeen {
    CControlSeen(int id_, std::string label_, bool isDefault_ = false, bool enabled_ = true)
        : id(id_), label(std::move(label_)), isDefault(isDefault_), enabled(enabled_) {}
    int id;
    std::string label;
    bool isDefault;
    bool enabled;
    // The flags are left out on purpose: a row such as {1, "OK"} has isDefault false and still has
    // to match the default button. Tests that care about the flags check them separately.
    bool operator==(const CControlSeen &other) const { return id == other.id && label == other.label; }
};

// Lets a failed comparison print the id and label, such as 6 "&Yes".
std::ostream &operator<<(std::ostream &stream, const CControlSeen &control) {
    return stream << control.id << " \"" << control.label << "\"";
}

// The box's buttons and check box, in child order.
std::vector<CControlSeen> ButtonsOf(HWND box) {
    std::vector<CControlSeen> controls;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[16] = {};
        GetClassNameA(child, name, sizeof name);
        if (lstrcmpiA(name, "Button") != 0)
            continue;
        // The low four bits of a button's style are its type, a number and not a set of flags, so
        // they are compared as a whole. A check box has the window class Button too, which is why
        // it is in the list.
        const LONG_PTR style = GetWindowLongPtrA(child, GWL_STYLE);
        controls.push_back({GetDlgCtrlID(child), CDialogDriver::TextOf(child), (style & 0xF) == BS_DEFPUSHBUTTON,
                            IsWindowEnabled(child) != FALSE});
    }
    return controls;
}

// Shows a box owned by the program's shared window while the driver runs the steps on it. The
// driver's time limit ends a box that never ends, and the test fails.
int ShowDriven(const char *text, const char *caption, unsigned int type, const CMessageBoxParams *params,
               std::function<void(HWND)> steps) {
    // The driver must exist before the box is shown, since the call below does not return until
    // the box ends. The steps are held by reference; as a parameter they outlive the driver.
    CDialogDriver driver([&steps](CDialogDriver &driver) {
        if (HWND box = driver.WaitForDialog())
            steps(box);
    });
    const int result =
        ShowTemplateMessageBox(GUITest::SharedTopLevel(), text, caption, type | MessageBoxNoSound, params);
    // Finish comes before the return, so callers read their captured locals after the steps are
    // done.
    EXPECT_EQ("", driver.Finish());
    EXPECT_TRUE(IsWindowEnabled(GUITest::SharedTopLevel())) << "the owner is enabled again";
    return result;
}

// Escape ends every one of these boxes. It answers IDCANCEL where there is a Cancel button, IDOK
// where OK is the one answer, with or without Help, and -1 for sets such as Yes and No that offer
// neither.
TEST(TemplateMessageBox, ButtonSetsTheirDefaultButtonAndWhatEscapeAnswers) {
    struct CCase {
        const char *name;
        unsigned int type;
        std::vector<CControlSeen> buttons;
        // The button expected to have the default style. A default number past the end falls back
        // to the first button: MB_DEFBUTTON4 with Retry and Cancel gives IDRETRY.
        int defaultId;
        int escape;
    } const cases[] = {
        {"OK", MB_OK, {{1, "OK"}}, IDOK, IDOK},
        {"OK, Cancel", MB_OKCANCEL, {{1, "OK"}, {2, "Cancel"}}, IDOK, IDCANCEL},
        {"Abort, Retry, Ignore, the third default",
         MB_ABORTRETRYIGNORE | MB_DEFBUTTON3,
         {{3, "&Abort"}, {4, "&Retry"}, {5, "&Ignore"}},
         IDIGNORE,
         -1},
        {"Yes, No, Cancel with both to-all buttons",
         MB_YESNOCANCEL | MessageBoxYesToAll | MessageBoxNoToAll,
         {{6, "&Yes"}, {19, "Y&es to All"}, {7, "&No"}, {20, "N&o to All"}, {2, "Cancel"}},
         IDYES,
         IDCANCEL},
        {"Yes, No", MB_YESNO, {{6, "&Yes"}, {7, "&No"}}, IDYES, -1},
        {"Retry, Cancel, a default beyond the buttons",
         MB_RETRYCANCEL | MB_DEFBUTTON4,
         {{4, "&Retry"}, {2, "Cancel"}},
         IDRETRY,
         IDCANCEL},
        {"Cancel, Try Again, Continue, the second default",
         MB_CANCELTRYCONTINUE | MB_DEFBUTTON2,
         {{2, "Cancel"}, {10, "&Try Again"}, {11, "&Continue"}},
         IDTRYAGAIN,
         IDCANCEL},
        {"Continue, Abort", MessageBoxContinueAbort, {{11, "&Continue"}, {3, "&Abort"}}, IDCONTINUE, -1},
        {"Skip, Skip All, Cancel",
         MessageBoxSkipSkipAllCancel,
         {{14, "&Skip"}, {15, "S&kip All"}, {2, "Cancel"}},
         MessageBoxSkip,
         IDCANCEL},
        {"Ignore, Ignore All, Cancel",
         MessageBoxIgnoreIgnoreAllCancel,
         {{5, "&Ignore"}, {16, "I&gnore All"}, {2, "Cancel"}},
         IDIGNORE,
         IDCANCEL},
        {"OK with help", MB_OK | MB_HELP, {{1, "OK"}, {300, "&Help"}}, IDOK, IDOK},
        {"a set the box does not know", 0xE, {{1, "OK"}}, IDOK, IDOK},
    };
    for (const CCase &test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<CControlSeen> seen;
        const int result = ShowDriven("Which one?", "Buttons", test.type, nullptr, [&seen](HWND box) {
            seen = ButtonsOf(box);
            CDialogDriver::PressKey(box, VK_ESCAPE);
        });
        EXPECT_EQ(test.buttons, seen);
        // The comparison above ignores isDefault, so it is checked here for each button: the
        // expected one must have it and the others must not.
        for (const CControlSeen &button : seen)
            EXPECT_EQ(button.id == test.defaultId, button.isDefault) << button;
        EXPECT_EQ(test.escape, result);
    }
}

TEST(TemplateMessageBox, ThePressedButtonAnswersWithTheCheckBoxBitWhenChecked) {
    struct CCase {
        const char *name;
        unsigned int type;
        const char *customButtons;
        // Control ids clicked in this order. The check box has to come before the button, because
        // the button ends the box.
        std::vector<int> clicks;
        std::vector<CControlSeen> buttons;
        // The pressed button's id, joined with the check box's own type bit if it was checked. An
        // unchecked box adds nothing, so No answers plain IDNO.
        int result;
    } const cases[] = {
        {"custom captions, a fifth one ignored",
         MB_OK,
         "One\nTwo\nThree\nFour\nFive",
         {25},
         {{23, "One"}, {24, "Two"}, {25, "Three"}, {26, "Four"}},
         25},
        {"Yes with Don't ask me again checked",
         MB_YESNO | MessageBoxDontAskAgain,
         "",
         {MessageBoxCheckBoxId, IDYES},
         {{6, "&Yes"}, {7, "&No"}, {5555, "Don't ask me again"}},
         IDYES | MessageBoxDontAskAgain},
        {"No with Don't show again unchecked",
         MB_YESNO | MessageBoxDontShowAgain,
         "",
         {IDNO},
         {{6, "&Yes"}, {7, "&No"}, {5555, "Don't show again"}},
         IDNO},
        {"OK with Don't tell me again checked, the first check box kind wins",
         MB_OK | MessageBoxDontTellAgain | MessageBoxDontShowAgain,
         "",
         {MessageBoxCheckBoxId, IDOK},
         {{1, "OK"}, {5555, "Don't tell me again"}},
         IDOK | MessageBoxDontTellAgain},
    };
    for (const CCase &test : cases) {
        SCOPED_TRACE(test.name);
        CMessageBoxParams params;
        // Captions are separated by line breaks and take the place of the type's buttons. Their
        // ids count up from 23, so pressing "Three" answers 25.
        strcpy(params.customButtons, test.customButtons);
        std::vector<CControlSeen> seen;
        const int result = ShowDriven("Pick", "Clicks", test.type, &params, [&](HWND box) {
            seen = ButtonsOf(box);
            for (int id : test.clicks) {
                CDialogDriver::Click(box, id);
                // Gives the box time to handle one click before the next arrives.
                Sleep(50);
            }
        });
        EXPECT_EQ(test.buttons, seen);
        EXPECT_EQ(test.result, result);
    }
}

TEST(TemplateMessageBox, LabelsComeFromTheStringModuleWithTheBuiltInOnesWhereItHasNone) {
    // Loaded as a data file, the module offers its resources without any of its code being run.
    HMODULE translated = LoadLibraryExA("TranslatedLabelsModule.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, translated);
    struct CCase {
        const char *name;
        HINSTANCE module;
        unsigned int type;
        const char *ownYes;
        std::vector<CControlSeen> buttons;
    } const cases[] = {
        {"the program's own table",
         nullptr,
         0,
         "",
         {{6, "&Yes"}, {7, "&No"}, {2, "Cancel"}, {5555, "Don't ask me again"}}},
        {"a translated module",
         translated,
         0,
         "",
         {{6, "&Ja"}, {7, "&Nein"}, {2, "Cancel"}, {5555, "Nicht mehr fragen"}}},
        {"no resource strings",
         translated,
         MessageBoxNoResourceStrings,
         "",
         {{6, "&Yes"}, {7, "&No"}, {2, "Cancel"}, {5555, "Don't ask me again"}}},
        {"the caller's own labels",
         translated,
         0,
         "Sure",
         {{6, "Sure"}, {7, "&No"}, {2, "Cancel"}, {5555, "Don't ask me again"}}},
    };
    for (const CCase &test : cases) {
        SCOPED_TRACE(test.name);
        CMessageBoxParams params;
        params.stringModule = test.module;
        // Own labels replace the string module altogether: in that case No reads "&No" and not the
        // module's "&Nein", though the translated module is still set.
        if (test.ownYes[0]) {
            params.ownLabels = true;
            strcpy(params.labels[17], test.ownYes);
            // Too long for a label: the built-in one stays.
            memset(params.labels[9], 'x', 120);
        }
        std::vector<CControlSeen> seen;
        ShowDriven("Labels", "Labels", MB_YESNOCANCEL | MessageBoxDontAskAgain | test.type, &params, [&seen](HWND box) {
            seen = ButtonsOf(box);
            CDialogDriver::PressKey(box, VK_ESCAPE);
        });
        EXPECT_EQ(test.buttons, seen);
    }
    // Freed after the last case, because the cases pass this handle to their boxes as the string
    // module.
    FreeLibrary(translated);
}

struct CReported {
    std::string text;
    int value = 0;
    int calls = 0;
};
// RecordReport is a plain function that can capture nothing, so it leaves what it was given here
// for the test to read.
CReported reported;

void RecordReport(const char *text, int value) {
    reported.text = text;
    reported.value = value;
    ++reported.calls;
}

TEST(TemplateMessageBox, TheReportButtonHandsTheMessageToTheCallbackAndTheBoxStays) {
    // Cleared first, so that calls from an earlier run in the same process are not counted.
    reported = CReported();
    CMessageBoxParams params;
    strcpy(params.reportButton, "Send report");
    params.reportCallback = RecordReport;
    params.reportValue = 42;
    std::vector<CControlSeen> seen;
    bool stayed = false;
    const int result = ShowDriven("It broke", "Report", MB_OK, &params, [&](HWND box) {
        seen = ButtonsOf(box);
        CDialogDriver::Click(box, MessageBoxReportId);
        // A box that wrongly ended on the report button would be gone after this pause. The click
        // on OK further down then has to be what ends it, which the IDOK answer confirms.
        Sleep(300);
        stayed = IsWindowVisible(box) != FALSE;
        CDialogDriver::Click(box, IDOK);
    });
    EXPECT_EQ((std::vector<CControlSeen>{{1, "OK"}, {301, "Send report"}}), seen);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(1, reported.calls);
    EXPECT_EQ("It broke", reported.text);
    EXPECT_EQ(42, reported.value);
}

// The default button's texts while the driver watches, each once in the order shown.
std::vector<std::string> WatchDefaultButton(HWND box, int id, DWORD limit) {
    // Polls until the box or the button is gone or the limit in milliseconds has passed. Only a
    // repeat of the latest text is dropped, so a label that comes back is listed again: "OK", "OK
    // = 2", "OK = 1", "OK".
    std::vector<std::string> texts;
    const DWORD start = GetTickCount();
    // The unsigned subtraction stays right even if the tick count wraps round to zero during the
    // watch.
    while (IsWindow(box) && GetTickCount() - start < limit) {
        HWND button = GetDlgItem(box, id);
        if (!button)
            break;
        const std::string text = CDialogDriver::TextOf(button);
        // A window on its way out reads empty.
        if (!text.empty() && (texts.empty() || texts.back() != text))
            texts.push_back(text);
        Sleep(20);
    }
    return texts;
}

// The time a box is open is the user's: the thread's modal waits grow by it (a script that opened
// the box is not charged with it).
TEST(TemplateMessageBox, TheTimeTheBoxIsOpenIsAModalWait) {
    // The total already holds the waits of earlier boxes on this thread, so the test looks at the
    // growth alone.
    const auto before = Wexel::System::ModalWaitTime();
    ShowDriven("Read me", "Slowly", MB_OK, nullptr, [](HWND box) {
        Sleep(300);
        CDialogDriver::PressKey(box, VK_RETURN);
    });
    EXPECT_GE(Wexel::System::ModalWaitTime() - before, std::chrono::milliseconds(300));
}

TEST(TemplateMessageBox, ACountdownShowsTheSecondsLeftAndThenPressesTheDefaultButton) {
    CMessageBoxParams params;
    params.countdownSeconds = 2;
    std::vector<std::string> texts;
    // The steps just watch and press nothing, so the countdown itself has to end the box. The
    // limit of 8000 ms leaves ample room for its two seconds.
    const int result = ShowDriven("Counting", "Countdown", MB_OKCANCEL, &params,
                                  [&texts](HWND box) { texts = WatchDefaultButton(box, IDOK, 8000); });
    // The label comes back as the box ends.
    if (texts.size() == 4 && texts.back() == "OK")
        texts.pop_back();
    // The 20 ms polling may catch or miss the restored label at the end. It has been dropped by
    // now if it was seen, so both outcomes compare equal.
    EXPECT_EQ((std::vector<std::string>{"OK", "OK = 2", "OK = 1"}), texts);
    // The answer is the default button's id with an extra bit that tells a countdown's press from
    // one by hand.
    EXPECT_EQ(static_cast<int>(IDOK | MessageBoxCountdownEnded), result);
}

TEST(TemplateMessageBox, AClickInsideTheBoxStopsTheCountdownAndRestoresTheLabel) {
    CMessageBoxParams params;
    params.countdownSeconds = 3;
    std::string afterClick;
    const int result = ShowDriven("Counting", "Countdown", MB_OK, &params, [&afterClick](HWND box) {
        // Waits for the first number, so that the click meets a countdown that is already running.
        CDialogDriver::WaitUntil([box] { return CDialogDriver::TextOf(GetDlgItem(box, IDOK)) == "OK = 3"; });
        // Posted straight to the box at a point near its corner, so the real mouse is not needed
        // and no button is hit.
        PostMessageA(box, WM_LBUTTONDOWN, 0, MAKELPARAM(2, 2));
        // Long enough for a running countdown to move on from 3, but shorter than its three
        // seconds. Finding the bare "OK" afterwards shows that it stopped, not that it ran out.
        Sleep(2500);
        afterClick = CDialogDriver::TextOf(GetDlgItem(box, IDOK));
        CDialogDriver::PressKey(box, VK_RETURN);
    });
    EXPECT_EQ("OK", afterClick);
    EXPECT_EQ(IDOK, result) << "pressed by hand, not by the countdown";
}

TEST(TemplateMessageBox, AnAutomaticCloseAnswersNoButton) {
    CMessageBoxParams params;
    params.autoCloseSeconds = 1;
    // The steps are empty: nothing is pressed, and the box has to close itself after its one
    // second.
    EXPECT_EQ(MessageBoxNoButton, ShowDriven("Soon gone", "Auto close", MB_YESNO, &params, [](HWND) {}));
}

TEST(TemplateMessageBox, ButtonsStayDisabledForTheGivenSecondsWhileTheTitleCountsDown) {
    CMessageBoxParams params;
    params.disabledSeconds = 1;
    bool disabledAtFirst = false;
    bool titleCounted = false;
    bool enabledLater = false;
    std::string titleLater;
    const int result = ShowDriven("Wait", "Patience", MB_YESNO, &params, [&](HWND box) {
        // This snapshot must come first, while the one second of disabling is still running.
        const std::vector<CControlSeen> first = ButtonsOf(box);
        disabledAtFirst = !first.empty() && !first[0].enabled && !first[1].enabled;
        titleCounted = CDialogDriver::WaitUntil([box] { return CDialogDriver::TextOf(box) == "Patience 1"; });
        enabledLater = CDialogDriver::WaitUntil([box] { return IsWindowEnabled(GetDlgItem(box, IDNO)) != FALSE; });
        // Read once No is enabled, when the number must be gone from the title again.
        titleLater = CDialogDriver::TextOf(box);
        CDialogDriver::Click(box, IDNO);
    });
    EXPECT_TRUE(disabledAtFirst);
    EXPECT_TRUE(titleCounted);
    EXPECT_TRUE(enabledLater);
    EXPECT_EQ("Patience", titleLater);
    EXPECT_EQ(IDNO, result);
}

// Another program may have the clipboard open a moment (to look at what it holds): the read waits.
std::string ClipboardText() {
    // Stays empty if the clipboard cannot be opened or holds no text, which makes the caller's
    // comparison fail with a readable difference.
    std::string text;
    if (!CDialogDriver::WaitUntil([] { return OpenClipboard(nullptr) != FALSE; }))
        return text;
    // The handle still belongs to the clipboard: the text is copied while it is locked and the
    // clipboard is open, and the handle is not freed.
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        text = static_cast<const char *>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

TEST(TemplateMessageBox, CtrlCCopiesTheTitleTheMessageAndTheButtonsAsText) {
    // Held until the test ends, so it covers the final read of the clipboard as well as the copy.
    const CClipboardLock clipboard;
    ASSERT_TRUE(clipboard.IsLocked());
    // Emptied so that text left from before cannot pass for the box's copy.
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    bool copied = false;
    const int result = ShowDriven("Copy me", "Copied", MB_YESNO | MessageBoxDontAskAgain, nullptr, [&copied](HWND box) {
        // Typed keys go to the active window, which a window of another test program on the
        // display may become meanwhile: the box is brought forward again for each try.
        for (int attempt = 0; attempt < 5 && !copied; ++attempt) {
            SetForegroundWindow(box);
            CDialogDriver::WaitUntil([box] { return GetForegroundWindow() == box; });
            // The sequence number changes whenever the clipboard's content does, so a copy can be
            // noticed without opening the clipboard and getting in the box's way.
            const DWORD before = GetClipboardSequenceNumber();
            CDialogDriver::Type({VK_CONTROL, 'C'});
            copied = CDialogDriver::WaitUntil([before] { return GetClipboardSequenceNumber() != before; }, 2000);
        }
        // Emptying the clipboard already changes the sequence number, so the pause leaves time for
        // the text itself to follow.
        Sleep(100);
        CDialogDriver::PressKey(box, VK_ESCAPE);
    });
    EXPECT_TRUE(copied);
    EXPECT_EQ(-1, result) << "the copy leaves the box open and Escape then answers";
    const std::string rule = "---------------------------\r\n";
    // The copied captions lose their ampersands, each is followed by three spaces, and the check
    // box is listed after the buttons.
    EXPECT_EQ(rule + "Copied\r\n" + rule + "Copy me\r\n" + rule + "Yes   No   Don't ask me again   \r\n" + rule,
              ClipboardText());
}

TEST(TemplateMessageBox, AQuitMessageEndsTheBoxAndStaysForTheLoopOutside) {
    // The box runs its loop on the test's thread while the steps run on the driver's, so the id is
    // taken here for the quit message to reach the right queue.
    const DWORD thread = GetCurrentThreadId();
    bool ownerDisabled = false;
    HWND shown = nullptr;
    const int result = ShowDriven("Quit", "Quit", MB_OKCANCEL, nullptr, [&](HWND box) {
        shown = box;
        // The box disables its owner once it has been made, which may be just after it shows.
        ownerDisabled = CDialogDriver::WaitUntil([] { return !IsWindowEnabled(GUITest::SharedTopLevel()); });
        PostThreadMessageA(thread, WM_QUIT, 5, 0);
    });
    EXPECT_EQ(-1, result);
    EXPECT_TRUE(ownerDisabled) << "the owner is disabled while the box runs";
    EXPECT_FALSE(IsWindow(shown));
    MSG message;
    // Taking the message out is also the clean-up: left in the queue, it would end the next box
    // shown on this thread.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit message was swallowed";
    // The exit code has to survive as well: the 5 that was posted is the 5 that comes out.
    EXPECT_EQ(5u, message.wParam);
}

TEST(TemplateMessageBox, ASystemModalErrorUsesTheSystemsOwnBox) {
    // Starts as true, so the test also fails if no box appeared and the steps never ran.
    bool ownText = true;
    const int result = ShowDriven("Fatal", "System", MB_OK | MB_SYSTEMMODAL | MB_ICONERROR, nullptr, [&](HWND box) {
        // The template's message text has this id. The system's box has no such control, so the
        // lookup gives null.
        ownText = GetDlgItem(box, MessageBoxTextId) != nullptr;
        CDialogDriver::Click(box, IDOK);
    });
    EXPECT_FALSE(ownText);
    EXPECT_EQ(IDOK, result);
}

TEST(TemplateMessageBox, TheMessageAreaTakesItsColourAndTheButtonsTheDialogFace) {
    CMessageBoxParams params;
    params.backgroundColor = RGB(255, 240, 200);
    params.textColor = RGB(120, 0, 0);
    Wexel::Graphics::CRGBColor area, face;
    int height = 0;
    const int result = ShowDriven("A question with an icon, a check box and three buttons.\nSecond line.", "Picture",
                                  MB_YESNOCANCEL | MB_ICONQUESTION | MessageBoxDontAskAgain, &params, [&](HWND box) {
                                      // The box's loop paints it meanwhile.
                                      Sleep(500);
                                      GUITest::CWindowPicture picture(box, "MessageBox");
                                      height = GUITest::CWindowPicture::ClientSize(box).height;
                                      // Both points lie 3 pixels in from the left edge, clear of
                                      // icon, text and buttons: this one at the top in the message
                                      // area, the next near the bottom in the strip with the
                                      // buttons.
                                      area = picture.At(3, 3);
                                      face = picture.At(3, height - 3);
                                      CDialogDriver::PressKey(box, VK_ESCAPE);
                                  });
    EXPECT_EQ(IDCANCEL, result);
    // The height is still 0 if the steps never ran, and then there are no colours to compare.
    ASSERT_GT(height, 0);
    EXPECT_TRUE(GUITest::NearColor(Wexel::Graphics::CRGBColor(255, 240, 200), area));
    // Asked of the system at run time, because the dialog face colour depends on the user's
    // settings.
    const COLORREF system = GetSysColor(COLOR_BTNFACE);
    EXPECT_TRUE(
        GUITest::NearColor(Wexel::Graphics::CRGBColor(GetRValue(system), GetGValue(system), GetBValue(system)), face));
}

} // namespace MessageBoxTest
