/*
 * Shows a message box from a dialog template built in memory, with button sets, custom captions,
 * timers, colours and a check box beyond those of the system's box. ShowTemplateMessageBox adjusts
 * the parameters and makes one CXDialogTemplate, whose constructor loads the texts and then
 * measures them into a list of controls. Run turns that list into a window, disables the owner and
 * pumps messages until End sets m_ended; the answer is left in m_result. The window finds its
 * object through its user data, which is set on WM_INITDIALOG.
 */
#include "Wexel/GUI/Dialogs/MessageBox.h"

#include "Wexel/Core/System/Sync/ModalWait.h"
#include "Wexel/Core/System/Windowing/ActivationContext.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Wexel::GUI {

namespace {

// The labels in table order, with their string resources and built-in texts.
enum EMessageBoxLabel {
    // These values index m_labels, the caller's own labels and the table below, so the three have
    // to keep one order.
    LabelAbort,
    LabelCancel,
    LabelContinue,
    LabelDontAskAgain,
    LabelDontTellAgain,
    LabelDontShowAgain,
    LabelHelp,
    LabelIgnore,
    LabelIgnoreAll,
    LabelNo,
    LabelNoToAll,
    LabelOK,
    LabelReport,
    LabelRetry,
    LabelSkip,
    LabelSkipAll,
    LabelTryAgain,
    LabelYes,
    LabelYesToAll
};

struct CBuiltInLabel {
    int resourceId;
    const char *text;
};

// Row i belongs to the label with value i: LabelHelp is 6, and row 6 holds "&Help". A label added
// to the enumeration needs its row at the same place here. The ampersand marks the access key.
const CBuiltInLabel BuiltInMessageBoxLabels[MessageBoxLabelsCount] = {
    {MessageBoxLabelAbort, "&Abort"},
    {MessageBoxLabelCancel, "Cancel"},
    {MessageBoxLabelContinue, "&Continue"},
    {MessageBoxLabelDontAskAgain, "Don't ask me again"},
    {MessageBoxLabelDontTellAgain, "Don't tell me again"},
    {MessageBoxLabelDontShowAgain, "Don't show again"},
    {MessageBoxLabelHelp, "&Help"},
    {MessageBoxLabelIgnore, "&Ignore"},
    {MessageBoxLabelIgnoreAll, "I&gnore All"},
    {MessageBoxLabelNo, "&No"},
    {MessageBoxLabelNoToAll, "N&o to All"},
    {MessageBoxLabelOK, "OK"},
    {MessageBoxLabelReport, "Re&port"},
    {MessageBoxLabelRetry, "&Retry"},
    {MessageBoxLabelSkip, "&Skip"},
    {MessageBoxLabelSkipAll, "S&kip All"},
    {MessageBoxLabelTryAgain, "&Try Again"},
    {MessageBoxLabelYes, "&Yes"},
    {MessageBoxLabelYesToAll, "Y&es to All"},
};

// Counts the terminating zero, so a label loaded from a resource has at most 99 characters.
constexpr int MessageBoxLabelLength = 100;
constexpr int MessageBoxMaxItems = 20;
constexpr int MessageBoxMaxCustomButtons = 4;
// Timer ids of the dialog, by which OnTimer tells the three apart.
constexpr UINT_PTR CountdownTimer = 1;
constexpr UINT_PTR DisabledTimer = 2;
constexpr UINT_PTR AutoCloseTimer = 3;
// Predefined window class atoms, which a dialog template accepts in place of a class name.
constexpr WORD ButtonAtom = 0x80;
constexpr WORD StaticAtom = 0x82;
// The id range that OnInitDialog and EnableButtons walk through; ids in it without a control are
// passed over.
constexpr int FirstButtonId = 1;
constexpr int LastButtonId = 26;

const char *const CopyRule = "---------------------------\r\n";

// A text that may be a string resource id (below 65536) rather than a pointer.
bool IsResourceId(const char *text) {
    // The pointer value 101 is an id, a real address is not. Null would pass as id 0, so
    // ShowTemplateMessageBox replaces null texts before they get here.
    return reinterpret_cast<uintptr_t>(text) < 0x10000;
}

// The size counts the terminating zero, so at most size - 1 characters come back. A missing
// resource gives an empty string, which callers take as the sign to fall back.
std::string LoadResourceString(HINSTANCE module, int id, int size) {
    std::vector<char> buffer(size, 0);
    const int length = LoadStringA(module, id, buffer.data(), size);
    return length > 0 ? std::string(buffer.data(), length) : std::string();
}

// One control of the box, placed in pixels until the template converts it to dialog units.
class CXDialogItem {
public:
    CXDialogItem(DWORD style, const RECT &rectangle, int id, WORD atom, const std::string &text)
        : m_style(style), m_rectangle(rectangle), m_id(id), m_atom(atom), m_text(text) {}
    virtual ~CXDialogItem() = default;

    DWORD m_style;
    RECT m_rectangle;
    int m_id;
    WORD m_atom;
    std::string m_text;
};

// One message box: measures and places its controls, builds the dialog template in memory, and
// runs the box in its own loop.
class CXDialogTemplate {
public:
    CXDialogTemplate(HWND owner, const char *text, const char *caption, unsigned int type,
                     const CMessageBoxParams &params);
    CXDialogTemplate(const CXDialogTemplate &) = delete;
    CXDialogTemplate &operator=(const CXDialogTemplate &) = delete;
    ~CXDialogTemplate();

    // Good for one call per object: m_ended is never cleared again.
    int Run();

private:
    static INT_PTR CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK IconProcedure(HWND icon, UINT message, WPARAM wParam, LPARAM lParam);

