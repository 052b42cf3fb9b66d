/*
 * Turns two curve points, a knee amount and a drive into the slopes, knee widths and knee
 * coefficients that evaluation reads, and stores or restores them. Set derives everything in one
 * pass; reading brings back the stored values and then derives the coefficients again.
 */
#include "PluginsFilters/Quarvex/WaveShapingFunction.h"

#include "Wexel/Core/Runtime/StaticFactory.h"
#include "Wexel/Core/Serialization/DataStream.h"

#include <algorithm>
#include <utility>

namespace PluginsFilters {

void CWaveShapingFunction::Set(double xDown, double yDown, double xUp, double yUp, double smooth, double scale,
                               double yMax) {
    m_xDown = xDown != yDown ? xDown * scale : xDown;
    m_yDown = yDown;
    m_xUp = xUp != yUp ? xUp * scale : xUp;
    m_yUp = yUp;
    // Scaling can reverse the points, as one on the diagonal stays put: with a scale of 0.5, (0.4,
    // 0.4) stays while (0.6, 0.8) moves to x = 0.3.
    if (!(m_xUp >= m_xDown)) {
        std::swap(m_xUp, m_xDown);
        std::swap(m_yUp, m_yDown);
    }

    m_downRatio = m_xDown != 0.0 ? m_yDown / m_xDown : 1.0;
    m_midRatio = m_xUp != m_xDown ? (m_yUp - m_yDown) / (m_xUp - m_xDown) : 1.0;
    // An upper point that ended at 1 after the swap leaves no room for the last segment: the
    // middle slope carries on instead of an infinite one.
    m_upRatio = xUp != 1.0 && m_xUp != 1.0 ? (yMax - m_yUp) / (1.0 - m_xUp) : m_midRatio;

    // Half the middle segment each keeps the knees from overlapping: points at 0.4 and 0.6 with
    // smooth 1 give two knees of 0.1 that meet at 0.5.
    const double halfMiddle = (m_xUp - m_xDown) * 0.5;
    m_downKnee = std::min(m_xDown * smooth, halfMiddle);
    m_upKnee = std::min((1.0 - m_xUp) * smooth, halfMiddle);
    UpdateKneeCoefficients();
}

// Makes each parabola meet its neighbouring lines in value and slope. At b = k the upper knee adds
// 2k * A + k * B = k * upRatio, and at b = -k it adds -k * midRatio.
void CWaveShapingFunction::UpdateKneeCoefficients() {
    m_upKneeA = (m_upRatio - m_midRatio) * 0.25;
    m_upKneeB = (m_upRatio + m_midRatio) * 0.5;
    m_downKneeA = (m_midRatio - m_downRatio) * 0.25;
    m_downKneeB = (m_downRatio + m_midRatio) * 0.5;
}

bool CWaveShapingFunction::SerializeTo(Wexel::Serialization::IWriteDataStream &stream) const {
    bool result = stream.WriteDouble("upKnee", m_upKnee);
    result &= stream.WriteDouble("downKnee", m_downKnee);
    result &= stream.WriteDouble("xUp", m_xUp);
    result &= stream.WriteDouble("yUp", m_yUp);
    result &= stream.WriteDouble("upRatio", m_upRatio);
    result &= stream.WriteDouble("midRatio", m_midRatio);
    result &= stream.WriteDouble("xDown", m_xDown);
    result &= stream.WriteDouble("yDown", m_yDown);
    result &= stream.WriteDouble("downRatio", m_downRatio);
    return result;
}

bool CWaveShapingFunction::DeSerializeFrom(const Wexel::Serialization::IReadDataStream &stream) {
    bool result = stream.ReadDouble("upKnee", &m_upKnee);
    result &= stream.ReadDouble("downKnee", &m_downKnee);
    result &= stream.ReadDouble("xUp", &m_xUp);
    result &= stream.ReadDouble("yUp", &m_yUp);
    result &= stream.ReadDouble("upRatio", &m_upRatio);
    result &= stream.ReadDouble("midRatio", &m_midRatio);
    result &= stream.ReadDouble("xDown", &m_xDown);
    result &= stream.ReadDouble("yDown", &m_yDown);
    result &= stream.ReadDouble("downRatio", &m_downRatio);
    // Must come after the slopes are read, or the knees would still bend between the old ones.
    UpdateKneeCoefficients();
    return result;
}

} // namespace PluginsFilters

template struct Wexel::Runtime::TStaticFactory<PluginsFilters::CWaveShapingFunction, Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<PluginsFilters::CWaveShapingFunction>;
