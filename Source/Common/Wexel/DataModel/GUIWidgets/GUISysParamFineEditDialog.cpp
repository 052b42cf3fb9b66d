/*
 * Builds the window in which a parameter's exact value is typed. Its edit box runs in the owner's
 * gesture mode, because the window base receives the control as well, and the box is reconnected
 * each time the control reports changed parameter info. The opener replaces the dialog a widget
 * keeps.
 */
#include "Wexel/DataModel/GUIWidgets/GUISysParamFineEditDialog.h"

#include "Wexel/DataModel/Controls/ParamControl.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"

namespace Wexel::DataModel::GUIWidgets {

CGUISysParamFineEditDialog::CGUISysParamFineEditDialog(Controls::IParamControl &control)
    : CFineEditWindow(std::make_unique<CGUISysParamTextEditBox>(control.GetControlledObject(),
                                                                CGUISysParamTextEditBox::OwnersGesture),
                      control, [&control] { return control.GetParamInfo().GetName(); }),
      m_control(control), m_rebind(this, &CGUISysParamFineEditDialog::Rebind) {
    m_control.GetParamInfoChangedEvent().AddListener(m_rebind);
}

CGUISysParamFineEditDialog::~CGUISysParamFineEditDialog() {
    m_control.GetParamInfoChangedEvent().RemoveListener(m_rebind);
}

void CGUISysParamFineEditDialog::Rebind() {
    GetEditBox().Connect(m_control.GetControlledObject());
}

void OpenFineEditDialog(std::unique_ptr<CGUISysParamFineEditDialog> &dialog, Controls::IParamControl &control,
                        GUI::ILightWidget &widget, const Core::C2DPoint &point) {
    // Destroyed first, because a plain assignment would build the new dialog while the old one was
    // still listening to the same control.
    dialog.reset();
    dialog = std::make_unique<CGUISysParamFineEditDialog>(control);
    ShowFineEditWindow(*dialog, widget, point);
}

} // namespace Wexel::DataModel::GUIWidgets
