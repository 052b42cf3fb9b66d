#include "Wexel/DataModel/GUIWidgets/GUIImageParamMeters.h"

#include "Wexel/DataModel/GUIWidgets/ParamKnobGraphics.h"

#include <algorithm>

namespace Wexel::DataModel::GUIWidgets {

namespace {
constexpr int MeterStripsCount = 2;
}

CGUIImageParamMeterGraphics::CGUIImageParamMeterGraphics(Controls::IParamViewer &viewer,
                                                         Core::TIConstValue<InactiveWidget::EStateValue> &state)
    : m_viewer(viewer), m_state(state), m_update(this, &CGUIImageParamMeterGraphics::UpdateFrame),
      m_redraw(this, &CGUIImageParamMeterGraphics::RelayRedraw) {
    m_drawer.GetCatalog().SetCount(MeterStripsCount);
    m_drawer.SetFramesCount(m_imagesCount);
    m_viewer.GetPositionChangedEvent().AddListener(m_update);
    m_state.GetValueChangedEventProvider().AddListener(m_update);
    m_drawer.GetRedrawEventProvider().AddListener(m_redraw);
    UpdateFrame();
}

CGUIImageParamMeterGraphics::~CGUIImageParamMeterGraphics() {
    m_drawer.GetRedrawEventProvider().RemoveListener(m_redraw);
    m_state.GetValueChangedEventProvider().RemoveListener(m_update);
    m_viewer.GetPositionChangedEvent().RemoveListener(m_update);
}

void CGUIImageParamMeterGraphics::SetImagesCount(int count) {
    count = std::max(count, 1);
    m_drawer.GetCatalog().SetCount(MeterStripsCount);
    m_viewer.SetPositionsCount(count);
    m_imagesCount = count;
    m_drawer.SetFramesCount(count);
    UpdateFrame();
}

void CGUIImageParamMeterGraphics::SetNormalImage(int strip, const Graphics::ISharedBitmap &image,
                                                 const Graphics::ISharedBitmap *mask) {
    m_drawer.GetCatalog().SetNormalImage(strip, image, mask);
}

void CGUIImageParamMeterGraphics::SetAlphaImage(int strip, const Graphics::ISharedBitmap &image,
                                                const Graphics::ISharedBitmap *mask, uint8_t alpha) {
    m_drawer.GetCatalog().SetAlphaImage(strip, image, mask, alpha);
}

void CGUIImageParamMeterGraphics::FitSizeToImages() {
    m_drawer.FitSizeToStrips();
    Core::C2DSize size;
    m_drawer.GetSize(size);
    SetSize(size);
}

void CGUIImageParamMeterGraphics::SetSize(const Core::C2DSize &size) {
    m_drawer.SetSize(size);
    C2DGraphicsBase::SetSize(size);
}

void CGUIImageParamMeterGraphics::UpdateFrame() {
    m_drawer.SetFrame(FilmStripFrame(m_viewer.GetNormalizedPosition(), m_imagesCount));
    m_drawer.SetStripIndex(m_state.GetValue());
}

CGUIImageParamMeter::CGUIImageParamMeter(Objects::IConstCaptureParam &param)
    : m_viewer(param), m_state(*this), m_graphics(m_viewer, m_state) {
    ConnectGraphics();
    SetFocusOnClick(false);
}

CGUIImageParamMeter::~CGUIImageParamMeter() {
    DisconnectGraphics();
}

CGUIImageParamLinearMeterGraphics::CGUIImageParamLinearMeterGraphics(
    Controls::IParamViewer &viewer, Core::TIConstValue<GUI::IWidgetBase::EWidgetState> &state)
    : TGUISkinParamLinearMeterGraphics(viewer, state) {
    Refresh();
}

CGUIImageParamLinearMeter::CGUIImageParamLinearMeter(Objects::IConstCaptureParam &param)
    : m_viewer(param), m_graphics(m_viewer, GetStateValue()) {
    SetFocusOnClick(false);
    ConnectGraphics();
}

CGUIImageParamLinearMeter::~CGUIImageParamLinearMeter() {
    DisconnectGraphics();
}

} // namespace Wexel::DataModel::GUIWidgets
