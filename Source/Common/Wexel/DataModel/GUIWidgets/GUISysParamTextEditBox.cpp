#include "Wexel/DataModel/GUIWidgets/GUISysParamTextEditBox.h"

namespace Wexel::DataModel::GUIWidgets {

CGUISysParamTextEditBox::CGUISysParamTextEditBox(Objects::ICaptureParam &param, EGesture gesture)
    : THolder<Controls::CParamTextControl>(param), THolder<CTextWithinGesture>(
                                                       THolder<Controls::CParamTextControl>::GetHeld()),
      CTextEditBoxBase(gesture == OwnGesture ? static_cast<TICaptureValue<const char *> &>(
                                                   THolder<Controls::CParamTextControl>::GetHeld())
                                             : THolder<CTextWithinGesture>::GetHeld()) {
    SetChangeOnType(false);
}

void CGUISysParamTextEditBox::Connect(Objects::ICaptureParam &param) {
    GetTextControl().Connect(param);
}

} // namespace Wexel::DataModel::GUIWidgets
