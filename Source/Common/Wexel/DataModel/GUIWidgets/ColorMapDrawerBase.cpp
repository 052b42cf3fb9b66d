/*
 * Keeps the drawing settings of a colour map and tells listeners when they change. A setter
 * returns early on an equal value, stores a new one and then notifies, so listeners already read
 * the new setting. Size and zoom changes go through one relay command to a separate event, because
 * they alter the extra pixels and not the settings.
 */
#include "Wexel/DataModel/GUIWidgets/ColorMapDrawerBase.h"

#include "Wexel/DataModel/Controls/ParamViewerConfig.h"

namespace Wexel::DataModel::GUIWidgets {

CColorMapDrawerBase::CColorMapDrawerBase(const Controls::IParamViewerConfig &x, const Controls::IParamViewerConfig &y,
                                         Core::IEventProvider &zoomChanged)
    : m_x(x), m_y(y), m_zoomChanged(zoomChanged) {
    // The gradient must be given the initial colours here: the setters compare with m_low and
    // m_high, so setting black as the low colour later would return before reaching the gradient.
    m_gradient.SetLowColor(m_low.r, m_low.g, m_low.b);
    m_gradient.SetHighColor(m_high.r, m_high.g, m_high.b);
    GetSizeChangedEvent().AddListener(m_relay);
    m_zoomChanged.AddListener(m_relay);
}

CColorMapDrawerBase::~CColorMapDrawerBase() {
    // The zoom event outlives this object and would otherwise keep a command that points into it.
    m_zoomChanged.RemoveListener(m_relay);
    GetSizeChangedEvent().RemoveListener(m_relay);
}

void CColorMapDrawerBase::RedrawAll() {
    RequestRedraw(Core::C2DRectangle(Core::C2DPoint(), Size()));
}

void CColorMapDrawerBase::SetLowColor(const Graphics::CRGBColor &color) {
    if (color == m_low)
        return;
    m_low = color;
    m_gradient.SetLowColor(color.r, color.g, color.b);
    m_settingsChanged.Notify();
}

void CColorMapDrawerBase::SetHighColor(const Graphics::CRGBColor &color) {
    if (color == m_high)
        return;
    m_high = color;
    m_gradient.SetHighColor(color.r, color.g, color.b);
    m_settingsChanged.Notify();
}

void CColorMapDrawerBase::SetAntiAlias(bool antiAlias) {
    if (antiAlias == m_antiAlias)
        return;
    m_antiAlias = antiAlias;
    m_settingsChanged.Notify();
}

void CColorMapDrawerBase::SetSampleRate(float rate) {
    if (rate == m_sampleRate)
        return;
    m_sampleRate = rate;
    m_settingsChanged.Notify();
}

double CColorMapDrawerBase::GetXExtraPixels() const {
    // The pixels the zoomed axis has beyond the visible width: 0 at zoom 1, and 800 at zoom 3 on a
    // width of 400.
    return (m_x.GetZoom() - 1) * Size().width;
}

double CColorMapDrawerBase::GetYExtraPixels() const {
    return (m_y.GetZoom() - 1) * Size().height;
}

bool CColorMapDrawerBase::SetOpacity(double opacity) {
    m_opacity = opacity;
    return true;
}

} // namespace Wexel::DataModel::GUIWidgets
