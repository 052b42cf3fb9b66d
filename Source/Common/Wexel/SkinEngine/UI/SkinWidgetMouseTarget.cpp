#include "Wexel/SkinEngine/UI/SkinWidgetMouseTarget.h"

#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/GUI/Events/Event.h"

namespace Wexel::AppEngine {

void CSkinWidgetMouseTarget::LeftClick(const GUI::IMouseEvent &event) {
    if (event.IsModifierDown(GUI::ModifierControl))
        RightClick(event);
}

void CSkinWidgetMouseTarget::RightClick(const GUI::IMouseEvent &) {
    // The action is the model's, reached through its const interface: running it is what it is for.
    if (action)
        const_cast<DataModel::Objects::IConstAction *>(action)->Execute();
}

} // namespace Wexel::AppEngine
