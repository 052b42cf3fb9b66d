#pragma once

#include "Wexel/DataModel/Controls/ParamControl.h"
#include "Wexel/DataModel/GUIWidgets/GUISkinParamLinearMeterGraphics.h"
#include "Wexel/DataModel/GUIWidgets/ParamKnobControls.h"
#include "Wexel/DataModel/GUIWidgets/PushableWidgetState.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"

namespace Wexel::DataModel::GUIWidgets {

// The slider's drawable: the linear meter graphics with one picture set per light-widget state
// (disabled, normal, focused, hovered).
class CSkinParamLinearSliderGraphics
    : public TGUISkinParamLinearMeterGraphics<GUI::IWidgetBase::EWidgetState, 4, GUI::IWidgetBase::EWidgetState> {
public:
    CSkinParamLinearSliderGraphics(Controls::IParamViewer &viewer,
                                   Core::TIConstValue<GUI::IWidgetBase::EWidgetState> &state);

protected:
    int MapState(GUI::IWidgetBase::EWidgetState state) const override { return state; }
};

// The knob's mouse gestures on a slider, where a press on the track outside the thumb first moves
// the value to the pressed point and then drags from there.
class CParamSliderMouseTarget : public CParamKnobMouseControl {
public:
    CParamSliderMouseTarget(GUI::IMouseTarget *next, GUI::ILightWidget &widget, Controls::IParamControl &control,
                            CPushableWidgetState &state, CSkinParamLinearSliderGraphics &graphics);

    void LeftDown(const GUI::IMouseEvent &event) override;

private:
    CSkinParamLinearSliderGraphics &m_graphics;
};

// The slider of the skins (IMAGE_PARAM_SLIDER): a thumb picture that follows the pointer along a
// track picture, horizontal or vertical, editing a parameter with the knob's gestures; its pixel
// range is the track's usable length. The parameter is not owned.
class CSkinLinearParamSlider : public GUI::CLightWidget {
public:
    explicit CSkinLinearParamSlider(Objects::ICaptureParam &param);
    ~CSkinLinearParamSlider() override;

    void SetOrientation(bool horizontal);
    // Lasts until the track's size changes.
    void SetPixelRange(int pixels);
    // The track's length between its margins becomes the pixel range.
    virtual void UpdatePixelRange();

    Controls::CParamControl &GetParamControl() { return m_control; }
    CPushableWidgetState &GetPushableState() { return m_state; }
    CSkinParamLinearSliderGraphics &GetSliderGraphics() { return m_graphics; }
    CParamSliderMouseTarget &GetMouseControl() { return m_mouse; }
    CParamKnobKeyboardControl &GetKeyboardControl() { return m_keyboard; }

    Graphics::I2DGraphics &GetGraphics() override { return m_graphics; }
    GUI::IKeyboardTarget &GetKeyboardHandler() override { return m_keyboard; }
    GUI::IMouseTarget &GetMouseHandler() override { return m_mouse; }

private:
    Controls::CParamControl m_control;
    CPushableWidgetState m_state;
    CSkinParamLinearSliderGraphics m_graphics;
    CParamSliderMouseTarget m_mouse;
    CParamKnobKeyboardControl m_keyboard;
    Core::TCommand<CSkinLinearParamSlider> m_pixelRangeCommand;
};

} // namespace Wexel::DataModel::GUIWidgets
