/*
 * Asks the user for one entry of a list and returns its index. Items and prompt are collected
 * first; Run then creates the window, OnCreate copies the items into the native list and lays the
 * controls out, and RunModal lasts until the window is destroyed. The answer travels through m_ok
 * and m_selection, which Run resets beforehand and reads afterwards. Items must be added before
 * the window is created, as OnCreate is the only place that hands them to the list.
 */
#include "Wexel/GUI/Dialogs/DropDownDialog.h"

#include <windows.h>

#include "Wexel/Core/Events/Command.h"
#include "Wexel/GUI/Layout/GroupLayoutCell.h"
#include "Wexel/GUI/Layout/LayoutOptions.h"
#include "Wexel/GUI/Widgets/WidgetLayoutCell.h"
#include "Wexel/GUI/Widgets/WidgetWindowRoutines.h"

#include <cstring>

namespace Wexel::GUI::Dialogs {

CDropDownDialog::CDropDownDialog()
    : CWidgetEventsTarget(&CWindow::GetEventsTarget()), m_prompt(false), m_promptHost(&m_prompt, false) {
    Graphics::CTextDrawer &drawer = m_prompt.GetTextDrawer();
    // The prompt paints its own background, so it takes the system's button face colour.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    drawer.SetBackgroundColor(Graphics::CRGBColor(GetRValue(face), GetGValue(face), GetBValue(face)));
    drawer.SetAutoSize(true);
    m_okButton.SetText("Ok");
    m_cancelButton.SetText("Cancel");
    GetDefaultButtonManager().AddButton(&m_okButton);
    GetDefaultButtonManager().AddButton(&m_cancelButton);
    SetCloseOnEscape(true);
}

CDropDownDialog::~CDropDownDialog() {
    // The manager belongs to a base class and so outlives the button members; it must let go of
    // their addresses first.
    GetDefaultButtonManager().RemoveAllButtons();
    // The commands exist only if OnCreate got that far. As later members they are destroyed before
    // the buttons, so they have to be taken off the click events here.
    if (m_okCommand)
        m_okButton.GetClickEvent().RemoveListener(*m_okCommand);
    if (m_cancelCommand)
        m_cancelButton.GetClickEvent().RemoveListener(*m_cancelCommand);
}

void CDropDownDialog::AddItem(const char *text) {
    m_items.emplace_back(text ? text : "");
    // Tracks the longest text in bytes for InitStorage: after "Piano" and "Organ 2" it is 7.
    if (text && static_cast<int>(std::strlen(text)) > m_longest)
        m_longest = static_cast<int>(std::strlen(text));
}

void CDropDownDialog::SetPrompt(const char *text) {
    m_prompt.GetTextValue().SetValue(text ? text : "");
}

bool CDropDownDialog::Create(HWND__ *owner) {
    return CreateDialogWindow(owner, 0);
}

bool CDropDownDialog::OnCreate(const IWindowCreateEvent &event) {
    CWidgetEventsTarget::OnCreate(event);
    IWidget *content = GetContent();
    if (!content)
        return false;

    m_list.CreateChildObject(*content);
    m_list.InitStorage(static_cast<int>(m_items.size()), m_longest);
    for (const Core::CString &item : m_items)
        m_list.AddString(item.GetCString());
    m_list.SetCurSel(0);

    m_okButton.CreateChildObject(*content);
    m_cancelButton.CreateChildObject(*content);
    m_promptHost.CreateChildObject(*content);
    GetDefaultButtonManager().SetDefaultButton(&m_okButton);

    // The layout sets the window's size, so centring has to come after it.
    BuildLayout(*content);
    CenterWindow(*this);

    // OnCreate runs again if the window is made anew. The buttons keep their listeners, and adding
    // them twice would answer one click twice.
    if (!m_okCommand) {
        m_okCommand = std::make_unique<Core::TCommand<CDropDownDialog>>(this, &CDropDownDialog::OnOk);
        m_okButton.GetClickEvent().AddListener(*m_okCommand);
        m_cancelCommand = std::make_unique<Core::TCommand<CDropDownDialog>>(this, &CDropDownDialog::OnCancel);
        m_cancelButton.GetClickEvent().AddListener(*m_cancelCommand);
    }
    m_list.SetFocus(true);
    return true;
}

// A column of the prompt, the list at the full inner width, a gap and the buttons on the right;
// the window's client area takes the column's size.
void CDropDownDialog::BuildLayout(IWidget &content) {
    // The cells are needed only during this call; they size and place the widgets and are then
    // discarded.
    CWidgetLayoutCell root(&content, 20, 10, 5, Layout::kVertical);
    CWidgetLayoutCell prompt(&m_promptHost, 0, 0, 0, Layout::kVertical);
    CWidgetLayoutCell list(&m_list, 0, 0, 0, Layout::kVertical);
    Layout::CGroupLayoutCell gap(Core::C2DSize(0, 0), 0, 0, 0, Layout::kVertical);
    Layout::CGroupLayoutCell buttons(Core::C2DSize(0, 0), 0, 0, 10, Layout::kHorizontal);
    CWidgetLayoutCell ok(&m_okButton, 0, 0, 0, Layout::kVertical);
    CWidgetLayoutCell cancel(&m_cancelButton, 0, 0, 0, Layout::kVertical);

    const Layout::CLayoutOptions centred;
    Layout::CLayoutOptions fullWidth;
    fullWidth.SetWidthFraction(1.0f);
    Layout::CLayoutOptions right;
    right.SetHAlign(2);
    buttons.AddCell(&ok, centred, 0);
    buttons.AddCell(&cancel, centred, 0);
    root.AddCell(&prompt, centred, 0);
    root.AddCell(&list, fullWidth, 0);
    root.AddCell(&gap, centred, 0);
    root.AddCell(&buttons, right, 0);
    root.SetAutoWidth(true);
    root.SetAutoHeight(true);
    // Sizes are worked out once the tree is complete, and placing the cells relies on them.
    root.UpdateSize();
    root.Place(Core::C2DPoint(0, 0), Core::C2DPoint(0, 0));
    // Locals are destroyed in reverse order, the root last, so it drops its pointers while the
    // cells still exist.
    root.Clear();
}

bool CDropDownDialog::Run(int &selection) {
    // Closing the window without a button skips Finish, and these values are then the answer.
    m_selection = -1;
    m_ok = false;
    selection = -1;
    if (!IsCreated() && !Create(nullptr))
        return false;
    RunModal(true);
    selection = m_selection;
    return m_ok;
}

void CDropDownDialog::OnOk() {
    Finish(true);
}

void CDropDownDialog::OnCancel() {
    Finish(false);
}

void CDropDownDialog::Finish(bool ok) {
    m_ok = ok;
    // Read before Destroy, which takes the list's window with it. Cancel records the entry too, so
    // the selection can be 0 or more while Run returns false; callers go by the return value.
    m_selection = m_list.GetCurSel();
    Destroy();
}

} // namespace Wexel::GUI::Dialogs
