#pragma once

struct HWND__;
struct HINSTANCE__;

namespace Wexel::GUI {

// The type bits of the toolkit's message box beyond the system's MB_ ones (button set, icon,
// default button, system modal, help button, foreground and top-most keep their system values).
enum EMessageBoxType : unsigned int {
    MessageBoxDontAskAgain = 0x1000000,
    MessageBoxDontTellAgain = 0x2000000,
    MessageBoxDontShowAgain = 0x4000000,
    // Add "Yes to All" and "No to All" to the Yes/No sets.
    MessageBoxYesToAll = 0x8000000,
    MessageBoxNoToAll = 0x10000000,
    // Button labels and texts are taken as they stand, never looked up as string resources.
    MessageBoxNoResourceStrings = 0x20000000,
    MessageBoxNoSound = 0x40000000
};

// Button sets beyond the system's (MB_OK 0 to MB_CANCELTRYCONTINUE 6).
enum EMessageBoxButtons : unsigned int {
    MessageBoxContinueAbort = 7,
    MessageBoxSkipSkipAllCancel = 8,
    MessageBoxIgnoreIgnoreAllCancel = 9
};

// Results beyond the system's IDOK 1 ... IDCONTINUE 11. A checked check box ORs its type bit
// (MessageBoxDontAskAgain...) into the result; a countdown that ran out ORs MessageBoxCountdownEnded
// into the default button's id; -1 when the box closed itself or Escape had no button to stand for.
enum EMessageBoxResult : int {
    MessageBoxSkip = 14,
    MessageBoxSkipAll = 15,
    MessageBoxIgnoreAll = 16,
    MessageBoxYesToAllResult = 19,
    MessageBoxNoToAllResult = 20,
    // The custom buttons' ids, in their order.
    MessageBoxCustom1 = 23,
    MessageBoxCustom2 = 24,
    MessageBoxCustom3 = 25,
    MessageBoxCustom4 = 26,
    MessageBoxNoButton = -1
};
constexpr unsigned int MessageBoxCountdownEnded = 0x80000000u;

// Control ids inside the box.
enum EMessageBoxControl : int {
    MessageBoxIconId = 1000,
    MessageBoxTextId = 1001,
    MessageBoxHelpId = 300,
    MessageBoxReportId = 301,
    MessageBoxCheckBoxId = 5555
};

// The labels' string resources in a module: 9001 "OK" to 9019 "S&kip All".
enum EMessageBoxLabelResource : int {
    MessageBoxLabelOK = 9001,
    MessageBoxLabelCancel = 9002,
    MessageBoxLabelIgnore = 9003,
    MessageBoxLabelRetry = 9004,
    MessageBoxLabelAbort = 9005,
    MessageBoxLabelHelp = 9006,
    MessageBoxLabelYes = 9007,
    MessageBoxLabelNo = 9008,
    MessageBoxLabelContinue = 9009,
    MessageBoxLabelDontAskAgain = 9010,
    MessageBoxLabelDontTellAgain = 9011,
    MessageBoxLabelDontShowAgain = 9012,
    MessageBoxLabelYesToAll = 9013,
    MessageBoxLabelNoToAll = 9014,
    MessageBoxLabelTryAgain = 9015,
    MessageBoxLabelReport = 9016,
    MessageBoxLabelIgnoreAll = 9017,
    MessageBoxLabelSkip = 9018,
    MessageBoxLabelSkipAll = 9019
};

// The option bits of CMessageBoxParams.
enum EMessageBoxOptions : int {
    MessageBoxRightButtons = 1,
    // Set by the box itself on every system after Windows XP.
    MessageBoxModernLook = 2,
    // The text takes at most a third of the screen's width.
    MessageBoxNarrow = 4
};

constexpr int MessageBoxLabelsCount = 19;
constexpr int MessageBoxTextSize = 260;

// The options of one message box; all zero is a box without any of them.
struct CMessageBoxParams {
    int helpContextId = 0;
    // Shown on the default button, which is pressed when it runs out; 1000 or more counts as 10.
    int countdownSeconds = 0;
    // The box closes by itself with MessageBoxNoButton.
    int autoCloseSeconds = 0;
    // The buttons and the Close command stay disabled that long; 1000 or more counts as 10.
    int disabledSeconds = 0;
    // The screen position; both 0 centres the box on its owner.
    int x = 0;
    int y = 0;
    int options = 0;
    // Where button labels, texts given as resource ids and custom captions are looked up (null:
    // the program), and where a custom icon is.
    HINSTANCE__ *stringModule = nullptr;
    HINSTANCE__ *iconModule = nullptr;
    int iconId = 0;
    char iconName[MessageBoxTextSize] = {};
    // Up to four button captions separated by "\n", in place of the button set; a string resource
    // id is tried first.
    int customButtonsId = 0;
    char customButtons[MessageBoxTextSize] = {};
    // A button that hands the message text and reportValue to reportCallback; the box stays.
    int reportButtonId = 0;
    char reportButton[MessageBoxTextSize] = {};
    void (*reportCallback)(const char *text, int value) = nullptr;
    int reportValue = 0;
    // The message area's colours; -1 for the system's window colours. Both 0 means none: the
    // message sits on the dialog face (on the window colour in the modern look).
    unsigned long textColor = 0;
    unsigned long backgroundColor = 0;
    // The caller's own labels, in the order of the built-in table (Abort, Cancel, Continue,
    // Don't ask me again, Don't tell me again, Don't show again, Help, Ignore, Ignore All, No,
    // No to All, OK, Report, Retry, Skip, Skip All, Try Again, Yes, Yes to All); an empty one
    // keeps the built-in label.
    bool ownLabels = false;
    char labels[MessageBoxLabelsCount][MessageBoxTextSize] = {};
};

// Shows the toolkit's modal message box and returns the pressed button's id (see the results
// above). The text and the caption may be string resource ids (below 65536); a null caption shows
// "Error". Without an owner the box belongs to the active window's last active popup. The box runs
// its own loop on the calling thread and hands a quit message on to the loop outside. 0, and no box,
// when the thread's limit of modal waits refuses it (System::CModalWaitLimit).
int ShowTemplateMessageBox(HWND__ *owner, const char *text, const char *caption, unsigned int type,
                           const CMessageBoxParams *params = nullptr);

} // namespace Wexel::GUI
