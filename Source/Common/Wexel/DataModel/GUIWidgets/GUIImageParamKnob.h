#pragma once

#include "Wexel/DataModel/GUIWidgets/ParamEditWidget.h"
#include "Wexel/DataModel/GUIWidgets/ParamKnobGraphics.h"

namespace Wexel::DataModel::GUIWidgets {

// The knob of the skins (IMAGE_PARAM_KNOB): a light widget that shows one parameter as a frame of
// a film strip and edits it by drag, wheel, keys, reset and the fine-edit dialog, each gesture one
// capture, values and one release through its parameter control. The parameter is not owned.
class CGUIImageParamKnob : public CParamEditWidget {
public:
    // The pixel range is 60 until set.
    explicit CGUIImageParamKnob(Objects::ICaptureParam &param);
    ~CGUIImageParamKnob() override;

    // Drag along x instead of y.
    void SetOrientation(bool horizontal) { m_mouse.SetHorizontal(horizontal); }

    CParamKnobGraphics &GetKnobGraphics() { return m_graphics; }
    CParamKnobMouseControl &GetMouseControl() { return m_mouse; }

    Graphics::I2DGraphics &GetGraphics() override { return m_graphics; }

private:
    CParamKnobMouseControl &KnobMouse() override { return m_mouse; }

    CParamKnobGraphics m_graphics;
    CParamKnobMouseControl m_mouse;
};

} // namespace Wexel::DataModel::GUIWidgets
