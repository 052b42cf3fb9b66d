/*
 * Wraps a native Win32 menu whose items carry heap-allocated records, so the native menu itself is
 * the only list of items. The Add methods append at the end, hang a record on the new item
 * (separators get none) and connect it to its action or sub-menu. When an item is chosen, Windows
 * sends its menu handle and position; HandleMenuCommand finds the record from these, runs the
 * action and notifies the owning menu, whose parents hear of it through their m_forward commands.
 * Positions are stored in the records, so this code appends items singly but removes them only all
 * together.
 */
#include "Wexel/GUI/Menus/Menu.h"

#include "Wexel/Core/Ownership/Ownership.h"
#include "Wexel/Core/System/Sync/ModalWait.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/GUI/Menus/Application.h"
#include "Wexel/GUI/Widgets/Object.h"

#include <windows.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

namespace Wexel::GUI {

using DataModel::Objects::IConstAction;

namespace {

// Tells a CItemData apart from other item data: CItemData::Of compares it before handing out a
// record, and the destructor clears it.
constexpr uint32_t MenuItemSignature = 0x49746D44;

// Every "&" doubled: a label never carries a mnemonic.
std::string MenuLabelOf(const char *text) {
    // "Save & Exit" becomes "Save && Exit", which Windows draws with a single "&". A null text
    // gives an empty label.
    std::string label;
    for (const char *c = text; c && *c; ++c) {
        label += *c;
        if (*c == '&')
            label += '&';
    }
    return label;
}

} // namespace

// The record of one item (separators have none), hung on the native item as its item data.
class CMenuBase::CItemData {
public:
    // The owned flag covers whichever of action and subMenu is given. The position must be the one
    // the item is about to get, because SyncEnable uses it later without searching for the item.
    CItemData(CMenuBase &owner, IConstAction *action, IMenu *subMenu, bool owned, int position)
        : m_action(action, owned ? 1 : 0), m_subMenu(subMenu, owned ? 1 : 0),
          m_enableSync(this, &CItemData::SyncEnable), m_position(position), m_owner(owner) {
        if (action)
            action->GetEnableChangedEvent().AddListener(m_enableSync);
        // The listener is the owner's m_forward, not a command of this record, so a choice in the
        // sub-menu goes straight to the owner's item-chosen event and from there to the next menu
        // up.
        if (subMenu)
            subMenu->GetItemChosenEvent().AddListener(owner.m_forward);
        m_connected = true;
    }
    CItemData(const CItemData &) = delete;
    CItemData &operator=(const CItemData &) = delete;
    // The body runs before the members are destroyed, so the listeners come off while the action
    // and sub-menu are still held. An accelerator id of -1 means that none was registered.
    ~CItemData() {
        Disconnect();
        m_signature = 0;
        if (m_acceleratorId != -1) {
            if (CApplication *application = GetCurrentApplication())
                application->RemoveAccelerator(m_acceleratorId);
        }
    }

    // The record of a native item, or null when the item cannot be read or is none of ours.
    static CItemData *Of(HMENU menu, int position) {
        // A separator has null item data and so gives null here, as does a position past the end.
        // Callers must expect both.
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_DATA;
        if (!menu || !GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info))
            return nullptr;
        auto *data = reinterpret_cast<CItemData *>(info.dwItemData);
        return data && data->m_signature == MenuItemSignature ? data : nullptr;
    }

    // The flag makes a second call do nothing, so DisconnectItems can run first and the destructor
    // later without removing a listener twice.
    void Disconnect() {
        if (!m_connected)
            return;
        if (m_action)
            m_action->GetEnableChangedEvent().RemoveListener(m_enableSync);
        if (m_subMenu)
            m_subMenu->GetItemChosenEvent().RemoveListener(m_owner.m_forward);
        m_connected = false;
    }

    // Runs when the action reports a change of its enabled state; the state is read afresh from
    // the action.
    void SyncEnable() { m_owner.EnableItem(m_position, m_action->IsEnabled()); }

    void NotifyOwner() { m_owner.NotifyItemChosen(); }

    uint32_t m_signature = MenuItemSignature;
    Core::TOwnership<IConstAction> m_action;
    Core::TOwnership<IMenu> m_subMenu;
    Core::TCommand<CItemData> m_enableSync;
    // Stays right because items are appended at the end and taken out all together, so no item
    // shifts to another position.
    int m_position;
    int m_acceleratorId = -1;
    CMenuBase &m_owner;
    bool m_connected = false;
};

// Without MNS_NOTIFYBYPOS Windows would send WM_COMMAND with an item id; with it, WM_MENUCOMMAND
// carries the position and the menu handle that HandleMenuCommand needs.
CMenuBase::CMenuBase(HMENU handle, const char *title)
    : m_handle(handle), m_forward(this, &CMenuBase::NotifyItemChosen) {
    if (title)
        m_title.Assign(title);
    MENUINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = MIM_STYLE;
    info.dwStyle = MNS_NOTIFYBYPOS;
    SetMenuInfo(m_handle, &info);
    GetMenuInfo(m_handle, &info);
}

