#pragma once

#include "Wexel/Core/Ownership/RefHolder.h"
#include "Wexel/DataModel/Controls/ParamTextViewer.h"
#include "Wexel/DataModel/Controls/StringViewer.h"
#include "Wexel/GUI/Controls/TextEditBox.h"
#include "Wexel/GUI/Controls/Tooltip.h"

// Native tooltips and edit boxes glued to the text bindings: the binding turns the object into
// text (and the edit box's text back into the object), the native widget shows it. The binding is
// built before the native widget and torn down after it; the bound objects are not owned. The
// parameter edit box is in GUISysParamTextEditBox.h.

namespace Wexel::DataModel::GUIWidgets {

// PARAM_TOOLTIP: the parameter's value as text, following it live.
class CGUISysParamTooltip : public Core::TRefHolder<Controls::CParamTextViewer>, public GUI::Widgets::CTooltipBase {
public:
    CGUISysParamTooltip(Objects::IConstCaptureParam &param, bool balloon);
    Controls::CParamTextViewer &GetTextViewer() { return GetHeld(); }
};

// TOOLTIP with "string_id": a string, following it live.
class CGUISysStringTooltip : public Core::TRefHolder<Controls::CStringViewer>, public GUI::Widgets::CTooltipBase {
public:
    CGUISysStringTooltip(Objects::IConstCaptureString &string, bool balloon);
    Controls::CStringViewer &GetStringViewer() { return GetHeld(); }
};

// TEXT_EDIT_BOX: a string typed into an edit box, at every keystroke (the default) or on Enter and
// on losing the focus; each focus period one edit gesture of the string.
class CGUISysStringEditBox : public Core::TRefHolder<Controls::CStringControl>, public GUI::Widgets::CTextEditBoxBase {
public:
    explicit CGUISysStringEditBox(Objects::ICaptureString &string);
    Controls::CStringControl &GetStringControl() { return GetHeld(); }
};

} // namespace Wexel::DataModel::GUIWidgets
