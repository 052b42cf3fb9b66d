/*
 * Keeps the container that last opened the menu as a child and, on request, pops the menu up at
 * the native cursor position with that container as its owner.
 */
#include "Wexel/SkinEngine/UI/PopupMenuWidget.h"

#include "Wexel/GUI/LightWidgets/LightWidget.h"
#include "Wexel/GUI/Native/SystemCursors.h"
#include "Wexel/GUI/Widgets/WidgetInterfaces.h"
#include "Wexel/GUI/Windows/WindowInterfaces.h"

namespace Wexel::AppEngine {

bool CPopupMenuWidget::CreateChild(GUI::IWindow &parent) {
    m_window = &parent;
    m_widget = nullptr;
    m_lightWidget = nullptr;
    return true;
}

bool CPopupMenuWidget::CreateChildObject(GUI::IWidget &parent) {
    m_window = nullptr;
    m_widget = &parent;
    m_lightWidget = nullptr;
    return true;
}

bool CPopupMenuWidget::CreateChildCell(GUI::ILightWidget &parent) {
    m_window = nullptr;
    m_widget = nullptr;
    m_lightWidget = &parent;
    return true;
}

void CPopupMenuWidget::Popup() {
    // The create methods leave one pointer set at most, so the order of the tests decides nothing;
    // before any of them has run, the owner is null and no menu appears.
    GUI::IObject *owner = m_widget   ? static_cast<GUI::IObject *>(m_widget)
                          : m_window ? static_cast<GUI::IObject *>(m_window)
                                     : static_cast<GUI::IObject *>(m_lightWidget);
    if (!owner || !owner->GetOwnerHandle())
        return;
    m_menu.Popup(owner, GUI::GetNativeCursorPosition());
}

} // namespace Wexel::AppEngine