CMenuBase::~CMenuBase() {
    if (!m_handle)
        return;
    // Going from last to first keeps the remaining positions valid. RemoveMenu detaches a sub-menu
    // without destroying its handle, which DestroyMenu below would otherwise do; the sub-menu's
    // own object destroys it. The record is deleted once no native item points to it.
    for (int position = GetMenuItemCount(m_handle) - 1; position >= 0; --position) {
        CItemData *data = GetItemData(position);
        RemoveMenu(m_handle, static_cast<UINT>(position), MF_BYPOSITION);
        delete data;
    }
    DestroyMenu(m_handle);
    m_handle = nullptr;
}

CMenuBase::CItemData *CMenuBase::GetItemData(int position) {
    return CItemData::Of(m_handle, position);
}

// The mask decides which of the filled fields Windows reads. In a menu of three items the new one
// gets position 3 and id 4.
int CMenuBase::InsertItem(unsigned int mask, unsigned int type, const char *label, CItemData *data, HMENU subMenu) {
    const int position = GetMenuItemCount(m_handle);
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = mask;
    info.fType = type;
    info.wID = static_cast<UINT>(position + 1);
    if (label) {
        info.dwTypeData = const_cast<char *>(label);
        info.cch = static_cast<UINT>(strlen(label));
    }
    info.dwItemData = reinterpret_cast<ULONG_PTR>(data);
    info.hSubMenu = subMenu;
    InsertMenuItemA(m_handle, static_cast<UINT>(position), TRUE, &info);
    return position;
}

// Text "Open" with shortcut "O" gives "Open", a tab and "Ctrl+O"; the tab sets the shortcut in its
// own column. When both are null the item gets no string. The record has neither action nor
// sub-menu and serves to notify the owner when the item is chosen.
int CMenuBase::AddItem(const char *text, const char *shortcut) {
    std::string label = MenuLabelOf(text);
    if (shortcut && *shortcut) {
        label += "\tCtrl+";
        label += shortcut;
    }
    const int position = GetMenuItemCount(m_handle);
    auto *data = new CItemData(*this, nullptr, nullptr, true, position);
    return InsertItem(MIIM_FTYPE | MIIM_STRING | MIIM_DATA | MIIM_ID, MFT_STRING,
                      text || shortcut ? label.c_str() : nullptr, data, nullptr);
}

// Returns -1 and adds nothing for a null action. The shortcut is registered before the label is
// finished, so the label shows it only if the application accepted it: "s" gives "Ctrl+S" and "S"
// gives "Ctrl+Shift+S".
int CMenuBase::AddCommandItem(IConstAction *action, bool owned, const char *shortcut) {
    if (!action)
        return -1;
    const char *name = action->GetInfo().GetName();
    std::string label = MenuLabelOf(name);
    int accelerator = -1;
    CApplication *application = GetCurrentApplication();
    if (application && shortcut && *shortcut) {
        accelerator = application->AddAccelerator(shortcut[0], action);
        if (accelerator >= 0) {
            label += "\tCtrl+";
            if (shortcut[0] >= 'A' && shortcut[0] <= 'Z')
                label += "Shift+";
            label += static_cast<char>(toupper(static_cast<unsigned char>(shortcut[0])));
        }
    }
    const int position = GetMenuItemCount(m_handle);
    auto *data = new CItemData(*this, action, nullptr, owned, position);
    // Hands the accelerator to the record, whose destructor takes it away from the application
    // again.
    data->m_acceleratorId = accelerator;
    InsertItem(MIIM_FTYPE | MIIM_BITMAP | MIIM_STRING | MIIM_DATA | MIIM_ID, MFT_STRING,
               name || shortcut ? label.c_str() : nullptr, data, nullptr);
    // The listener reports later changes only, so the starting state is set here, once the native
    // item exists.
    EnableItem(position, action->IsEnabled());
    return position;
}

int CMenuBase::AddSeparator() {
    return InsertItem(MIIM_FTYPE | MIIM_DATA, MFT_SEPARATOR, nullptr, nullptr, nullptr);
}

// The sub-menu's native handle is attached to the item, while the record holds the sub-menu object
// and follows its choices. A null menu adds nothing and returns -1.
int CMenuBase::AddSubMenu(IMenu *menu, bool owned) {
    if (!menu)
        return -1;
    const char *title = menu->GetTitle();
    const std::string label = MenuLabelOf(title);
    const int position = GetMenuItemCount(m_handle);
    auto *data = new CItemData(*this, nullptr, menu, owned, position);
    return InsertItem(MIIM_FTYPE | MIIM_BITMAP | MIIM_STRING | MIIM_DATA | MIIM_SUBMENU | MIIM_ID, MFT_STRING,
                      title ? label.c_str() : nullptr, data, menu->GetHandle());
}

