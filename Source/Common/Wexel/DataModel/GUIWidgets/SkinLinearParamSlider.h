#pragma once

#include "Wexel/DataModel/GUIWidgets/GUISkinParamLinearMeterGraphics.h"
#include "Wexel/DataModel/GUIWidgets/ParamEditWidget.h"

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
// A pixel range set lasts until the track's size changes.
class CSkinLinearParamSlider : public CParamEditWidget {
public:
    explicit CSkinLinearParamSlider(Objects::ICaptureParam &param);
    ~CSkinLinearParamSlider() override;

    void SetOrientation(bool horizontal);
    // The track's length between its margins becomes the pixel range.
    virtual void UpdatePixelRange();

    CSkinParamLinearSliderGraphics &GetSliderGraphics() { return m_graphics; }
    CParamSliderMouseTarget &GetMouseControl() { return m_mouse; }

    Graphics::I2DGraphics &GetGraphics() override { return m_graphics; }

private:
    CParamKnobMouseControl &KnobMouse() override { return m_mouse; }

    CSkinParamLinearSliderGraphics m_graphics;
    CParamSliderMouseTarget m_mouse;
    Core::TCommand<CSkinLinearParamSlider> m_pixelRangeCommand;
};

} // namespace Wexel::DataModel::GUIWidgets
