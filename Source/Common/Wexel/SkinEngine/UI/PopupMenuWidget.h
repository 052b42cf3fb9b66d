#pragma once

#include "Wexel/Core/Events/Disconnect.h"
#include "Wexel/GUI/Menus/Menu.h"
#include "Wexel/GUI/Widgets/ChildCreate.h"

namespace Wexel::AppEngine {

// The menu of a skin's POPUP_MENU (or of a FILE_SELECT_MENU standing alone): the enclosing window
// or widget opens it as one of its children, which gives the menu its owner, and Popup shows it at
// the mouse. The skin model owns it and empties it when the skin closes. GUI thread only.
class CPopupMenuWidget : public virtual GUI::IChildCreate, public virtual Core::IDisconnect {
public:
    GUI::CPopupMenu &GetMenu() { return m_menu; }

    // IChildCreate: each keeps the container it is given and forgets the others.
    bool CreateChild(GUI::IWindow &parent) override;
    bool CreateChildObject(GUI::IWidget &parent) override;
    bool CreateChildCell(GUI::ILightWidget &parent) override;

    // IDisconnect: removes every item.
    void Disconnect() override { m_menu.RemoveAllItems(false); }

    // Shows the menu at the mouse for its owner's window and runs the chosen item; nothing without
    // an owner. The chosen item may close the skin, and this object with it: nothing follows it.
    void Popup();

private:
    GUI::CPopupMenu m_menu;
    GUI::IWindow *m_window = nullptr;
    GUI::IWidget *m_widget = nullptr;
    GUI::ILightWidget *m_lightWidget = nullptr;
};

} // namespace Wexel::AppEngine
