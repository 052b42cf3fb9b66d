#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Graphics/Geometry/2DGeometry.h"

struct HMENU__;
struct HWND__;
struct tagMSG;

namespace Wexel::DataModel::Objects {
class IConstAction;
}

namespace Wexel::GUI {

class IObject;

// A menu: plain text items, items that run a data-model action, separators and sub-menus, all
// addressed by their position. Choosing any item, in the menu or in one of its sub-menus,
// notifies the menu's item-chosen event. GUI thread only.
class IMenu {
public:
    virtual const char *GetTitle() = 0;
    // Appends an item; a non-empty shortcut only adds "Ctrl+" and the shortcut to the label.
    // Returns the item's position.
    virtual int AddItem(const char *text, const char *shortcut) = 0;
    // Appends an item labelled with the action's name, grayed while the action is disabled, that
    // runs the action when chosen. While an application is current, the shortcut's first
    // character becomes a Ctrl shortcut (Ctrl+Shift for an upper-case letter) of the application.
    virtual int AddCommandItem(DataModel::Objects::IConstAction *action, bool owned, const char *shortcut) = 0;
    virtual int AddSeparator() = 0;
    // An owned sub-menu is deleted with its item.
    virtual int AddSubMenu(IMenu *menu, bool owned) = 0;
    // Recursive: the sub-menus are emptied too, borrowed ones included.
    virtual void RemoveAllItems(bool recursive) = 0;
    // Stops following the items' actions and sub-menus; the items stay.
    virtual void DisconnectItems(bool recursive) = 0;
    virtual bool CheckItem(int position, bool checked) = 0;
    virtual bool EnableItem(int position, bool enabled) = 0;
    virtual Core::IEventProvider &GetItemChosenEvent() = 0;
    virtual HMENU__ *GetHandle() = 0;
    virtual ~IMenu() = default;
};

// One native menu in the notify-by-position style; the native menu is the list of items, each
// item's record hanging on it as its item data.
class CMenuBase : public virtual IMenu {
public:
    CMenuBase(const CMenuBase &) = delete;
    CMenuBase &operator=(const CMenuBase &) = delete;
    // Deletes every item's record (owned actions and sub-menus with them) and the native menu.
    ~CMenuBase() override;

    const char *GetTitle() override { return m_title.GetCString(); }
    int AddItem(const char *text, const char *shortcut) override;
    int AddCommandItem(DataModel::Objects::IConstAction *action, bool owned, const char *shortcut) override;
    int AddSeparator() override;
    int AddSubMenu(IMenu *menu, bool owned) override;
    void RemoveAllItems(bool recursive) override;
    void DisconnectItems(bool recursive) override;
    bool CheckItem(int position, bool checked) override;
    bool EnableItem(int position, bool enabled) override;
    Core::IEventProvider &GetItemChosenEvent() override { return m_itemChosen; }
    HMENU__ *GetHandle() override { return m_handle; }

    // The action of the item at the position, as a command; null for any other item.
    Core::ICommand *GetItemCommand(int position);

    class CItemData;

protected:
    // Takes the native menu and gives it the notify-by-position style.
    CMenuBase(HMENU__ *handle, const char *title);

private:
    void NotifyItemChosen() { m_itemChosen.Notify(); }
    // Appends a native item; the label may be null. Returns its position.
    int InsertItem(unsigned int mask, unsigned int type, const char *label, CItemData *data, HMENU__ *subMenu);
    CItemData *GetItemData(int position);

    HMENU__ *m_handle = nullptr;
    Core::CString m_title;
    Core::CEventProvider m_itemChosen;
    // Notifies this menu when a sub-menu's item is chosen.
    Core::TCommand<CMenuBase> m_forward;
};

// A menu bar or a sub-menu.
class CMenu : public CMenuBase {
public:
    explicit CMenu(const char *title = nullptr);
};

// A context menu, shown where the caller asks.
class CPopupMenu : public CMenuBase {
public:
    CPopupMenu();

    // Shows the menu at the point (screen coordinates) for the window until it closes; runs the
    // chosen item and returns its position, or -1 when nothing was chosen.
    virtual int Track(HWND__ *window, const Core::C2DPoint &point);
    // Track for the top-level window of the owner.
    virtual int Popup(IObject *owner, const Core::C2DPoint &point);
};

// Runs the item that a WM_MENUCOMMAND message names: its action, then the item-chosen events of
// its menu and of the menus above. Returns the item's position, or -1 for any other message or
// an item of no menu of the toolkit.
int HandleMenuCommand(const tagMSG &message);

} // namespace Wexel::GUI
