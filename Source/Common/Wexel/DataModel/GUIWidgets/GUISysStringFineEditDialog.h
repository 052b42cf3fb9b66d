#pragma once

#include "Wexel/DataModel/GUIWidgets/FineEditWindow.h"
#include "Wexel/DataModel/GUIWidgets/GUISysTextWidgets.h"

namespace Wexel::DataModel::GUIWidgets {

// The small window in which the user types a string in place (the text field's editor, the
// plug-in host's rename): titled with the string's name, its edit box writes every keystroke into
// the string, and the string is captured for as long as the window lives. It closes itself on
// Enter, on Escape and once the focus has left it, and keeps what was typed. The string is not
// owned and outlives the dialog.
class CGUISysStringFineEditDialog : public CFineEditWindow {
public:
    explicit CGUISysStringFineEditDialog(Objects::ICaptureString &string);

    CGUISysStringEditBox &GetEditBox() { return static_cast<CGUISysStringEditBox &>(GetTextEditBox()); }
};

} // namespace Wexel::DataModel::GUIWidgets
