/*
 * Drives a native "ComboBox" in drop-down list style by sending it messages; items and selection
 * are not mirrored in members, so the window must exist before they are filled in. The font is the
 * exception: it is held in m_font and given to the window on creation. Notifications arrive as
 * reflected WM_COMMAND messages, are translated into calls on the derived class's handler, and
 * then go on to CWidget unless the handler deleted the list.
 */
#include "Wexel/GUI/Controls/DropDownList.h"

#include <windows.h>

#include "Wexel/GUI/Controls/NativeControl.h"
#include "Wexel/GUI/Events/Event.h"
#include "Wexel/GUI/Native/CommonControls.h"

namespace Wexel::GUI::Widgets {

CDropDownListWidgetBase::CDropDownListWidgetBase() {
    CWidget::SetSize(Core::C2DSize(75, 23));
}

CDropDownListWidgetBase::~CDropDownListWidgetBase() = default;

bool CDropDownListWidgetBase::CreateInParent(IWidget &parent) {
    IsolationAwareInitCommonControls();
    // Not sorted: the items stay in the order they are added.
    const bool created =
        CreateControl(WS_EX_CLIENTEDGE, "ComboBox", "", WS_CHILD | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, &parent);
    if (!created)
        return false;
    // A font set before creation, or kept from a former window, wins over the stock one.
    if (HFONT font = m_font.GetHandle())
        SendMessageA(m_handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    else
        SetStockGUIFont(m_handle);
    return true;
}

int CDropDownListWidgetBase::InitStorage(int items, int bytes) {
    return static_cast<int>(SendMessageA(m_handle, CB_INITSTORAGE, items, bytes));
}

// Failure is CB_ERR (-1) or CB_ERRSPACE (-2), so test for a negative result rather than for -1
// alone.
int CDropDownListWidgetBase::AddString(const char *text) {
    return static_cast<int>(SendMessageA(m_handle, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

// An index of -1 appends. The items from the given index on move up by one, so indices remembered
// by callers shift.
int CDropDownListWidgetBase::InsertString(int index, const char *text) {
    return static_cast<int>(SendMessageA(m_handle, CB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text)));
}

int CDropDownListWidgetBase::DeleteString(int index) {
    return static_cast<int>(SendMessageA(m_handle, CB_DELETESTRING, index, 0));
}

void CDropDownListWidgetBase::ResetContent() {
    SendMessageA(m_handle, CB_RESETCONTENT, 0, 0);
}

// The control also answers CB_ERR (-1) when asked to clear the selection with -1, so that result
// is a failure only for other indices.
int CDropDownListWidgetBase::SetCurSel(int index) {
    return static_cast<int>(SendMessageA(m_handle, CB_SETCURSEL, index, 0));
}

int CDropDownListWidgetBase::GetCurSel() {
    return static_cast<int>(SendMessageA(m_handle, CB_GETCURSEL, 0, 0));
}

int CDropDownListWidgetBase::GetCount() {
    return static_cast<int>(SendMessageA(m_handle, CB_GETCOUNT, 0, 0));
}

void CDropDownListWidgetBase::SetFont(const Graphics::IFont &font) {
    m_font.Set(m_handle, font);
}

Graphics::IFont *CDropDownListWidgetBase::GetFont() {
    return m_font.Get(m_handle);
}

// The selection's handlers may delete the list (IObject).
void CDropDownListWidgetBase::DispatchNativeEvent(const INativeEvent &event) {
    const Core::CDeletionWatch::CScope alive(m_deletionWatch);
    if (event.GetMessageId() == ReflectedCommand) {
        switch (GetCommandCode(event)) {
        case CBN_SELCHANGE:
            // The control has already moved its selection when it sends CBN_SELCHANGE, so
            // GetCurSel gives the new index.
            GetEventsHandler().OnSelectionChanged(GetCurSel());
            break;
        case CBN_SELENDOK:
            GetEventsHandler().OnSelEndOk();
            break;
        case CBN_SELENDCANCEL:
            GetEventsHandler().OnSelEndCancel();
            break;
        default:
            break;
        }
        // One test serves the three notifications; after a deletion even the base dispatch would
        // use a dead object.
        if (alive.IsDeleted())
            return;
    }
    CWidget::DispatchNativeEvent(event);
}

} // namespace Wexel::GUI::Widgets
