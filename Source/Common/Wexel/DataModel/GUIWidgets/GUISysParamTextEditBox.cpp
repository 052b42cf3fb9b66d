/*
 * Lets a native edit box work on a parameter's text, with capture either passed to the parameter
 * or left to an owner.
 */
#include "Wexel/DataModel/GUIWidgets/GUISysParamTextEditBox.h"

namespace Wexel::DataModel::GUIWidgets {

// Base order matters: the text control exists before the wrapper that refers to it, and both
// before the edit box.
CGUISysParamTextEditBox::CGUISysParamTextEditBox(Objects::ICaptureParam &param, EGesture gesture)
    : TRefHolder<Controls::CParamTextControl>(param), TRefHolder<CTextWithinGesture>(
                                                       TRefHolder<Controls::CParamTextControl>::GetHeld()),
      CTextEditBoxBase(gesture == OwnGesture ? static_cast<TICaptureValue<const char *> &>(
                                                   TRefHolder<Controls::CParamTextControl>::GetHeld())
                                             : TRefHolder<CTextWithinGesture>::GetHeld()) {
    SetChangeOnType(false);
}

void CGUISysParamTextEditBox::Connect(Objects::ICaptureParam &param) {
    GetTextControl().Connect(param);
}

} // namespace Wexel::DataModel::GUIWidgets
