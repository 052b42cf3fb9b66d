/*
 * Makes a slider out of a track picture, a thumb picture and the knob's mouse gestures. A left
 * press first reaches CParamSliderMouseTarget, which may move the value to the pressed point, and
 * then goes on to the knob's handling. The graphics are shared: the mouse target reads the thumb
 * and track geometry from them, and a change of the track's size updates the pixel range.
 */
#include "Wexel/DataModel/GUIWidgets/SkinLinearParamSlider.h"

#include "Wexel/GUI/Events/Event.h"

namespace Wexel::DataModel::GUIWidgets {

CSkinParamLinearSliderGraphics::CSkinParamLinearSliderGraphics(
    Controls::IParamViewer &viewer, Core::TIConstValue<GUI::IWidgetBase::EWidgetState> &state)
    : TGUISkinParamLinearMeterGraphics(viewer, state) {
    // While the base class is being built, a virtual call does not reach this class's MapState, so
    // the refresh is made here.
    Refresh();
}

CParamSliderMouseTarget::CParamSliderMouseTarget(GUI::IMouseTarget *next, GUI::ILightWidget &widget,
                                                 Controls::IParamControl &control, CPushableWidgetState &state,
                                                 CSkinParamLinearSliderGraphics &graphics)
    : CParamKnobMouseControl(next, widget, control, state), m_graphics(graphics) {}

void CParamSliderMouseTarget::LeftDown(const GUI::IMouseEvent &event) {
    const Core::C2DPoint point = event.GetPosition(), thumb = m_graphics.GetThumbPosition();
    if (!m_graphics.GetThumbDrawer().HitTest(Core::C2DPoint(point.x - thumb.x, point.y - thumb.y)) &&
        !event.IsModifierDown(GetResetModifierKey())) {
        Controls::IParamControl &control = GetControl();
        control.Capture();
        CMultiBitmapLinearDrawer &track = m_graphics.GetTrackDrawer();
        Core::C2DSize size;
        track.GetSize(size);
        const Core::C2DPoint offset = m_graphics.GetTrackOffset();
        const bool horizontal = track.IsHorizontal();
        // With a width of 120, margins of 10 and no offset, length is 100 and a press at x = 35
        // gives 0.25. On a vertical track of the same length, y = 35 gives 0.75, since pixels
        // count downwards and values upwards. A length below 1 leaves 0 and avoids dividing by
        // zero.
        const int length = (horizontal ? size.width : size.height) - track.GetMarginBefore() - track.GetMarginAfter();
        double position = 0;
        if (length >= 1)
            position = horizontal ? double(point.x - track.GetMarginBefore() - offset.x) / length
                                  : 1 - double(point.y - track.GetMarginAfter() - offset.y) / length;
        control.SetNormalizedPosition(position);
    }
    CParamKnobMouseControl::LeftDown(event);
}

CSkinLinearParamSlider::CSkinLinearParamSlider(Objects::ICaptureParam &param)
    : CParamEditWidget(param), m_graphics(m_control, GetStateValue()),
      m_mouse(&CLightWidget::GetMouseHandler(), *this, m_control, m_state, m_graphics),
      m_pixelRangeCommand(this, &CSkinLinearParamSlider::UpdatePixelRange) {
    ConnectGraphics();
    m_graphics.GetTrackDrawer().GetSizeChangedEvent().AddListener(m_pixelRangeCommand);
}

CSkinLinearParamSlider::~CSkinLinearParamSlider() {
    DisconnectGraphics();
    // The command is a member and dies with the slider, so the track's event must let go of it
    // first.
    m_graphics.GetTrackDrawer().GetSizeChangedEvent().RemoveListener(m_pixelRangeCommand);
}

void CSkinLinearParamSlider::SetOrientation(bool horizontal) {
    m_graphics.GetTrackDrawer().SetHorizontal(horizontal);
    m_mouse.SetHorizontal(horizontal);
}

void CSkinLinearParamSlider::UpdatePixelRange() {
    CMultiBitmapLinearDrawer &track = m_graphics.GetTrackDrawer();
    Core::C2DSize size;
    track.GetSize(size);
    // LeftDown divides by this same length, so presses and drags share one scale.
    SetPixelRange((track.IsHorizontal() ? size.width : size.height) - track.GetMarginBefore() - track.GetMarginAfter());
}

} // namespace Wexel::DataModel::GUIWidgets
