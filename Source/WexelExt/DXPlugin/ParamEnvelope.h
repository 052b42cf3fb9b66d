#pragma once

#include "Platform/DXiHost/MediaParams.h"
#include "Platform/DirectShowBase/CritSec.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace WexelExt {
namespace DXPlugin {

// The automation of one media parameter: the host's envelope segments, ordered by start time, and
// the value set by hand. Evaluated at a time it gives the parameter's value and, for the curves
// that allow it, the per-sample slope and curvature from which the processor ramps the parameter
// across a block. A value set by hand holds until playback enters a segment; while an edit gesture
// captures the parameter, the value set by hand holds whatever the segments say.
//
// The lock guards the segments and the latest evaluated time: the host's threads add and flush
// while the streaming thread evaluates. The value fields are single words, read without the lock.
class CParamEnvelope : public DirectShowBase::CCritSec {
public:
    CParamEnvelope() = default;
    ~CParamEnvelope() override = default;

    // Keeps the parameter's description; its neutral value becomes the value.
    void SetParamRecord(const MP_PARAMINFO &record);
    const MP_PARAMINFO &GetParamRecord() const { return m_record; }

    // Adds segments; samplesPer100ns (sample rate x 1e-7) places their starts on the sample grid.
    HRESULT AddSegments(DWORD count, const MP_ENVELOPE_SEGMENT *segments, double samplesPer100ns);
    // Removes the segments that overlap [start, end); those merely touching the range stay.
    HRESULT Flush(REFERENCE_TIME start, REFERENCE_TIME end);
    // Copies up to *count segments in stored order and sets *count to the number copied.
    HRESULT CopySegments(DWORD *count, MP_ENVELOPE_SEGMENT *segments);
    DWORD GetSegmentCount();

    HRESULT SetManualValue(float value);
    HRESULT GetCurrentValue(float *value) const;
    float GetCurrentValue() const;

    // Appends the sample positions in [first, end) where a segment starts or ends, segment by
    // segment in stored order (start before end), each rounded to the nearest sample.
    void AppendChangePoints(int64_t first, int64_t end, int sampleRate, std::vector<int64_t> &points);

    // Evaluates the envelope at time t (100 ns units) for the given sample rate.
    HRESULT UpdateAt(REFERENCE_TIME t, int sampleRate);
    // A segment that starts at or before t (the last one when t is at or past its end), or -1.
    int FindSegment(REFERENCE_TIME t);

    float GetValue() const { return m_value.load(std::memory_order_relaxed); }
    double GetSlope() const { return m_slope.load(std::memory_order_relaxed); }
    double GetCurvature() const { return m_curvature.load(std::memory_order_relaxed); }
    bool IsRampValid() const { return m_rampValid.load(std::memory_order_relaxed); }
    bool IsManual() const { return m_manual.load(std::memory_order_relaxed); }
    float GetManualValue() const { return m_manualValue.load(std::memory_order_relaxed); }
    bool IsCaptured() const { return m_captured.load(std::memory_order_relaxed); }
    void SetCaptured(bool captured) { m_captured.store(captured, std::memory_order_relaxed); }

private:
    void ApplyHoldRule();
    void SetRamp(double value, double slope, double curvature);

    MP_PARAMINFO m_record{};
    std::vector<MP_ENVELOPE_SEGMENT> m_segments;
    std::atomic<float> m_value{0.0f};
    std::atomic<double> m_slope{0.0};
    std::atomic<double> m_curvature{0.0};
    std::atomic<bool> m_rampValid{true};
    std::atomic<bool> m_manual{false};
    std::atomic<bool> m_captured{false};
    std::atomic<float> m_manualValue{0.0f};
    int64_t m_lastTime = 0;
};

} // namespace DXPlugin
} // namespace WexelExt