    void LoadLabels();
    void Measure();
    int LabelButtonWidth(HDC dc, const std::string &label) const;
    void AddItem(DWORD style, int x, int y, int width, int height, int id, WORD atom, const std::string &text);
    HGLOBAL BuildTemplate() const;
    bool HasCancel() const;
    bool HasColors() const { return m_params.textColor != 0 || m_params.backgroundColor != 0; }

    INT_PTR OnInitDialog(HWND dialog);
    void OnTimer(HWND dialog, UINT_PTR timer);
    void OnCommand(HWND dialog, WPARAM wParam);
    void StopCountdown(HWND dialog);
    void EnableButtons(HWND dialog, bool enable);
    bool CopyToClipboard(HWND dialog, const MSG &message) const;
    void End(HWND dialog, int result);

    HWND m_owner;
    unsigned int m_type;
    // A copy, so the constructor can change options and colours without touching the caller's
    // record.
    CMessageBoxParams m_params;
    std::string m_text;
    std::string m_caption;
    std::string m_labels[MessageBoxLabelsCount];
    // In the order of creation, which becomes the tab order of the window.
    std::vector<std::unique_ptr<CXDialogItem>> m_items;
    DWORD m_style = 0;
    // In dialog units, unlike m_textRectangle, which stays in pixels for painting.
    SIZE m_size = {};
    RECT m_textRectangle = {};
    // A shared icon of the system or of the icon module: never destroyed.
    HICON m_icon = nullptr;
    // Owned. Measure creates it and the destructor deletes it, after Run has destroyed the window
    // whose controls use it.
    HFONT m_font = nullptr;
    // Owned, and created only when the box has colours.
    HBRUSH m_brush = nullptr;
    // Custom captions stand in for the button set: Escape then presses none of them.
    bool m_customButtons = false;
    // The set is OK alone (any set the box does not know): Escape stands for OK.
    bool m_okOnly = false;
    // The button that gets the first focus, shows the countdown and is pressed when the countdown
    // runs out.
    int m_defaultId = 0;
    // The check box's flag from m_type, or 0 without a check box. It is added to the result when
    // the box is ticked.
    unsigned int m_checkBoxBit = 0;
    // Stays -1 when the loop ends without a call of End, as it does on WM_QUIT.
    int m_result = -1;
    bool m_ended = false;
    // Seconds still to be shown; they fall with the timer ticks, while m_params keeps the original
    // numbers.
    int m_countdown = 0;
    int m_disabled = 0;
    // The default button's caption as it was before the countdown changed it; empty until the
    // first tick.
    std::string m_defaultText;
};

CXDialogTemplate::CXDialogTemplate(HWND owner, const char *text, const char *caption, unsigned int type,
                                   const CMessageBoxParams &params)
    : m_owner(owner), m_type(type), m_params(params) {
    // Without a module of its own the box takes its strings from the executable.
    HINSTANCE strings = m_params.stringModule ? m_params.stringModule : GetModuleHandleA(nullptr);
    m_text = IsResourceId(text)
                 ? LoadResourceString(strings, static_cast<int>(reinterpret_cast<uintptr_t>(text)), 65536)
                 : std::string(text);
    m_caption = IsResourceId(caption)
                    ? LoadResourceString(strings, static_cast<int>(reinterpret_cast<uintptr_t>(caption)), 65536)
                    : std::string(caption);
    m_countdown = m_params.countdownSeconds;
    m_disabled = m_params.disabledSeconds;
    // The modern look moves the buttons to the right. If the caller gave no colour, both become
    // -1, which the painting code reads as the system's window colours and which also makes
    // HasColors true.
    if (m_params.options & MessageBoxModernLook) {
        m_params.options |= MessageBoxRightButtons;
        if (!HasColors()) {
            m_params.textColor = static_cast<unsigned long>(-1);
            m_params.backgroundColor = static_cast<unsigned long>(-1);
        }
    }
    LoadLabels();
    Measure();
}

CXDialogTemplate::~CXDialogTemplate() {
    if (m_font)
        DeleteObject(m_font);
    if (m_brush)
        DeleteObject(m_brush);
}

void CXDialogTemplate::LoadLabels() {
    HINSTANCE strings = m_params.stringModule ? m_params.stringModule : GetModuleHandleA(nullptr);
    const bool resources = (m_type & MessageBoxNoResourceStrings) == 0;
    for (int i = 0; i < MessageBoxLabelsCount; ++i) {
        // The built-in text is the fallback; a usable text from one of the sources below replaces
        // it.
        m_labels[i] = BuiltInMessageBoxLabels[i].text;
        // Own labels shut out the string resources: an empty or too long entry falls back to the
        // built-in text, not to the resource. The report entry gives way to reportButton, which is
        // applied after the loop.
        if (m_params.ownLabels) {
            const char *own = m_params.labels[i];
            const size_t length = strnlen(own, MessageBoxTextSize);
            if (length > 0 && length < MessageBoxLabelLength && (i != LabelReport || !m_params.reportButton[0]))
                m_labels[i] = own;
        } else if (resources) {
            const std::string loaded =
                LoadResourceString(strings, BuiltInMessageBoxLabels[i].resourceId, MessageBoxLabelLength);
            if (!loaded.empty())
                m_labels[i] = loaded;
        }
    }
    // The report caption is settled last: the resource of reportButtonId, then the text in
    // reportButton, then whatever the loop left in the table.
    std::string report;
    if (m_params.reportButtonId && resources)
        report = LoadResourceString(strings, m_params.reportButtonId, MessageBoxLabelLength);
    if (report.empty())
        report = std::string(m_params.reportButton, strnlen(m_params.reportButton, MessageBoxLabelLength - 1));
    if (!report.empty())
        m_labels[LabelReport] = report;
}

// Base units of 8 pixels give a minimum of 38 * 8 / 4 = 76 pixels, or 88 in the modern look. A
// label 70 pixels wide needs 70 + 20 = 90. With a countdown each button gets 13 * 8 / 4 = 26 more,
// room for the seconds that OnTimer appends to the default one.
int CXDialogTemplate::LabelButtonWidth(HDC dc, const std::string &label) const {
    const bool modern = (m_params.options & MessageBoxModernLook) != 0;
    const int baseX = LOWORD(GetDialogBaseUnits());
    RECT rectangle = {0, 0, 0, 0};
    DrawTextA(dc, label.c_str(), -1, &rectangle, DT_CALCRECT | DT_SINGLELINE);
    const int minimum = MulDiv(38, baseX, 4) + (modern ? MulDiv(6, baseX, 4) : 0);
    int width = std::max(minimum, static_cast<int>(rectangle.right - rectangle.left) + 20);
    if (m_params.countdownSeconds > 0)
        width += MulDiv(13, baseX, 4);
    return width;
}

void CXDialogTemplate::AddItem(DWORD style, int x, int y, int width, int height, int id, WORD atom,
                               const std::string &text) {
    // Items past the limit are silently left out. The fullest box stays below it: five buttons,
    // help, report, icon, message and check box make 10.
    if (static_cast<int>(m_items.size()) >= MessageBoxMaxItems)
        return;
    const RECT rectangle = {x, y, x + width, y + height};
    m_items.push_back(std::make_unique<CXDialogItem>(style, rectangle, id, atom, text));
}

// Tells OnCommand whether Escape and the close box have a Cancel button to stand for. The list has
// to match the sets that get LabelCancel in Measure.
bool CXDialogTemplate::HasCancel() const {
    if (m_customButtons)
        return false;
    switch (m_type & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
    case MB_CANCELTRYCONTINUE:
    case MessageBoxSkipSkipAllCancel:
    case MessageBoxIgnoreIgnoreAllCancel:
        return true;
    default:
        return false;
    }
}

// Lays the box out in pixels, from top to bottom, with the font its controls will use. It also
// settles m_customButtons, m_okOnly, m_defaultId and m_checkBoxBit, on which the message handlers
// rely later.
void CXDialogTemplate::Measure() {
    const bool modern = (m_params.options & MessageBoxModernLook) != 0;
    const LONG units = GetDialogBaseUnits();
    const int baseX = LOWORD(units);
    const int baseY = HIWORD(units);
    const int buttonHeight = MulDiv(12, baseY, 8) + (modern ? MulDiv(1, baseY, 8) : 0);
    const int checkBoxHeight = MulDiv(10, baseY, 8);

    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = 340;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0);
    m_font = CreateFontIndirectA(&metrics.lfMessageFont);
    HDC dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HGDIOBJ previousFont = SelectObject(dc, m_font);

