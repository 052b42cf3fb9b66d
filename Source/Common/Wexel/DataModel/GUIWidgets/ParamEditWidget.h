#pragma once

#include "Wexel/DataModel/Controls/ParamControl.h"
#include "Wexel/DataModel/GUIWidgets/ParamKnobControls.h"
#include "Wexel/DataModel/GUIWidgets/PushableWidgetState.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"

namespace Wexel::DataModel::GUIWidgets {

// What the knob and the slider of the skins share: a light widget that edits one parameter through
// its control with the knob's mouse gestures and keys, each gesture one capture, values and one
// release, its pushed state following the gestures. The widget gives its mouse target; the
// parameter is not owned.
class CParamEditWidget : public GUI::CLightWidget {
public:
    // The drag's and the keys' pixels for the whole range.
    void SetPixelRange(int pixels);

    Controls::CParamControl &GetParamControl() { return m_control; }
    CPushableWidgetState &GetPushableState() { return m_state; }
    CParamKnobKeyboardControl &GetKeyboardControl() { return m_keyboard; }

    GUI::IKeyboardTarget &GetKeyboardHandler() override { return m_keyboard; }
    GUI::IMouseTarget &GetMouseHandler() override { return KnobMouse(); }

protected:
    explicit CParamEditWidget(Objects::ICaptureParam &param);

    virtual CParamKnobMouseControl &KnobMouse() = 0;

    Controls::CParamControl m_control;
    CPushableWidgetState m_state;
    CParamKnobKeyboardControl m_keyboard;
};

} // namespace Wexel::DataModel::GUIWidgets
