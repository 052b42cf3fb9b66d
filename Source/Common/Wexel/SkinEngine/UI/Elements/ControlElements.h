#pragma once

namespace Wexel::AppEngine {

class CSkinUIExtension;

// The skin elements of the buttons, switches, menu buttons, action buttons, text widgets, group
// box, tooltips and native controls: IMAGE_PARAM_BUTTON, INVISIBLE_PARAM_BUTTON,
// IMAGE_PARAM_TOGGLE_SWITCH, INVISIBLE_PARAM_TOGGLE_SWITCH, IMAGE_PARAM_MENU_BUTTON,
// INVISIBLE_PARAM_MENU_BUTTON, IMAGE_ACTION_BUTTON, INVISIBLE_ACTION_BUTTON, TEXT, TEXT_FIELD,
// TEXT_EDIT_BOX, IMAGE_GROUP_BOX, TOOLTIP, PARAM_TEXT, PARAM_TEXT_EDIT_BOX, PARAM_TEXT_CONTROL,
// PARAM_TOOLTIP, SYSTEM_PARAM_CHECKBOX, SYSTEM_PARAM_DROPDOWN_LIST and SYSTEM_ACTION_BUTTON. Each
// builds its widget over the skin's placeholder object, binds the object its identifier names
// once the model is built, applies the element's attributes and adds the widget to the current
// container; the result is false when a step failed (the later steps still run).
void AddControlElements(CSkinUIExtension &extension);

} // namespace Wexel::AppEngine
