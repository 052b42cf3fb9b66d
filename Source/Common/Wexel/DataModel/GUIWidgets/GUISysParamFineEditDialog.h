#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/DataModel/GUIWidgets/FineEditWindow.h"
#include "Wexel/DataModel/GUIWidgets/GUISysParamTextEditBox.h"

#include <memory>

namespace Wexel::GUI {
class ILightWidget;
}
namespace Wexel::DataModel::Controls {
class IParamControl;
}

namespace Wexel::DataModel::GUIWidgets {

// The small window in which the user types an exact value for a parameter: titled with the
// parameter's name, one edit box, at the mouse. It holds the widget's parameter control captured
// while its window lives, so that the typing is one edit gesture, and closes itself on Enter, on
// Escape and once the focus has left it. The control is not owned and outlives the dialog.
class CGUISysParamFineEditDialog : public CFineEditWindow {
public:
    explicit CGUISysParamFineEditDialog(Controls::IParamControl &control);
    ~CGUISysParamFineEditDialog() override;

    CGUISysParamTextEditBox &GetEditBox() { return static_cast<CGUISysParamTextEditBox &>(GetTextEditBox()); }

private:
    void Rebind();

    Controls::IParamControl &m_control;
    Core::TCommand<CGUISysParamFineEditDialog> m_rebind;
};

// Replaces the dialog a widget keeps (destroying the previous one) by a new one over the control,
// placed with its top-left corner at the point given in the widget's coordinates, on screen.
void OpenFineEditDialog(std::unique_ptr<CGUISysParamFineEditDialog> &dialog, Controls::IParamControl &control,
                        GUI::ILightWidget &widget, const Core::C2DPoint &point);

} // namespace Wexel::DataModel::GUIWidgets
