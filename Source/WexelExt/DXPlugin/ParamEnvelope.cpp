#include "WexelExt/DXPlugin/ParamEnvelope.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace WexelExt {
namespace DXPlugin {

namespace {

constexpr double kSecondsPerUnit = 1e-7;
constexpr double kPi = 3.14159265358979323846;

// Start times first; segments of equal start are ordered by their bytes, so that identical ones
// are neighbours and collapse into one.
bool SegmentBefore(const MP_ENVELOPE_SEGMENT &a, const MP_ENVELOPE_SEGMENT &b) {
    if (a.rtStart != b.rtStart) {
        return a.rtStart < b.rtStart;
    }
    return std::memcmp(&a, &b, sizeof a) < 0;
}

bool SameSegment(const MP_ENVELOPE_SEGMENT &a, const MP_ENVELOPE_SEGMENT &b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The start time moved onto the sample grid: truncated to a sample, then back to the nearest unit.
REFERENCE_TIME SnappedStart(REFERENCE_TIME start, double samplesPer100ns) {
    if (!(samplesPer100ns > 0.0)) {
        return start;
    }
    const auto sample = static_cast<int64_t>(static_cast<double>(start) * samplesPer100ns);
    return static_cast<REFERENCE_TIME>(static_cast<double>(sample) * (1.0 / samplesPer100ns) + 0.5);
}

} // namespace

static_assert(sizeof(MP_ENVELOPE_SEGMENT) == 32, "segments are compared as 32 bytes");

void CParamEnvelope::SetParamRecord(const MP_PARAMINFO &record) {
    m_record = record;
    m_value.store(record.mpdNeutralValue, std::memory_order_relaxed);
    ApplyHoldRule();
}

void CParamEnvelope::ApplyHoldRule() {
    if (m_segments.empty() && !IsManual() && !IsCaptured()) {
        m_manualValue.store(GetValue(), std::memory_order_relaxed);
        m_manual.store(true, std::memory_order_relaxed);
    }
}

HRESULT CParamEnvelope::AddSegments(DWORD count, const MP_ENVELOPE_SEGMENT *segments, double samplesPer100ns) {
    if (count == 0) {
        return S_OK;
    }
    if (!segments) {
        return E_POINTER;
    }
    DirectShowBase::CAutoLock lock(this);
    m_segments.reserve(m_segments.size() + count);
    REFERENCE_TIME first = 0;
    for (DWORD i = 0; i < count; ++i) {
        m_segments.push_back(segments[i]);
        const REFERENCE_TIME snapped = SnappedStart(segments[i].rtStart, samplesPer100ns);
        first = i == 0 ? snapped : std::min(first, snapped);
    }
    // New segments that begin before the time already played drop the older ones in front of them.
    const int k = FindSegment(first);
    if (k > 0 && first < m_lastTime) {
        m_segments.erase(m_segments.begin(), m_segments.begin() + k);
    }
    std::sort(m_segments.begin(), m_segments.end(), SegmentBefore);
    m_segments.erase(std::unique(m_segments.begin(), m_segments.end(), SameSegment), m_segments.end());
    return S_OK;
}

HRESULT CParamEnvelope::Flush(REFERENCE_TIME start, REFERENCE_TIME end) {
    DirectShowBase::CAutoLock lock(this);
    m_segments.erase(std::remove_if(m_segments.begin(), m_segments.end(),
                                    [=](const MP_ENVELOPE_SEGMENT &segment) {
                                        return segment.rtEnd > start && segment.rtStart < end;
                                    }),
                     m_segments.end());
    m_lastTime = 0;
    ApplyHoldRule();
    return S_OK;
}

HRESULT CParamEnvelope::CopySegments(DWORD *count, MP_ENVELOPE_SEGMENT *segments) {
    if (!count || (*count > 0 && !segments)) {
        return E_POINTER;
    }
    DirectShowBase::CAutoLock lock(this);
    const DWORD copied = std::min<DWORD>(*count, static_cast<DWORD>(m_segments.size()));
    std::copy_n(m_segments.begin(), copied, segments);
    *count = copied;
    return S_OK;
}

DWORD CParamEnvelope::GetSegmentCount() {
    DirectShowBase::CAutoLock lock(this);
    return static_cast<DWORD>(m_segments.size());
}

HRESULT CParamEnvelope::SetManualValue(float value) {
    m_manualValue.store(value, std::memory_order_relaxed);
    m_value.store(value, std::memory_order_relaxed);
    m_slope.store(0.0, std::memory_order_relaxed);
    m_curvature.store(0.0, std::memory_order_relaxed);
    m_manual.store(true, std::memory_order_relaxed);
    return S_OK;
}

HRESULT CParamEnvelope::GetCurrentValue(float *value) const {
    if (!value) {
        return E_POINTER;
    }
    *value = GetCurrentValue();
    return S_OK;
}

float CParamEnvelope::GetCurrentValue() const {
    return IsManual() || IsCaptured() ? GetManualValue() : GetValue();
}

void CParamEnvelope::AppendChangePoints(int64_t first, int64_t end, int sampleRate, std::vector<int64_t> &points) {
    DirectShowBase::CAutoLock lock(this);
    const double samplesPerUnit = sampleRate * kSecondsPerUnit;
    for (const MP_ENVELOPE_SEGMENT &segment : m_segments) {
        for (const REFERENCE_TIME time : {segment.rtStart, segment.rtEnd}) {
            const auto position = static_cast<int64_t>(static_cast<double>(time) * samplesPerUnit + 0.5);
            if (first <= position && position < end) {
                points.push_back(position);
            }
        }
    }
}

int CParamEnvelope::FindSegment(REFERENCE_TIME t) {
    DirectShowBase::CAutoLock lock(this);
    const int count = static_cast<int>(m_segments.size());
    if (count == 0) {
        return -1;
    }
    if (t >= m_segments[count - 1].rtEnd) {
        return count - 1;
    }
    int lo = 0;
    int hi = count;
    int mid = count / 2;
    for (;;) {
        if (m_segments[mid].rtStart == t) {
            return mid;
        }
        if (t < m_segments[mid].rtStart) {
            hi = mid;
        } else {
            lo = mid;
        }
        mid = (lo + hi) / 2;
        if (mid == lo) {
            break;
        }
    }
    while (mid >= 0 && m_segments[mid].rtStart > t) {
        --mid;
    }
    return mid;
}

void CParamEnvelope::SetRamp(double value, double slope, double curvature) {
    m_value.store(static_cast<float>(value), std::memory_order_relaxed);
    m_slope.store(slope, std::memory_order_relaxed);
    m_curvature.store(curvature, std::memory_order_relaxed);
}

HRESULT CParamEnvelope::UpdateAt(REFERENCE_TIME t, int sampleRate) {
    DirectShowBase::CAutoLock lock(this);
    if (m_segments.empty()) {
        return S_OK;
    }
    const int k = FindSegment(t);
    m_rampValid.store(true, std::memory_order_relaxed);
    if (k < 0) {
        m_slope.store(0.0, std::memory_order_relaxed);
        m_curvature.store(0.0, std::memory_order_relaxed);
    } else {
        const MP_ENVELOPE_SEGMENT &segment = m_segments[k];
        if (t < segment.rtStart || t > segment.rtEnd) {
            // A gap between segments, or the time after the last one, holds the end value.
            SetRamp(segment.valEnd, 0.0, 0.0);
        } else {
            m_manual.store(false, std::memory_order_relaxed);
            const double duration = static_cast<double>(segment.rtEnd - segment.rtStart) * kSecondsPerUnit;
            const double start = segment.valStart;
            if (duration == 0.0) {
                SetRamp(start, 0.0, 0.0);
            } else {
                const double m = duration * sampleRate;
                const double x = (static_cast<double>(t - segment.rtStart) * kSecondsPerUnit) / duration;
                const double d = static_cast<double>(segment.valEnd) - start;
                switch (segment.iCurve) {
                case MP_CURVE_JUMP:
                    SetRamp(start, 0.0, 0.0);
                    break;
                case MP_CURVE_LINEAR:
                    SetRamp(start + x * d, d / m, 0.0);
                    break;
                case MP_CURVE_SQUARE:
                    // Slope and curvature are the first and the constant second difference per
                    // sample, so that the three describe the parabola sample by sample from t on.
                    SetRamp(start + d * x * x, (2.0 * x + 1.0 / m) * d / m, 2.0 * d / (m * m));
                    break;
                case MP_CURVE_INVSQUARE: {
                    const double dInv = -d;
                    const double xInv = x - 1.0;
                    SetRamp(segment.valEnd + dInv * xInv * xInv, (2.0 * xInv + 1.0 / m) * dInv / m,
                            2.0 * dInv / (m * m));
                    break;
                }
                default:
                    // Sine, and every unknown curve code: no ramp describes it.
                    m_value.store(static_cast<float>(start + d * (std::sin((x - 0.5) * kPi) + 1.0) / 2.0),
                                  std::memory_order_relaxed);
                    m_rampValid.store(false, std::memory_order_relaxed);
                    break;
                }
            }
        }
    }
    m_lastTime = std::max(m_lastTime, static_cast<int64_t>(t));
    return S_OK;
}

} // namespace DXPlugin
} // namespace WexelExt
