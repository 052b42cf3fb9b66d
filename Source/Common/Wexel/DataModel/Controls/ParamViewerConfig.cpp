/*
 * Converts between a parameter's value and the position at which a widget draws it.
 * ValueToPosition goes through scale, response curve, direction, snapping and zoom;
 * PositionToValue undoes these in the opposite order, so a step added to one needs its counterpart
 * in the other. Refresh caches the range figures both use and runs again whenever the parameter
 * information changes. Setters that alter the drawing send the change event, on which viewers
 * recompute their position.
 */
#include "Wexel/DataModel/Controls/ParamViewerConfig.h"

#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/Objects/ParamPositionMapper.h"
#include "Wexel/Math/Functions/Function.h"
#include "Wexel/Math/Functions/MappingFunctions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Wexel::DataModel::Controls {

namespace {

// A null function stands for the identity.
double ComputeOrKeep(const Math::IFunction *function, double x) {
    return function ? function->Compute(x) : x;
}

} // namespace

CParamViewerConfig::CParamViewerConfig(const Objects::IConstParamInfo &info)
    : m_info(&info), m_refresh(this, &CParamViewerConfig::Refresh) {
    Math::GetMappingFunctions(Math::DefaultMappingLaw, m_forward, m_inverse);
    m_info->GetInfoChangedEvent().AddListener(m_refresh);
    Refresh();
}

CParamViewerConfig::~CParamViewerConfig() {
    m_info->GetInfoChangedEvent().RemoveListener(m_refresh);
}

void CParamViewerConfig::SetParamInfo(const Objects::IConstParamInfo &info) {
    m_info->GetInfoChangedEvent().RemoveListener(m_refresh);
    m_info = &info;
    m_info->GetInfoChangedEvent().AddListener(m_refresh);
    Refresh();
    // Sent after Refresh, so listeners already find the new range.
    m_infoChanged.Notify();
}

void CParamViewerConfig::Refresh() {
    // Types with a natural count return to it on every information change, dropping a smaller
    // count set earlier; a real parameter keeps the count it had.
    const int natural = GetNaturalPositionsCount();
    if (natural != -1)
        ApplyPositionsCount(natural);
    m_min = m_info->GetMin();
    m_max = m_info->GetMax();
    // An empty range gets factor 0, so the linear fraction is 0 instead of a division by zero.
    m_inverseRange = m_max != m_min ? 1.0 / (m_max - m_min) : 0.0;
    m_inverseLogRange = 0.0;
    // A log scale needs a minimum other than 0. For 20 to 20000 the ratio is 1000, and a value of
    // about 632.5 lies at fraction 0.5.
    if (m_min != 0) {
        m_rangeRatio = m_max / m_min;
        if (m_rangeRatio != 1)
            m_inverseLogRange = 1.0 / std::log(m_rangeRatio);
    }
    m_changed.Notify();
}

int CParamViewerConfig::GetNaturalPositionsCount() const {
    switch (m_info->GetType()) {
    case Objects::ParamType::Boolean:
    case Objects::ParamType::Trigger:
        return 2;
    case Objects::ParamType::Integer:
        // Both ends count: -2 to 2 gives 5 positions.
        return static_cast<int>(m_info->GetMax() - m_info->GetMin() + 1);
    default:
        return -1;
    }
}

// Changes the count without an event; SetPositionsCount adds that. For an integer from 0 to 10,
// both 20 and -1 become 11, while 5 is accepted.
void CParamViewerConfig::ApplyPositionsCount(int count) {
    const int natural = GetNaturalPositionsCount();
    if (natural != -1 && (count > natural || count < 0))
        count = natural;
    if (count == m_positionsCount)
        return;
    // 0 is stored as 1 and any negative count as -1, which means continuous.
    m_positionsCount = count == 0 ? 1 : (count < 0 ? -1 : count);
}