    // The buttons: the set's or the custom captions, then help and report.
    struct CButton {
        std::string label;
        int id;
    };
    std::vector<CButton> buttons;
    std::string custom;
    // The string resource comes first, the text in the parameters second. If both are empty, the
    // type's own button set is used.
    if (m_params.customButtonsId && !(m_type & MessageBoxNoResourceStrings))
        custom = LoadResourceString(m_params.stringModule ? m_params.stringModule : GetModuleHandleA(nullptr),
                                    m_params.customButtonsId, MessageBoxTextSize);
    if (custom.empty())
        custom = std::string(m_params.customButtons, strnlen(m_params.customButtons, MessageBoxTextSize));
    if (!custom.empty()) {
        m_customButtons = true;
        size_t start = 0;
        // "Save\nDiscard" makes two buttons with the ids MessageBoxCustom1 and MessageBoxCustom1 +
        // 1. What follows the fourth caption is dropped, and a line feed at the end makes one more
        // button with an empty caption.
        for (int id = MessageBoxCustom1; id < MessageBoxCustom1 + MessageBoxMaxCustomButtons; ++id) {
            const size_t end = custom.find('\n', start);
            buttons.push_back({custom.substr(start, end == std::string::npos ? std::string::npos : end - start), id});
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    } else {
        auto add = [&](EMessageBoxLabel label, int id) { buttons.push_back({m_labels[label], id}); };
        // The "to all" flags count only here, in the sets with Yes and No; the other sets ignore
        // them.
        auto yesNo = [&] {
            add(LabelYes, IDYES);
            if (m_type & MessageBoxYesToAll)
                add(LabelYesToAll, MessageBoxYesToAllResult);
            add(LabelNo, IDNO);
            if (m_type & MessageBoxNoToAll)
                add(LabelNoToAll, MessageBoxNoToAllResult);
        };
        switch (m_type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            add(LabelOK, IDOK);
            add(LabelCancel, IDCANCEL);
            break;
        case MB_ABORTRETRYIGNORE:
            add(LabelAbort, IDABORT);
            add(LabelRetry, IDRETRY);
            add(LabelIgnore, IDIGNORE);
            break;
        case MB_YESNOCANCEL:
            yesNo();
            add(LabelCancel, IDCANCEL);
            break;
        case MB_YESNO:
            yesNo();
            break;
        case MB_RETRYCANCEL:
            add(LabelRetry, IDRETRY);
            add(LabelCancel, IDCANCEL);
            break;
        case MB_CANCELTRYCONTINUE:
            add(LabelCancel, IDCANCEL);
            add(LabelTryAgain, IDTRYAGAIN);
            add(LabelContinue, IDCONTINUE);
            break;
        case MessageBoxContinueAbort:
            add(LabelContinue, IDCONTINUE);
            add(LabelAbort, IDABORT);
            break;
        case MessageBoxSkipSkipAllCancel:
            add(LabelSkip, MessageBoxSkip);
            add(LabelSkipAll, MessageBoxSkipAll);
            add(LabelCancel, IDCANCEL);
            break;
        case MessageBoxIgnoreIgnoreAllCancel:
            add(LabelIgnore, IDIGNORE);
            add(LabelIgnoreAll, MessageBoxIgnoreAll);
            add(LabelCancel, IDCANCEL);
            break;
        default:
            // Plain MB_OK lands here too, together with the type values not listed above.
            add(LabelOK, IDOK);
            m_okOnly = true;
            break;
        }
    }
    // Help and report follow custom captions as well as a set. They count in the default number
    // below, but pressing them does not close the box.
    if (m_type & MB_HELP)
        buttons.push_back({m_labels[LabelHelp], MessageBoxHelpId});
    if (m_params.reportCallback)
        buttons.push_back({m_labels[LabelReport], MessageBoxReportId});

    // MB_DEFBUTTON2 is 0x100, which gives 1 + 1 = 2, the second button. A number beyond the row
    // falls back to the first. The list cannot be empty here, since custom captions and each set
    // add at least one button.
    int defaultNumber = static_cast<int>((m_type & MB_DEFMASK) >> 8) + 1;
    if (defaultNumber > static_cast<int>(buttons.size()))
        defaultNumber = 1;
    m_defaultId = buttons[defaultNumber - 1].id;

    std::vector<int> widths;
    int rowWidth = 0;
    for (const CButton &button : buttons) {
        widths.push_back(LabelButtonWidth(dc, button.label));
        rowWidth += widths.back();
    }
    // Six pixels between neighbours: three buttons of 76 make 228 + 12 = 240.
    rowWidth += 6 * static_cast<int>(buttons.size() - 1);

    // The icon: the caller's, or the system's of the type's icon bits.
    const unsigned int iconBits = m_type & MB_ICONMASK;
    // The caller's icon wins over the icon bits, and its id over its name.
    if (m_params.iconId || m_params.iconName[0]) {
        const char *name = m_params.iconId ? MAKEINTRESOURCEA(m_params.iconId) : m_params.iconName;
        m_icon = LoadIconA(m_params.iconModule, name);
    } else if (iconBits) {
        // Icon bits other than the three named here show the exclamation mark.
        const char *name = iconBits == MB_ICONHAND       ? IDI_HAND
                           : iconBits == MB_ICONQUESTION ? IDI_QUESTION
                           : iconBits == MB_ICONASTERISK ? IDI_ASTERISK
                                                         : IDI_EXCLAMATION;
        m_icon = LoadIconA(nullptr, name);
    }
    const int iconWidth = GetSystemMetrics(SM_CXICON);
    const int iconHeight = GetSystemMetrics(SM_CYICON);

    // The message, wrapped within the width limit.
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    // On a screen 1920 pixels wide the message may take 640 when narrow, 950 in the modern look
    // and 1040 otherwise. An icon of 32 pixels then costs 32 + 16 = 48 of that.
    int limit = (m_params.options & MessageBoxNarrow) ? screenWidth / 3
                : modern                              ? screenWidth / 2 - 10
                                                      : screenWidth / 2 + 80;
    if (iconBits || m_icon)
        limit -= iconWidth + 16;
    RECT text = {0, 0, limit, 0};
    // Nothing is drawn: DT_CALCRECT sets the rectangle to the size of the wrapped text. A single
    // word wider than the limit widens it.
    DrawTextA(dc, m_text.c_str(), -1, &text, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    // Beside an icon of 32 pixels the text starts at 16 + 32 + 8 = 56, or at 72 in the modern
    // look; without one it starts at 16. The control is 28 pixels wider than the measured text.
    const int textLeft = 16 + (m_icon ? iconWidth + (modern ? 24 : 8) : 0);
    const int textTop = modern ? 32 : 16;
    m_textRectangle = {textLeft, textTop, textLeft + (text.right - text.left) + 28, textTop + (text.bottom - text.top)};
    int bottom = m_textRectangle.bottom;
    if (m_icon) {
        const int iconPosition = modern ? 24 : 8;
        AddItem(WS_CHILD | WS_VISIBLE, iconPosition, iconPosition, iconWidth + 2, iconHeight + 2, MessageBoxIconId,
                StaticAtom, std::string());
        // The buttons go below whichever ends lower, so a one-line message does not pull them up
        // beside the icon.
        bottom = std::max(bottom, iconPosition + iconHeight + 2);
    }
    // No prefix: the message was measured without one, and an ampersand in it stays as written.
    AddItem(WS_CHILD | WS_VISIBLE | SS_NOPREFIX, m_textRectangle.left, m_textRectangle.top,
            m_textRectangle.right - m_textRectangle.left, m_textRectangle.bottom - m_textRectangle.top,
            MessageBoxTextId, StaticAtom, m_text);

    const int buttonTop = bottom + ((m_icon || HasColors()) ? 14 : 5);

    int checkBoxLabel = -1;
    unsigned int checkBoxBit = 0;
    // A box has one check box at most: when several flags are set, the first in this order wins.
    for (unsigned int bit : {MessageBoxDontAskAgain, MessageBoxDontTellAgain, MessageBoxDontShowAgain}) {
        if (m_type & bit) {
            checkBoxBit = bit;
            checkBoxLabel = bit == MessageBoxDontAskAgain    ? LabelDontAskAgain
                            : bit == MessageBoxDontTellAgain ? LabelDontTellAgain
                                                             : LabelDontShowAgain;
            break;
        }
    }
    int checkBoxWidth = 0;
    if (checkBoxLabel >= 0) {
        RECT label = {0, 0, 0, 0};
        DrawTextA(dc, m_labels[checkBoxLabel].c_str(), -1, &label, DT_CALCRECT | DT_SINGLELINE);
        checkBoxWidth = (label.right - label.left) + 24;
    }

    // The widest of the message, the button row with 16 pixels on both sides and the check box
    // line decides.
    int width = std::max({static_cast<int>(m_textRectangle.right), rowWidth + 32, 17 + checkBoxWidth + 16});
    // In a box of 400 pixels a row of 240 starts at 400 - 240 - 16 = 144 on the right, or at 80
    // when centred.
    int x = (m_params.options & MessageBoxRightButtons) ? width - rowWidth - 16 : (width - rowWidth) / 2;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const DWORD style =
            WS_CHILD | WS_VISIBLE | WS_TABSTOP | (buttons[i].id == m_defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        AddItem(style, x, buttonTop, widths[i], buttonHeight, buttons[i].id, ButtonAtom, buttons[i].label);
        x += widths[i] + 6;
    }
    // The check box gets a line of its own under the buttons, so the height is set again when
    // there is one.
    int height = buttonTop + buttonHeight + 12;
    if (checkBoxLabel >= 0) {
        const int checkBoxTop = buttonTop + buttonHeight + 12;
        AddItem(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 17, checkBoxTop, checkBoxWidth, checkBoxHeight,
                MessageBoxCheckBoxId, ButtonAtom, m_labels[checkBoxLabel]);
        height = checkBoxTop + checkBoxHeight + 8;
    }
    m_checkBoxBit = checkBoxBit;

    m_style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_CENTER | DS_MODALFRAME;
    if (m_type & MB_SYSTEMMODAL)
        m_style |= DS_SYSMODAL;
    // Four dialog units make one base width and eight one base height. With base units of 8 by 16,
    // 400 by 200 pixels become 200 by 100 units.
    m_size = {width * 4 / baseX, height * 8 / baseY};

    // The message font leaves the context before the context goes; m_font itself lives on for the
    // controls.
    SelectObject(dc, previousFont);
    DeleteDC(dc);
}

// The in-memory template: a DLGTEMPLATE without menu, class or font, then every item on a 4-byte
// boundary with its class atom and its text in UTF-16.
HGLOBAL CXDialogTemplate::BuildTemplate() const {
    const LONG units = GetDialogBaseUnits();
    const int baseX = LOWORD(units);
    const int baseY = HIWORD(units);
    // The limit counts bytes of the ANSI text. An empty text makes the conversion return 0 and
    // comes out empty; the terminating zero is added by appendText.
    auto wide = [](const std::string &text, size_t limit) {
        const std::string cut = text.substr(0, limit);
        std::wstring result(cut.size() + 1, L'\0');
        const int length = MultiByteToWideChar(CP_ACP, 0, cut.c_str(), static_cast<int>(cut.size()), &result[0],
                                               static_cast<int>(result.size()));
        result.resize(length > 0 ? length : 0);
        return result;
    };
    std::vector<WORD> words;
    // Copies whole words only. Both template structures take 18 bytes, so either adds 9 words.
    auto append = [&words](const void *data, size_t bytes) {
        const auto *begin = static_cast<const WORD *>(data);
        words.insert(words.end(), begin, begin + bytes / sizeof(WORD));
    };
    auto appendText = [&words](const std::wstring &text) {
        for (wchar_t character : text)
            words.push_back(static_cast<WORD>(character));
        words.push_back(0);
    };
    DLGTEMPLATE dialog = {};
    dialog.style = m_style;
    // Has to equal the number of items appended below, because Windows reads exactly that many.
    dialog.cdit = static_cast<WORD>(m_items.size());
    dialog.cx = static_cast<short>(m_size.cx);
    dialog.cy = static_cast<short>(m_size.cy);
    append(&dialog, sizeof dialog);
    words.push_back(0); // no menu
    words.push_back(0); // the dialog class
    appendText(wide(m_caption, 1023));
    for (const auto &item : m_items) {
        // An odd word count is not a multiple of four bytes. The caption "A" gives 9 + 2 + 2 = 13
        // words, so one zero makes it 14, or 28 bytes.
        if (words.size() % 2)
            words.push_back(0);
        DLGITEMTEMPLATE control = {};
        control.style = item->m_style;
        // Back from pixels to dialog units, with the fraction dropped: x = 17 at a base width of 8
        // gives 68 / 8 = 8.
        control.x = static_cast<short>(item->m_rectangle.left * 4 / baseX);
        control.y = static_cast<short>(item->m_rectangle.top * 8 / baseY);
        control.cx = static_cast<short>((item->m_rectangle.right - item->m_rectangle.left) * 4 / baseX);
        control.cy = static_cast<short>((item->m_rectangle.bottom - item->m_rectangle.top) * 8 / baseY);
        control.id = static_cast<WORD>(item->m_id);
        append(&control, sizeof control);
        // 0xFFFF announces that the next word is a class atom and not the first letter of a class
        // name.
        words.push_back(0xFFFF);
        words.push_back(item->m_atom);
        appendText(wide(item->m_text, std::string::npos));
        words.push_back(0); // no creation data
    }
    // The block passes to the caller, and Run frees it with LocalFree.
    HGLOBAL memory = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, words.size() * sizeof(WORD));
    if (!memory)
        return nullptr;
    void *bytes = LocalLock(memory);
    memcpy(bytes, words.data(), words.size() * sizeof(WORD));
    LocalUnlock(memory);
    return memory;
}

// Shows the box and blocks until it has ended, though the window itself is created modeless. Gives
// IDCANCEL if the template gets no memory and -1 if the window cannot be created.
int CXDialogTemplate::Run() {
    HGLOBAL memory = BuildTemplate();
    if (!memory)
        return IDCANCEL;
    auto *dialogTemplate = static_cast<LPCDLGTEMPLATEA>(LocalLock(memory));
    HWND dialog = nullptr;
    {
        CScopedModuleActivationContext context;
        if (context.IsActive())
            dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), dialogTemplate, m_owner, DialogProcedure,
                                                reinterpret_cast<LPARAM>(this));
    }
    // The owner is enabled before the dialog is destroyed. In the other order Windows would find
    // it still disabled and activate some other window. The owner may have been destroyed while
    // the loop ran, hence IsWindow.
    auto finish = [&] {
        if (m_owner && IsWindow(m_owner))
            EnableWindow(m_owner, TRUE);
        if (dialog)
            DestroyWindow(dialog);
        LocalUnlock(memory);
        LocalFree(memory);
    };
    // Without finish, which would enable an owner that this box has not disabled.
    if (!dialog) {
        LocalUnlock(memory);
        LocalFree(memory);
        return -1;
    }
    if (m_owner)
        EnableWindow(m_owner, FALSE);
    // Handlers run inside the calls below and may call End, so the flag is looked at again after
    // each message and each wait.
    while (!m_ended) {
        MSG message;
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            WaitMessage();
            continue;
        }
        // Posted again for the caller's own loop, which has to see the quit request as well.
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        // Taken before the dialog handling, so that copying works whichever control has the focus.
        if (message.message == WM_KEYDOWN && CopyToClipboard(dialog, message))
            continue;
        // Handles Tab, Enter and Escape; Escape reaches OnCommand as IDCANCEL.
        if (!IsDialogMessageA(dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    finish();
    return m_result;
}

INT_PTR CALLBACK CXDialogTemplate::DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, GWLP_USERDATA, lParam);
        return reinterpret_cast<CXDialogTemplate *>(lParam)->OnInitDialog(dialog);
    }
    // Messages that come before WM_INITDIALOG find no object yet and get the default handling.
    auto *box = reinterpret_cast<CXDialogTemplate *>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
    if (!box)
        return 0;
    switch (message) {
    case WM_TIMER:
        box->OnTimer(dialog, wParam);
        return 1;
    // A click on the box or its title stops the countdown, and 0 leaves the click to the default
    // handling. A pressed button stops it through WM_COMMAND instead.
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
        box->StopCountdown(dialog);
        return 0;
    case WM_COMMAND:
        box->OnCommand(dialog, wParam);
        return 1;
    case WM_ERASEBKGND: {
        if (!box->HasColors())
            return 0;
        HDC dc = reinterpret_cast<HDC>(wParam);
        RECT client;
        GetClientRect(dialog, &client);
        // The whole area in the button colour first, then the part down to the end of the message
        // in the box's own colour, which leaves the button row in grey.
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        RECT area = client;
        area.bottom = box->m_textRectangle.bottom;
        FillRect(dc, &area, box->m_brush);
        // A dialog procedure hands back a message's result through this slot; 1 means that the
        // background has been erased.
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 1);
        return 1;
    }
    // The check box and the icon send this message too, and the id test leaves them in their
    // default colours.
    case WM_CTLCOLORSTATIC: {
        if (!box->HasColors() || GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) != MessageBoxTextId)
            return 0;
        HDC dc = reinterpret_cast<HDC>(wParam);
        const unsigned long text = box->m_params.textColor;
        const unsigned long background = box->m_params.backgroundColor;
        // The value -1 stands for the system's colour. The text background has to match the brush
        // returned below, or the letters would stand on stripes of another colour.
        SetTextColor(dc, text == static_cast<unsigned long>(-1) ? GetSysColor(COLOR_WINDOWTEXT) : text);
        SetBkColor(dc, background == static_cast<unsigned long>(-1) ? GetSysColor(COLOR_WINDOW) : background);
        return reinterpret_cast<INT_PTR>(box->m_brush);
    }
    default:
        return 0;
    }
}

