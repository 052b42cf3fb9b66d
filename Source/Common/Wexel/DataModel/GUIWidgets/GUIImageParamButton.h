#pragma once

#include "Wexel/DataModel/Controls/ParamControl.h"
#include "Wexel/DataModel/GUIWidgets/ParamButtonControls.h"
#include "Wexel/DataModel/GUIWidgets/ParamKnobGraphics.h"
#include "Wexel/DataModel/GUIWidgets/PushableWidgetState.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"

namespace Wexel::DataModel::GUIWidgets {

// The button of the skins (IMAGE_PARAM_BUTTON): each click steps its parameter to the next
// position, and the frame of its film strip follows the value. The parameter is not owned.
class CGUIImageParamButton : public GUI::CLightWidget {
public:
    explicit CGUIImageParamButton(Objects::ICaptureParam &param);
    ~CGUIImageParamButton() override;

    void SetLoop(bool loop) { m_userControl.SetLoop(loop); }
    bool GetLoop() const { return m_userControl.GetLoop(); }

    Controls::CParamControl &GetParamControl() { return m_control; }
    CPushableWidgetState &GetPushableState() { return m_state; }
    CParamKnobGraphics &GetKnobGraphics() { return m_graphics; }
    CButtonUserControl &GetUserControl() { return m_userControl; }

    Graphics::I2DGraphics &GetGraphics() override { return m_graphics; }
    GUI::IKeyboardTarget &GetKeyboardHandler() override { return m_userControl; }
    GUI::IMouseTarget &GetMouseHandler() override { return m_userControl; }

private:
    Controls::CParamControl m_control;
    CPushableWidgetState m_state;
    CParamKnobGraphics m_graphics;
    CButtonUserControl m_userControl;
};

} // namespace Wexel::DataModel::GUIWidgets