void CParamViewerConfig::SetReverse(bool reverse) {
    if (m_reverse == reverse)
        return;
    m_reverse = reverse;
    m_reverseChanged.Notify();
    m_changed.Notify();
}

// Only the pointers are kept, so the functions must live as long as they are in use here. They
// have to be inverses of each other, or a position set by a widget would be drawn elsewhere.
void CParamViewerConfig::SetResponseFunctions(const Math::IFunction *forward, const Math::IFunction *inverse) {
    m_forward = forward;
    m_inverse = inverse;
    m_changed.Notify();
}

void CParamViewerConfig::SetResponseLaw(int law) {
    Math::GetMappingFunctions(law, m_forward, m_inverse);
    m_changed.Notify();
}

void CParamViewerConfig::SetLogScale(bool logScale) {
    if (m_logScale == logScale)
        return;
    m_logScale = logScale;
    m_changed.Notify();
}

void CParamViewerConfig::SetUseParamCurve(bool useParamCurve) {
    if (m_useParamCurve == useParamCurve)
        return;
    m_useParamCurve = useParamCurve;
    m_changed.Notify();
}

void CParamViewerConfig::SetZoom(double zoom) {
    if (zoom == m_zoom)
        return;
    m_zoom = zoom < 1 ? 1.0 : zoom;
    m_inverseZoom = 1.0 / m_zoom;
    // The shift places the visible window: at zoom 4 and offset 0.5 it is 1.5, so positions 0 and
    // 1 show fractions 0.375 and 0.625. It depends on both settings, hence SetOffset recomputes it
    // too.
    m_zoomShift = (m_zoom - 1) * m_offset;
    m_zoomChanged.Notify();
    m_changed.Notify();
}

void CParamViewerConfig::SetOffset(double offset) {
    if (offset == m_offset)
        return;
    m_offset = offset;
    m_zoomShift = (m_zoom - 1) * m_offset;
    m_offsetChanged.Notify();
    m_changed.Notify();
}

void CParamViewerConfig::EnablePositionsZoom(bool enable) {
    if (m_positionsZoom == enable)
        return;
    m_positionsZoom = enable;
    m_changed.Notify();
}

void CParamViewerConfig::SetPositionsZoomBaseFactor(int factor) {
    if (m_positionsZoomBase == factor)
        return;
    m_positionsZoomBase = factor;
    m_changed.Notify();
}

void CParamViewerConfig::SetMaxPositionsZoom(int maximum) {
    if (m_maxPositionsZoom == maximum)
        return;
    m_maxPositionsZoom = maximum;
    m_changed.Notify();
}

void CParamViewerConfig::SetPositionsCount(int count) {
    // The stored counts are compared, not the requested one, because ApplyPositionsCount may
    // adjust the request back to the present count.
    const int before = m_positionsCount;
    ApplyPositionsCount(count);
    if (m_positionsCount != before)
        m_changed.Notify();
}

void CParamViewerConfig::ResetPositionsCount() {
    SetPositionsCount(GetNaturalPositionsCount());
}

double CParamViewerConfig::GetPositionsZoomFactor() const {
    if (!m_positionsZoom || m_zoom < 1)
        return 1.0;
    // With a base above 1 the factor moves in powers of it: zoom 5 with base 2 gives 4. Otherwise
    // it is the whole part of the zoom, here 5.
    double factor = m_positionsZoomBase > 1
                        ? std::pow(m_positionsZoomBase, std::floor(std::log(m_zoom) / std::log(m_positionsZoomBase)))
                        : std::floor(m_zoom);
    if (m_maxPositionsZoom != -1 && factor > m_maxPositionsZoom)
        factor = m_maxPositionsZoom;
    // A limit below 1 must not reduce the positions under their unzoomed count.
    return std::max(factor, 1.0);
}

