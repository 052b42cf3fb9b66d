/*
 * Holds one parameter's value in its own units and translates it to and from the host's position.
 * SetValue and PublishValue limit and store a value, pass its position to the media parameters,
 * then notify listeners of a change; SetNormalizedValue takes the opposite path and leaves the
 * media parameters out. Capture and Release bracket an edit for the host. The value or capture
 * flag is stored before listeners are notified, so they read the new state.
 */
#include "WexelExt/DXPlugin/DXParamAdapter.h"

#include "WexelExt/DXPlugin/MediaParams.h"

#include "Wexel/Audio/Plugin/MIDICCSetting.h"
#include "Wexel/DataModel/Objects/NormalizedParamValue.h"

#include <algorithm>
#include <cmath>

namespace WexelExt {
namespace DXPlugin {

namespace {

namespace Objects = Wexel::DataModel::Objects;

// The law of a parameter without a MIDI and automation setting: linear over its own range.
const int kLinearLaw = 6;

} // namespace

CDXParamAdapter::CDXParamAdapter() : m_info(2, 0.0, 0.0, 0.0, "", "", "", nullptr, nullptr) {}

void CDXParamAdapter::SetParamInfo(const IConstParamInfo &info) {
    m_info.CopyFrom(info);
    m_value = m_info.GetDefault();
}

float CDXParamAdapter::ValueToNormalized(double value) const {
    if (m_setting)
        return static_cast<float>(Objects::ParamValueToNormalized(m_info, *m_setting, value));
    return static_cast<float>(
        Objects::ParamValueToNormalized(m_info, kLinearLaw, m_info.GetMin(), m_info.GetMax(), value));
}

double CDXParamAdapter::NormalizedToValue(float position) const {
    const auto convert = [this](double p) {
        return m_setting ? Objects::NormalizedToParamValue(m_info, *m_setting, p)
                         : Objects::NormalizedToParamValue(m_info, kLinearLaw, m_info.GetMin(), m_info.GetMax(), p);
    };
    double value = convert(std::isnan(position) ? 0.0 : position);
    // Should the conversion give NaN even for a number, position 0 is tried next, and the range's
    // minimum is the last resort.
    if (std::isnan(value))
        value = convert(0.0);
    return LimitValue(std::isnan(value) ? m_info.GetMin() : value);
}

double CDXParamAdapter::LimitValue(double value) const {
    // The ends are sorted so that a range running downwards works: with minimum 10 and maximum
    // -10, a value of 12 becomes 10. A NaN fails both comparisons and comes back unchanged.
    const double low = std::min(m_info.GetMin(), m_info.GetMax());
    const double high = std::max(m_info.GetMin(), m_info.GetMax());
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

double CDXParamAdapter::TakenValue(double value) const {
    return std::isnan(value) ? m_value : LimitValue(value);
}

float CDXParamAdapter::StepPosition(float position) const {
    switch (m_info.GetType()) {
    case Objects::ParamType::Boolean:
    case Objects::ParamType::Integer:
    case Objects::ParamType::Trigger:
        // The round trip through the value lands on the position the host will read back for that
        // step.
        return ValueToNormalized(NormalizedToValue(position));
    default:
        return position;
    }
}

void CDXParamAdapter::SetValue(double value) {
    value = TakenValue(value);
    const bool changed = value < m_value || value > m_value;
    m_value = value;
    if (m_mediaParams) {
        DWORD index = static_cast<DWORD>(m_index);
        MP_DATA position = ValueToNormalized(value);
        m_mediaParams->ParamsChanged(&index, 1, &position);
    }
    if (changed)
        m_valueChangedEvent.Notify();
}

void CDXParamAdapter::Capture() {
    // Captures do not nest: a second call does nothing, and a single Release ends them.
    if (m_captured)
        return;
    if (m_mediaParams) {
        DWORD index = static_cast<DWORD>(m_index);
        MP_DATA position = ValueToNormalized(m_value);
        m_mediaParams->ParamsBeginCapture(&index, 1, &position);
        m_mediaParams->ParamsChanged(&index, 1, &position);
    }
    m_captured = true;
    m_captureEvent.Notify();
}

void CDXParamAdapter::Release() {
    if (!m_captured)
        return;
    if (m_mediaParams) {
        DWORD index = static_cast<DWORD>(m_index);
        MP_DATA position = ValueToNormalized(m_value);
        m_mediaParams->ParamsEndCapture(&index, 1, &position);
    }
    m_captured = false;
    m_releaseEvent.Notify();
}

void CDXParamAdapter::PublishValue(double value) {
    value = TakenValue(value);
    const bool changed = value < m_value || value > m_value;
    m_value = value;
    if (m_mediaParams)
        m_mediaParams->SetPosition(static_cast<DWORD>(m_index), ValueToNormalized(value));
    if (changed)
        m_valueChangedEvent.Notify();
}

void CDXParamAdapter::SetNormalizedValue(float position) {
    const float current = ValueToNormalized(m_value);
    // Compared as float positions, so a host echoing a position back does not replace the stored
    // double with a rounded one. A NaN position fails both comparisons and is ignored too.
    if (!(current < position) && !(current > position))
        return;
    m_value = NormalizedToValue(position);
    m_valueChangedEvent.Notify();
}

} // namespace DXPlugin
} // namespace WexelExt