// Takes the place of the static control's own procedure. It paints the icon held by the box, found
// through the parent's user data, and answers the other messages with 0.
LRESULT CALLBACK CXDialogTemplate::IconProcedure(HWND icon, UINT message, WPARAM, LPARAM) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(icon, &paint);
        if (auto *box = reinterpret_cast<CXDialogTemplate *>(GetWindowLongPtrA(GetParent(icon), GWLP_USERDATA)))
            DrawIcon(dc, 0, 0, box->m_icon);
        EndPaint(icon, &paint);
    }
    return 0;
}

INT_PTR CXDialogTemplate::OnInitDialog(HWND dialog) {
    if (HasColors()) {
        const unsigned long background = m_params.backgroundColor;
        m_brush =
            CreateSolidBrush(background == static_cast<unsigned long>(-1) ? GetSysColor(COLOR_WINDOW) : background);
    }
    // The template names no font, so the controls get it by message; they were measured with it
    // and would not fit another. The first loop stops at the first id without a control.
    const WPARAM font = reinterpret_cast<WPARAM>(m_font);
    for (int id = MessageBoxTextId; GetDlgItem(dialog, id); ++id)
        SendDlgItemMessageA(dialog, id, WM_SETFONT, font, FALSE);
    for (int id : {MessageBoxHelpId, MessageBoxReportId, MessageBoxCheckBoxId})
        SendDlgItemMessageA(dialog, id, WM_SETFONT, font, FALSE);
    // Sending to an id that the box does not have does nothing, so the range needs no check.
    for (int id = FirstButtonId; id <= LastButtonId; ++id)
        SendDlgItemMessageA(dialog, id, WM_SETFONT, font, FALSE);
    CheckDlgButton(dialog, MessageBoxCheckBoxId, BST_UNCHECKED);
    // Before the focus is set. OnTimer enables the buttons again when the time is up.
    if (m_disabled > 0)
        EnableButtons(dialog, false);
    SetFocus(GetDlgItem(dialog, m_defaultId));
    if (m_icon) {
        if (HWND icon = GetDlgItem(dialog, MessageBoxIconId))
            SetWindowLongPtrA(icon, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(IconProcedure));
    }
    if (m_type & MB_TOPMOST)
        SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (m_type & MB_SETFOREGROUND)
        SetForegroundWindow(dialog);
    // A position of 0, 0 means that none was given. The box is then centred on its owner: for an
    // owner from 100 to 900 and a box 400 wide, x is 100 + (800 - 400) / 2 = 300. Without an owner
    // DS_CENTER decides.
    if (m_params.x || m_params.y) {
        SetWindowPos(dialog, nullptr, m_params.x, m_params.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    } else if (m_owner) {
        RECT owner, box;
        GetWindowRect(m_owner, &owner);
        GetWindowRect(dialog, &box);
        const int x = owner.left + ((owner.right - owner.left) - (box.right - box.left)) / 2;
        const int y = owner.top + ((owner.bottom - owner.top) - (box.bottom - box.top)) / 2;
        SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    if (m_countdown > 0)
        SetTimer(dialog, CountdownTimer, 1000, nullptr);
    if (m_disabled > 0)
        SetTimer(dialog, DisabledTimer, 1000, nullptr);
    if (m_params.autoCloseSeconds > 0)
        SetTimer(dialog, AutoCloseTimer, static_cast<UINT>(m_params.autoCloseSeconds) * 1000u, nullptr);
    SetForegroundWindow(dialog);
    // The focus is set above.
    return FALSE;
}

// The class test leaves other kinds of control in the id range alone.
void CXDialogTemplate::EnableButtons(HWND dialog, bool enable) {
    for (int id = FirstButtonId; id <= LastButtonId; ++id) {
        HWND control = GetDlgItem(dialog, id);
        char className[16] = {};
        if (control && GetClassNameA(control, className, sizeof className) && lstrcmpiA(className, "Button") == 0)
            EnableWindow(control, enable ? TRUE : FALSE);
    }
    // Without this the close box could still end the box while its buttons are disabled.
    EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

// Runs on a click and on each command, also when there is no countdown. The timer has to go along
// with the number, since a tick that finds m_countdown at 0 presses the default button.
void CXDialogTemplate::StopCountdown(HWND dialog) {
    KillTimer(dialog, CountdownTimer);
    m_countdown = 0;
    if (!m_defaultText.empty())
        SetDlgItemTextA(dialog, m_defaultId, m_defaultText.c_str());
}

void CXDialogTemplate::OnTimer(HWND dialog, UINT_PTR timer) {
    switch (timer) {
    case CountdownTimer:
        // From 3 and the caption "OK", the ticks show "OK = 3", "OK = 2" and "OK = 1", and the
        // fourth presses the button.
        if (m_countdown > 0) {
            // Read once, at the first tick; later ticks would read back a caption that already
            // carries a number.
            if (m_defaultText.empty()) {
                char text[MessageBoxLabelLength] = {};
                GetDlgItemTextA(dialog, m_defaultId, text, sizeof text);
                m_defaultText = text;
            }
            char shown[MessageBoxLabelLength + 16];
            snprintf(shown, sizeof shown, "%s = %d", m_defaultText.c_str(), m_countdown);
            SetDlgItemTextA(dialog, m_defaultId, shown);
            --m_countdown;
        } else {
            KillTimer(dialog, CountdownTimer);
            // Sent as a command, so that it takes the same way as a click. OnCommand reads the id
            // from the low word and the flag from the whole value.
            SendMessageA(dialog, WM_COMMAND,
                         static_cast<WPARAM>(static_cast<unsigned int>(m_defaultId) | MessageBoxCountdownEnded), 0);
        }
        break;
    case DisabledTimer:
        // The title counts the seconds after the caption, and the tick that finds 0 restores it
        // and enables the buttons.
        if (m_disabled > 0) {
            const std::string title = m_caption + " " + std::to_string(m_disabled);
            SetWindowTextA(dialog, title.c_str());
            --m_disabled;
        } else {
            KillTimer(dialog, DisabledTimer);
            EnableButtons(dialog, true);
            SetWindowTextA(dialog, m_caption.c_str());
            RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        }
        break;
    case AutoCloseTimer:
        KillTimer(dialog, AutoCloseTimer);
        // Goes past OnCommand, so the result carries no check box flag even if the box is ticked.
        End(dialog, MessageBoxNoButton);
        break;
    default:
        break;
    }
}

void CXDialogTemplate::OnCommand(HWND dialog, WPARAM wParam) {
    const bool countdownEnded = (wParam & MessageBoxCountdownEnded) != 0;
    // Any command ends the countdown, so help, report and the check box also give the user time to
    // think.
    StopCountdown(dialog);
    const int id = LOWORD(wParam);
    switch (id) {
    // Comes from the Cancel button, Escape and the close box. With Yes and No alone the answer is
    // MessageBoxNoButton. The check box flag is not added on this path.
    case IDCANCEL:
        End(dialog, HasCancel() ? IDCANCEL : m_okOnly ? IDOK : MessageBoxNoButton);
        break;
    case IDCLOSE:
    // Ticking leaves the box open; the state is read when a button ends it.
    case MessageBoxCheckBoxId:
        break;
    case MessageBoxHelpId: {
        char path[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, path, MAX_PATH);
        std::string help = path;
        // "C:\App\tool.exe" becomes "C:\App\tool.hlp". A dot counts only after the last separator,
        // so "C:\my.app\tool" keeps its folder and just gains ".hlp".
        const size_t dot = help.find_last_of('.');
        const size_t slash = help.find_last_of("\\/");
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
            help.erase(dot);
        help += ".hlp";
        const int context = m_params.helpContextId;
        if (context)
            WinHelpA(dialog, help.c_str(), HELP_CONTEXT, static_cast<ULONG_PTR>(context));
        else
            WinHelpA(dialog, help.c_str(), HELP_PARTIALKEY, reinterpret_cast<ULONG_PTR>(""));
        break;
    }
    case MessageBoxReportId:
        // The callback gets the message as shown, already loaded if it was a resource id. It runs
        // on the box's thread, and the box stays open afterwards.
        if (m_params.reportCallback)
            m_params.reportCallback(m_text.c_str(), m_params.reportValue);
        break;
    default: {
        // The result is the button's id with flags added: Yes with "Don't ask me again" ticked
        // gives IDYES | MessageBoxDontAskAgain. A caller that allows the check box or a countdown
        // has to mask the flags before comparing ids.
        unsigned int result = static_cast<unsigned int>(id);
        if (countdownEnded)
            result |= MessageBoxCountdownEnded;
        if (m_checkBoxBit && IsDlgButtonChecked(dialog, MessageBoxCheckBoxId) == BST_CHECKED)
            result |= m_checkBoxBit;
        End(dialog, static_cast<int>(result));
        break;
    }
    }
}

// Only records the answer. The window stays alive until Run leaves its loop and destroys it, so
// handlers may go on using it after this call.
void CXDialogTemplate::End(HWND dialog, int result) {
    m_result = result;
    m_ended = true;
    // Wakes the box's loop when the end came from a message sent by another thread.
    PostMessageA(dialog, WM_NULL, 0, 0);
}

// Ctrl+C copies the box as text: its title, its message and its buttons' labels between rules.
bool CXDialogTemplate::CopyToClipboard(HWND dialog, const MSG &message) const {
    // The state is negative while the key is down. A false result sends the key on to the normal
    // dialog handling.
    if (message.wParam != 'C' || GetKeyState(VK_CONTROL) >= 0)
        return false;
    std::string text = CopyRule;
    char buffer[4001] = {};
    // The title is cut at 1000 characters, the message below at 4000.
    GetWindowTextA(dialog, buffer, 1001);
    text += buffer;
    text += "\r\n";
    text += CopyRule;
    GetDlgItemTextA(dialog, MessageBoxTextId, buffer, 4001);
    text += buffer;
    text += "\r\n";
    text += CopyRule;
    // The check box is of the class "Button" as well, so its label is copied along with the
    // buttons' captions.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char className[16] = {};
        if (!GetClassNameA(child, className, sizeof className) || lstrcmpiA(className, "Button") != 0)
            continue;
        GetWindowTextA(child, buffer, 4001);
        // Ampersands are left out: "Y&es to All" is copied as "Yes to All".
        for (const char *c = buffer; *c; ++c)
            if (*c != '&')
                text += *c;
        text += "   ";
    }
    text += "\r\n";
    text += CopyRule;
    // With its terminating zero the copied text takes 8192 bytes at most.
    text.resize(std::min<size_t>(text.size(), 8191));
    if (OpenClipboard(dialog)) {
        EmptyClipboard();
        if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
            memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
            GlobalUnlock(memory);
            // On success the clipboard owns the memory, so it is freed only when the call fails.
            if (!SetClipboardData(CF_TEXT, memory))
                GlobalFree(memory);
        }
        CloseClipboard();
    }
    // Also when the clipboard could not be opened: the key counts as handled.
    return true;
}

} // namespace

