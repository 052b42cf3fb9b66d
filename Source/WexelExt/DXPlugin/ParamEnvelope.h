#pragma once

#include "Platform/DXiHost/MediaParams.h"
#include "Platform/DirectShowBase/CritSec.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace WexelExt {
namespace DXPlugin {

// The automation of one media parameter: the host's envelope segments, ordered by start time, and
// the value set by hand. Evaluated at a time it gives the parameter's value and, for the curves
// that allow it, the per-sample slope and curvature from which the processor ramps the parameter
// across a block. A value set by hand holds until playback enters a segment; while an edit gesture
// captures the parameter, the value set by hand holds whatever the segments say.
//
// The host's threads add and flush segments; the streaming thread evaluates them. Every change is
// prepared on the host's thread, under a lock the streaming thread never takes. Segments that
// follow all the others (a host writes an envelope from start to end) are appended in place, in
// room the list keeps beyond its segments, and published by one atomic store of the list's count;
// any other change builds a new sorted list, with room to grow into, published by one atomic store
// of its address. So adding segments one per call costs linear time overall. The streaming thread
// takes the published list and its counts without a lock or memory, finds what it needs by binary
// search, and marks the list it reads, so that a replaced list is freed by a later change on the
// host's thread once nothing reads it. Segments played before the latest evaluated time go with
// the next change (an append moves the list's first segment on; their memory goes with the next new
// list, built at the latest once they are half of the list). The value fields are single words,
// read and written without a lock.
class CParamEnvelope {
public:
    // No change point after a position.
    static constexpr int64_t kNoChangePoint = INT64_MAX;

    CParamEnvelope();
    ~CParamEnvelope();
    CParamEnvelope(const CParamEnvelope &) = delete;
    CParamEnvelope &operator=(const CParamEnvelope &) = delete;

    // Keeps the parameter's description; its neutral value becomes the value. The record's range
    // holds the values of the segments added from then on.
    void SetParamRecord(const MP_PARAMINFO &record);
    const MP_PARAMINFO &GetParamRecord() const { return m_record; }

    // Host side. Adds segments, their values held within the record's range; identical segments
    // are kept once.
    HRESULT AddSegments(DWORD count, const MP_ENVELOPE_SEGMENT *segments);
    // Removes the segments that overlap [start, end); those merely touching the range stay.
    HRESULT Flush(REFERENCE_TIME start, REFERENCE_TIME end);
    // Copies up to *count segments in stored order and sets *count to the number copied.
    HRESULT CopySegments(DWORD *count, MP_ENVELOPE_SEGMENT *segments);
    DWORD GetSegmentCount();

    HRESULT SetManualValue(float value);
    HRESULT GetCurrentValue(float *value) const;
    float GetCurrentValue() const;

    // Streaming side, without a lock or memory. The first sample position after the one given at
    // which a segment starts or ends (each edge rounded to the nearest sample), or kNoChangePoint.
    int64_t NextChangePoint(int64_t after, int sampleRate);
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
    // The segments sorted by start time (equal starts by their bytes), and the end times of all of
    // them sorted, in arrays of a fixed capacity. Only the host appends, beyond count, and then
    // moves count on, and moves first on past played segments: the first count entries of both
    // arrays never change while the list is published. The segments in force are [first, count);
    // the ends of played ones stay until the next new list (ends already passed, no later position
    // finds them).
    struct CSegmentList {
        explicit CSegmentList(size_t room);

        std::unique_ptr<MP_ENVELOPE_SEGMENT[]> segments;
        std::unique_ptr<REFERENCE_TIME[]> ends;
        const size_t capacity;
        std::atomic<size_t> first{0};
        std::atomic<size_t> count{0};
    };
    // What the streaming thread reads of a list: the segments in force, and the ends.
    struct CSegmentView {
        const MP_ENVELOPE_SEGMENT *segments = nullptr;
        size_t segmentCount = 0;
        const REFERENCE_TIME *ends = nullptr;
        size_t endCount = 0;
    };

    // Streaming side: the published list, marked as read until the next call; empty when none.
    CSegmentView ReadList();
    // Host side: appends the sorted segments in place when they follow every segment of the list
    // in force and fit its room, and moves its first segment on to the one given; false when a new
    // list is needed.
    bool Append(const std::vector<MP_ENVELOPE_SEGMENT> &fresh, const std::vector<REFERENCE_TIME> &freshEnds,
                size_t first);
    // Host side, under the host lock: the list given (empty: none) replaces the one in force.
    void Publish(std::unique_ptr<CSegmentList> list);
    void ApplyHoldRule();
    void SetRamp(double value, double slope, double curvature);

    MP_PARAMINFO m_record{};
    DirectShowBase::CCritSec m_hostLock;
    // The host's list in force and the replaced ones that the streaming thread may still read.
    std::unique_ptr<CSegmentList> m_current;
    std::vector<std::unique_ptr<CSegmentList>> m_replaced;
    std::atomic<const CSegmentList *> m_published{nullptr};
    std::atomic<const CSegmentList *> m_reading{nullptr};
    std::atomic<float> m_value{0.0f};
    std::atomic<double> m_slope{0.0};
    std::atomic<double> m_curvature{0.0};
    std::atomic<bool> m_rampValid{true};
    std::atomic<bool> m_manual{false};
    std::atomic<bool> m_captured{false};
    std::atomic<float> m_manualValue{0.0f};
    std::atomic<int64_t> m_lastTime{0};
};

} // namespace DXPlugin
} // namespace WexelExt