// Intervals are multiplied, not positions, so the original ones remain: 11 positions at factor 4
// become 41.
int CParamViewerConfig::GetZoomedPositionsCount() const {
    if (m_positionsCount < 1)
        return m_positionsCount;
    // Counted in doubles and held within the integers: the zoom comes from a skin.
    const double count = GetPositionsZoomFactor() * (m_positionsCount - 1) + 1;
    return count < std::numeric_limits<int>::max() ? static_cast<int>(count) : std::numeric_limits<int>::max();
}

double CParamViewerConfig::GetVisiblePositionsCount() const {
    if (m_positionsCount < 1)
        return m_positionsCount;
    // Only a part of 1 / zoom of the intervals is in view: 11 positions, factor 4 and zoom 5 give
    // 9. The result may be fractional.
    return GetPositionsZoomFactor() * (m_positionsCount - 1) / m_zoom + 1;
}

double CParamViewerConfig::GetDefaultPosition(bool clamp) const {
    return ValueToPosition(m_info->GetDefault(), clamp);
}

double CParamViewerConfig::GetStartPosition(bool clamp) const {
    // In reverse the maximum is drawn at the start. Unclamped, zoom 4 and offset 0.5 put the start
    // at -1.5 and the end at 2.5.
    return ValueToPosition(m_reverse ? m_max : m_min, clamp);
}

double CParamViewerConfig::GetEndPosition(bool clamp) const {
    return ValueToPosition(m_reverse ? m_min : m_max, clamp);
}

double CParamViewerConfig::ValueToFraction(double value) const {
    if (m_logScale)
        return m_min == 0 ? 0.0 : std::log(value / m_min) * m_inverseLogRange;
    if (m_useParamCurve)
        return m_info->GetPositionMapper().ValueToPosition(value);
    return (value - m_min) * m_inverseRange;
}

double CParamViewerConfig::FractionToValue(double fraction) const {
    if (m_logScale)
        return m_min * std::pow(m_rangeRatio, fraction);
    if (m_useParamCurve)
        return m_info->GetPositionMapper().PositionToValue(fraction);
    return m_min + (m_max - m_min) * fraction;
}

double CParamViewerConfig::ValueToPosition(double value, bool clamp) const {
    // The parameter's scale comes first, then the response curve; the direction is applied to the
    // result.
    const double fraction = ComputeOrKeep(m_inverse, ValueToFraction(value));
    double position = m_reverse ? 1.0 - fraction : fraction;
    if (m_positionsCount != -1) {
        const int count = GetZoomedPositionsCount();
        // Snaps to the nearest position: fraction 0.34 with 11 positions gives 3, then 0.3. This
        // happens before the zoom, so the steps belong to the whole range and do not shift with
        // the window.
        position = std::trunc((count - 1) * position + 0.5);
        position = count > 1 ? position / (count - 1) : 0.0;
    }
    position = position * m_zoom - m_zoomShift;
    if (clamp)
        position = std::max(std::min(position, 1.0), 0.0);
    return position;
}

double CParamViewerConfig::PositionToValue(double position) const {
    double r = (position + m_zoomShift) * m_inverseZoom;
    // A count of -1 enters neither branch and leaves the position continuous; a single position
    // stands for the start of the range.
    const int count = GetZoomedPositionsCount();
    if (count > 1)
        r = std::trunc((count - 1) * r + 0.5) / (count - 1);
    else if (count == 1)
        r = 0.0;
    // For a linear range of 0 to 100 without a response curve, a snapped 0.3 gives 30, or 70 in
    // reverse.
    const double value = FractionToValue(ComputeOrKeep(m_forward, m_reverse ? 1.0 - r : r));
    switch (m_info->GetType()) {
    case Objects::ParamType::Boolean:
    case Objects::ParamType::Trigger:
        // Either end, whichever is nearer: the middle of the range decides, not half its width.
        return value > m_min + (m_max - m_min) * 0.5 ? m_max : m_min;
    case Objects::ParamType::Real:
        return value;
    default:
        // Adding 0 turns the -0 of a value rounded up to 0 from below into 0.
        return std::round(value) + 0.0;
    }
}

} // namespace Wexel::DataModel::Controls