// Gives 0 without showing a box when the modal wait is refused; otherwise the result of Run or,
// for a system-modal error, of the system's own box.
int ShowTemplateMessageBox(HWND owner, const char *text, const char *caption, unsigned int type,
                           const CMessageBoxParams *params) {
    System::CModalWaitScope waiting;
    if (!waiting.IsAllowed())
        return 0;
    // The popup last active under the thread's active window, so that a box raised from another
    // dialog belongs to that dialog and disables it.
    if (!owner) {
        if (HWND active = GetActiveWindow())
            owner = GetLastActivePopup(active);
    }
    // On this path the extra parameters play no part.
    if ((type & MB_SYSTEMMODAL) && (type & MB_ICONMASK) == MB_ICONERROR)
        return MessageBoxA(owner, text, caption, type);
    CMessageBoxParams copy = params ? *params : CMessageBoxParams();
    // Replaced, not clamped: 999 stays, while 1000 and more become 10. The same holds for the
    // disabled time below.
    if (copy.countdownSeconds >= 1000)
        copy.countdownSeconds = 10;
    if (copy.disabledSeconds >= 1000)
        copy.disabledSeconds = 10;
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    // From major version 6 on the box gets the modern look even if the caller did not ask for it.
    if (GetVersionExA(&version) && version.dwMajorVersion > 5)
        copy.options |= MessageBoxModernLook;
    // Only a null caption becomes "Error"; an empty one stays empty.
    CXDialogTemplate box(owner, text ? text : "", caption ? caption : "Error", type, copy);
    if (!(type & MessageBoxNoSound))
        MessageBeep(type & MB_ICONMASK);
    return box.Run();
}

} // namespace Wexel::GUI