// Recursion matters for borrowed sub-menus, which outlive the record. It must come before the
// delete, since an owned sub-menu goes away with its record. Deleting the null record of a
// separator does nothing.
void CMenuBase::RemoveAllItems(bool recursive) {
    if (!m_handle)
        return;
    for (int position = GetMenuItemCount(m_handle) - 1; position >= 0; --position) {
        CItemData *data = GetItemData(position);
        if (data && recursive && data->m_subMenu)
            data->m_subMenu->RemoveAllItems(true);
        RemoveMenu(m_handle, static_cast<UINT>(position), MF_BYPOSITION);
        delete data;
    }
}

// Afterwards the items still run their actions when chosen, but their gray state no longer follows
// the action and choices in sub-menus no longer reach this menu. Accelerators stay registered
// until the records are deleted.
void CMenuBase::DisconnectItems(bool recursive) {
    if (!m_handle)
        return;
    for (int position = GetMenuItemCount(m_handle) - 1; position >= 0; --position) {
        CItemData *data = GetItemData(position);
        if (!data)
            continue;
        if (recursive && data->m_subMenu)
            data->m_subMenu->DisconnectItems(true);
        data->Disconnect();
    }
}

// The state is read first and only the check bit changed, so a grayed item stays grayed. A
// position with no item gives false.
bool CMenuBase::CheckItem(int position, bool checked) {
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE;
    if (!GetMenuItemInfoA(m_handle, static_cast<UINT>(position), TRUE, &info))
        return false;
    info.fState = checked ? (info.fState | MFS_CHECKED) : (info.fState & ~MFS_CHECKED);
    return SetMenuItemInfoA(m_handle, static_cast<UINT>(position), TRUE, &info) != FALSE;
}

// Changes the gray bits alone, keeping a check mark. It does not touch the action, whose next
// enable change overwrites a state set here by hand while the record is connected.
bool CMenuBase::EnableItem(int position, bool enabled) {
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE;
    if (!GetMenuItemInfoA(m_handle, static_cast<UINT>(position), TRUE, &info))
        return false;
    info.fState = enabled ? (info.fState & ~MFS_GRAYED) : (info.fState | MFS_GRAYED);
    return SetMenuItemInfoA(m_handle, static_cast<UINT>(position), TRUE, &info) != FALSE;
}

Core::ICommand *CMenuBase::GetItemCommand(int position) {
    CItemData *data = GetItemData(position);
    return data ? data->m_action.Get() : nullptr;
}

CMenu::CMenu(const char *title) : CMenuBase(CreateMenu(), title) {}

CPopupMenu::CPopupMenu() : CMenuBase(CreatePopupMenu(), nullptr) {}

// Returns only after the chosen item has run, since the choice is taken from the message queue
// here instead of waiting for the caller's message loop.
int CPopupMenu::Track(HWND window, const Core::C2DPoint &point) {
    {
        // The scope ends as soon as the menu closes, so the action below runs outside the modal
        // wait.
        System::CModalWaitScope waiting;
        if (!waiting.IsAllowed())
            return -1;
        TrackPopupMenu(GetHandle(), TPM_RIGHTBUTTON, point.x, point.y, 0, window, nullptr);
    }
    MSG message;
    // TrackPopupMenu leaves the choice as a posted WM_MENUCOMMAND; no such message means that the
    // menu was dismissed.
    if (!PeekMessageA(&message, window, WM_MENUCOMMAND, WM_MENUCOMMAND, PM_REMOVE))
        return -1;
    // PeekMessage also returns messages for child windows of the window. Those, and items without
    // a record, are dispatched to their window procedure and count as -1 here.
    if (message.hwnd == window) {
        const int position = HandleMenuCommand(message);
        if (position != -1)
            return position;
    }
    DispatchMessageA(&message);
    return -1;
}

int CPopupMenu::Popup(IObject *owner, const Core::C2DPoint &point) {
    return Track(owner ? owner->GetOwnerHandle() : nullptr, point);
}

// The message names the menu that directly holds the item, so a choice in a sub-menu starts there
// and travels upwards through the events.
int HandleMenuCommand(const MSG &message) {
    if (message.message != WM_MENUCOMMAND)
        return -1;
    const int position = static_cast<int>(message.wParam);
    HMENU menu = reinterpret_cast<HMENU>(message.lParam);
    CMenuBase::CItemData *data = CMenuBase::CItemData::Of(menu, position);
    if (!data)
        return -1;
    if (data->m_action)
        data->m_action->Execute();
    // The action may have rebuilt or deleted the menu: its record is read again.
    if (CMenuBase::CItemData *after = CMenuBase::CItemData::Of(menu, position))
        after->NotifyOwner();
    // The position is returned even when the action removed the item. If it emptied the menu, the
    // second lookup finds nothing and no event is sent; if it refilled the menu, the record now at
    // that position notifies its owner.
    return position;
}

} // namespace Wexel::GUI
