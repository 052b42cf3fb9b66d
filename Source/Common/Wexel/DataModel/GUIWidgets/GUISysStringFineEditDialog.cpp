/*
 * Edits a string in a small window; the title callback refers to the string, which must outlive
 * the window.
 */
#include "Wexel/DataModel/GUIWidgets/GUISysStringFineEditDialog.h"

namespace Wexel::DataModel::GUIWidgets {

CGUISysStringFineEditDialog::CGUISysStringFineEditDialog(Objects::ICaptureString &string)
    : CFineEditWindow(std::make_unique<CGUISysStringEditBox>(string), string,
                      [&string] { return string.GetInfo().GetName(); }) {}

} // namespace Wexel::DataModel::GUIWidgets
