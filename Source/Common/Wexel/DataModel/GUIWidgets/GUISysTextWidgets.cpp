/*
 * Joins text bindings to native tooltips and an edit box. In each class the holder base comes
 * before the native base, so GetHeld() already has a built binding to hand over when the native
 * constructor runs.
 */
#include "Wexel/DataModel/GUIWidgets/GUISysTextWidgets.h"

namespace Wexel::DataModel::GUIWidgets {

namespace {
constexpr int BalloonStyle = 1;
constexpr int StandardStyle = 0;
} // namespace

CGUISysParamTooltip::CGUISysParamTooltip(Objects::IConstCaptureParam &param, bool balloon)
    : TRefHolder<Controls::CParamTextViewer>(param), CTooltipBase(GetHeld(), balloon ? BalloonStyle : StandardStyle) {}

CGUISysStringTooltip::CGUISysStringTooltip(Objects::IConstCaptureString &string, bool balloon)
    : TRefHolder<Controls::CStringViewer>(string), CTooltipBase(GetHeld(), balloon ? BalloonStyle : StandardStyle) {}

CGUISysStringEditBox::CGUISysStringEditBox(Objects::ICaptureString &string)
    : TRefHolder<Controls::CStringControl>(string), CTextEditBoxBase(GetHeld()) {
    SetChangeOnType(true);
}

} // namespace Wexel::DataModel::GUIWidgets
