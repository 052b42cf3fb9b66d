#pragma once

#include "Wexel/DataModel/Controls/ParamControl.h"
#include "Wexel/DataModel/GUIWidgets/ParamKnobControls.h"
#include "Wexel/DataModel/GUIWidgets/ParamKnobGraphics.h"
#include "Wexel/DataModel/GUIWidgets/PushableWidgetState.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"

namespace Wexel::DataModel::GUIWidgets {

// The knob of the skins (IMAGE_PARAM_KNOB): a light widget that shows one parameter as a frame of
// a film strip and edits it by drag, wheel, keys, reset and the fine-edit dialog, each gesture one
// capture, values and one release through its parameter control. The parameter is not owned.
class CGUIImageParamKnob : public GUI::CLightWidget {
public:
    explicit CGUIImageParamKnob(Objects::ICaptureParam &param);
    ~CGUIImageParamKnob() override;

    // The drag's and the keys' pixels for the whole range (60 by default).
    void SetPixelRange(int pixels);
    // Drag along x instead of y.
    void SetOrientation(bool horizontal) { m_mouse.SetHorizontal(horizontal); }

    Controls::CParamControl &GetParamControl() { return m_control; }
    CPushableWidgetState &GetPushableState() { return m_state; }
    CParamKnobGraphics &GetKnobGraphics() { return m_graphics; }
    CParamKnobMouseControl &GetMouseControl() { return m_mouse; }
    CParamKnobKeyboardControl &GetKeyboardControl() { return m_keyboard; }

    Graphics::I2DGraphics &GetGraphics() override { return m_graphics; }
    GUI::IKeyboardTarget &GetKeyboardHandler() override { return m_keyboard; }
    GUI::IMouseTarget &GetMouseHandler() override { return m_mouse; }

private:
    Controls::CParamControl m_control;
    CPushableWidgetState m_state;
    CParamKnobGraphics m_graphics;
    CParamKnobMouseControl m_mouse;
    CParamKnobKeyboardControl m_keyboard;
};

} // namespace Wexel::DataModel::GUIWidgets
