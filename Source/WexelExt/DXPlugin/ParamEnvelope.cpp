/*
 * Keeps one parameter's automation envelope and works out its value at a given time. Host calls
 * edit the segments under m_hostLock, while NextChangePoint, FindSegment and UpdateAt read them
 * without a lock through ReadList. Segments are sorted by start, beside a separately sorted array
 * of end times; an edit either appends behind the visible count or builds a new list that Publish
 * swaps in. UpdateAt leaves value, slope and curvature in atomics and raises m_lastTime, from
 * which AddSegments knows what is already played. A manual value wins over the envelope until
 * UpdateAt next falls inside a segment.
 */
#include "WexelExt/DXPlugin/ParamEnvelope.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace WexelExt {
namespace DXPlugin {

namespace {

using CSegments = std::vector<MP_ENVELOPE_SEGMENT>;

// REFERENCE_TIME counts 100-nanosecond units, so 10,000,000 of them make one second.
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

// Accepts the bounds in either order. The argument order matters for NaN: both comparisons with it
// are false, so it comes out as the lower bound.
float Within(float value, float low, float high) {
    return std::max(std::min(low, high), std::min(value, std::max(low, high)));
}

// A time as the nearest sample position at the rate.
int64_t PositionOf(REFERENCE_TIME time, double samplesPerUnit) {
    // At 44100 Hz a time of 10000 units (1 ms) is 44.1 samples and gives 44. The result never
    // falls as time grows, which the partition searches in NextChangePoint need.
    return static_cast<int64_t>(static_cast<double>(time) * samplesPerUnit + 0.5);
}

// Room for this many segments and as many again, so that appending fills it in linear time overall.
size_t RoomFor(size_t count) {
    return std::max<size_t>(2 * count, 16);
}

// Ends need a sort of their own because segments may overlap: 10..30 and 20..25 are in start
// order, but their ends are not.
std::vector<REFERENCE_TIME> SortedEnds(const MP_ENVELOPE_SEGMENT *first, const MP_ENVELOPE_SEGMENT *last) {
    std::vector<REFERENCE_TIME> ends;
    ends.reserve(static_cast<size_t>(last - first));
    for (; first != last; ++first) {
        ends.push_back(first->rtEnd);
    }
    std::sort(ends.begin(), ends.end());
    return ends;
}

// Sorted ends without one of each of the removed ones (both sorted).
std::vector<REFERENCE_TIME> EndsWithout(const REFERENCE_TIME *ends, size_t count,
                                        const std::vector<REFERENCE_TIME> &removed) {
    std::vector<REFERENCE_TIME> kept;
    kept.reserve(count - std::min(count, removed.size()));
    // Duplicates count one by one: {10, 20, 20, 30} without {20} leaves {10, 20, 30}, so another
    // segment with the same end keeps its entry.
    std::set_difference(ends, ends + count, removed.begin(), removed.end(), std::back_inserter(kept));
    return kept;
}

// On a sorted list: a segment whose start is at or before t (the last such one unless several
// share one start time), the last segment when t is at or past its end, -1 before every segment.
int FindIn(const MP_ENVELOPE_SEGMENT *segments, size_t size, REFERENCE_TIME t) {
    const int count = static_cast<int>(size);
    if (count == 0) {
        return -1;
    }
    if (t >= segments[count - 1].rtEnd) {
        return count - 1;
    }
    // With starts 0, 10, 20 and t = 15, mid goes 1, 2, 1 and the search stops at index 1. lo is
    // either 0 or a segment starting at or before t.
    int lo = 0;
    int hi = count;
    int mid = count / 2;
    for (;;) {
        if (segments[mid].rtStart == t) {
            return mid;
        }
        if (t < segments[mid].rtStart) {
            hi = mid;
        } else {
            lo = mid;
        }
        mid = (lo + hi) / 2;
        if (mid == lo) {
            break;
        }
    }
    // Steps back only when t lies before the first segment, which turns index 0 into -1.
    while (mid >= 0 && segments[mid].rtStart > t) {
        --mid;
    }
    return mid;
}

// The distance from one time to a later one in seconds, exact in 64 bits for any two times.
double SecondsBetween(REFERENCE_TIME earlier, REFERENCE_TIME later) {
    return static_cast<double>(static_cast<uint64_t>(later) - static_cast<uint64_t>(earlier)) * kSecondsPerUnit;
}

} // namespace

// Two 8-byte times and four 4-byte fields fill the 32 bytes, so memcmp meets no padding that could
// make equal segments differ.
static_assert(sizeof(MP_ENVELOPE_SEGMENT) == 32, "segments are compared as 32 bytes");

// Both arrays get the same room, because Append checks one capacity for the two of them.
CParamEnvelope::CSegmentList::CSegmentList(size_t room)
    : segments(new MP_ENVELOPE_SEGMENT[room]), ends(new REFERENCE_TIME[room]), capacity(room) {}

CParamEnvelope::CParamEnvelope() {
    m_record.mpdMaxValue = 1.0f;
}

CParamEnvelope::~CParamEnvelope() = default;

// The neutral value becomes the current one. With no envelope and no manual value yet, the hold
// rule then takes it over as the manual value.
void CParamEnvelope::SetParamRecord(const MP_PARAMINFO &record) {
    DirectShowBase::CAutoLock lock(&m_hostLock);
    m_record = record;
    m_value.store(record.mpdNeutralValue, std::memory_order_relaxed);
    ApplyHoldRule();
}

// With no segments left to drive the parameter, its last value is frozen as the manual value.
// Reads m_current, so the caller holds m_hostLock.
void CParamEnvelope::ApplyHoldRule() {
    if (!m_current && !IsManual() && !IsCaptured()) {
        m_manualValue.store(GetValue(), std::memory_order_relaxed);
        m_manual.store(true, std::memory_order_relaxed);
    }
}

// Swaps in a new list, or null for one without segments. The caller holds m_hostLock. A replaced
// list that the streaming thread has marked stays in m_replaced until a later call finds it
// unmarked.
void CParamEnvelope::Publish(std::unique_ptr<CSegmentList> list) {
    if (list && list->count.load() == list->first.load()) {
        list.reset();
    }
    if (m_current) {
        m_replaced.push_back(std::move(m_current));
    }
    m_current = std::move(list);
    m_published.store(m_current.get());
    // The streaming thread marks a list before it checks that the list is still the published one,
    // so a replaced list it does not mark now is one it will never read again.
    const CSegmentList *reading = m_reading.load();
    m_replaced.erase(
        std::remove_if(m_replaced.begin(), m_replaced.end(),
                       [reading](const std::unique_ptr<CSegmentList> &replaced) { return replaced.get() != reading; }),
        m_replaced.end());
}

// Marks the published list in m_reading and repeats until it is still the published one after
// marking. The mark stays until the next call, and so does the view's memory. There is one mark,
// so only one thread may read at a time.
CParamEnvelope::CSegmentView CParamEnvelope::ReadList() {
    const CSegmentList *list = m_published.load();
    for (;;) {
        m_reading.store(list);
        const CSegmentList *now = m_published.load();
        if (now == list) {
            break;
        }
        list = now;
    }
    CSegmentView view;
    if (list) {
        const size_t count = list->count.load(std::memory_order_acquire);
        // First only moves on, and never past a count the host stored before.
        const size_t first = list->first.load(std::memory_order_acquire);
        // Only the segments are cut at first. The ends are sorted on their own and do not match
        // segments by index, so cutting them there would drop the wrong ones.
        view.segments = list->segments.get() + first;
        view.segmentCount = count - first;
        view.ends = list->ends.get();
        view.endCount = count;
    }
    return view;
}

// Adds to the published list in place while it may be being read; false means that the caller must
// build a new list.
bool CParamEnvelope::Append(const CSegments &fresh, const std::vector<REFERENCE_TIME> &freshEnds, size_t first) {
    CSegmentList *list = m_current.get();
    if (!list) {
        return false;
    }
    const size_t count = list->count.load(std::memory_order_relaxed);
    if (!fresh.empty()) {
        // Both arrays must stay sorted by adding at the back alone. After a segment 10..30, a new
        // 20..25 fails because its end 25 comes before 30.
        if (count == 0 || list->capacity - count < fresh.size() ||
            !SegmentBefore(list->segments[count - 1], fresh.front()) || freshEnds.front() < list->ends[count - 1]) {
            return false;
        }
        std::copy(fresh.begin(), fresh.end(), list->segments.get() + count);
        std::copy(freshEnds.begin(), freshEnds.end(), list->ends.get() + count);
        // Stored after the copies and with release order, so a reader that sees the new count also
        // sees the entries it covers.
        list->count.store(count + fresh.size(), std::memory_order_release);
    }
    list->first.store(first, std::memory_order_release);
    return true;
}

// Clamps, sorts and deduplicates a copy of the host's segments, drops those already in the live
// part of the list, then appends them or merges them into a new list.
HRESULT CParamEnvelope::AddSegments(DWORD count, const MP_ENVELOPE_SEGMENT *segments) {
    if (count == 0) {
        return S_OK;
    }
    if (!segments) {
        return E_POINTER;
    }
    CSegments fresh(segments, segments + count);
    for (MP_ENVELOPE_SEGMENT &segment : fresh) {
        segment.valStart = Within(segment.valStart, m_record.mpdMinValue, m_record.mpdMaxValue);
        segment.valEnd = Within(segment.valEnd, m_record.mpdMinValue, m_record.mpdMaxValue);
    }
    std::sort(fresh.begin(), fresh.end(), SegmentBefore);
    fresh.erase(std::unique(fresh.begin(), fresh.end(), SameSegment), fresh.end());

    DirectShowBase::CAutoLock lock(&m_hostLock);
    const MP_ENVELOPE_SEGMENT *old = m_current ? m_current->segments.get() : nullptr;
    const REFERENCE_TIME *oldEnds = m_current ? m_current->ends.get() : nullptr;
    const size_t first = m_current ? m_current->first.load(std::memory_order_relaxed) : 0;
    const size_t stored = m_current ? m_current->count.load(std::memory_order_relaxed) : 0;
    // The segments in front of the one playing at the latest evaluated time are played: no later
    // time finds them.
    const size_t played =
        first + static_cast<size_t>(std::max(FindIn(old + first, stored - first, m_lastTime.load()), 0));
    const MP_ENVELOPE_SEGMENT *live = old + played;
    const MP_ENVELOPE_SEGMENT *oldEnd = old + stored;
    // Equivalence under SegmentBefore means identical bytes, so a host that sends the same
    // segments again adds nothing.
    fresh.erase(std::remove_if(fresh.begin(), fresh.end(),
                               [&](const MP_ENVELOPE_SEGMENT &segment) {
                                   return std::binary_search(live, oldEnd, segment, SegmentBefore);
                               }),
                fresh.end());
    // Nothing new and nothing more played: the list stays as it is.
    if (fresh.empty() && played == first) {
        return S_OK;
    }
    const std::vector<REFERENCE_TIME> freshEnds = SortedEnds(fresh.data(), fresh.data() + fresh.size());
    // The memory of played segments goes with a new list, built at the latest once they are half
    // of the list: dropping them costs linear time overall as well.
    if (2 * played < stored && Append(fresh, freshEnds, played)) {
        return S_OK;
    }

    const size_t kept = static_cast<size_t>(oldEnd - live);
    auto list = std::make_unique<CSegmentList>(RoomFor(kept + fresh.size()));
    std::merge(live, oldEnd, fresh.begin(), fresh.end(), list->segments.get(), SegmentBefore);
    // Starts at old rather than at first, because oldEnds still holds the ends of segments that
    // earlier appends had skipped.
    const std::vector<REFERENCE_TIME> liveEnds = EndsWithout(oldEnds, stored, SortedEnds(old, live));
    std::merge(liveEnds.begin(), liveEnds.end(), freshEnds.begin(), freshEnds.end(), list->ends.get());
    // Relaxed order is enough here: no reader can reach the list before Publish stores its
    // pointer.
    list->count.store(kept + fresh.size(), std::memory_order_relaxed);
    Publish(std::move(list));
    return S_OK;
}

// Removes whole segments that overlap the span and never trims one. Flushing 100..200 takes
// 50..101 but leaves 50..100 and 200..300, which only touch it.
HRESULT CParamEnvelope::Flush(REFERENCE_TIME start, REFERENCE_TIME end) {
    DirectShowBase::CAutoLock lock(&m_hostLock);
    if (m_current) {
        const auto overlaps = [=](const MP_ENVELOPE_SEGMENT &segment) {
            return segment.rtEnd > start && segment.rtStart < end;
        };
        const MP_ENVELOPE_SEGMENT *first = m_current->segments.get() + m_current->first.load(std::memory_order_relaxed);
        const MP_ENVELOPE_SEGMENT *last = m_current->segments.get() + m_current->count.load(std::memory_order_relaxed);
        const auto removed = static_cast<size_t>(std::count_if(first, last, overlaps));
        if (removed > 0) {
            const size_t kept = static_cast<size_t>(last - first) - removed;
            auto list = std::make_unique<CSegmentList>(RoomFor(kept));
            std::remove_copy_if(first, last, list->segments.get(), overlaps);
            const std::vector<REFERENCE_TIME> ends = SortedEnds(list->segments.get(), list->segments.get() + kept);
            std::copy(ends.begin(), ends.end(), list->ends.get());
            list->count.store(kept, std::memory_order_relaxed);
            Publish(std::move(list));
        }
    }
    // Playback may resume at an earlier time, so what counts as played starts over; otherwise
    // AddSegments could drop segments that are still to come.
    m_lastTime.store(0);
    ApplyHoldRule();
    return S_OK;
}

// On entry count is the room in segments, on return the number copied. Segments already skipped as
// played are left out.
HRESULT CParamEnvelope::CopySegments(DWORD *count, MP_ENVELOPE_SEGMENT *segments) {
    if (!count || (*count > 0 && !segments)) {
        return E_POINTER;
    }
    DirectShowBase::CAutoLock lock(&m_hostLock);
    const size_t first = m_current ? m_current->first.load(std::memory_order_relaxed) : 0;
    const size_t stored = m_current ? m_current->count.load(std::memory_order_relaxed) - first : 0;
    const DWORD copied = static_cast<DWORD>(std::min<size_t>(*count, stored));
    if (copied > 0) {
        std::copy_n(m_current->segments.get() + first, copied, segments);
    }
    *count = copied;
    return S_OK;
}

DWORD CParamEnvelope::GetSegmentCount() {
    DirectShowBase::CAutoLock lock(&m_hostLock);
    return m_current ? static_cast<DWORD>(m_current->count.load(std::memory_order_relaxed) -
                                          m_current->first.load(std::memory_order_relaxed))
                     : 0;
}

// Slope and curvature go to zero so that no earlier ramp carries on from the new value. Takes no
// lock, as it touches atomics alone.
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

// UpdateAt may go on changing the envelope's value meanwhile; it shows only once the parameter is
// neither manual nor captured.
float CParamEnvelope::GetCurrentValue() const {
    return IsManual() || IsCaptured() ? GetManualValue() : GetValue();
}

int64_t CParamEnvelope::NextChangePoint(int64_t after, int sampleRate) {
    const CSegmentView list = ReadList();
    if (list.segmentCount == 0) {
        return kNoChangePoint;
    }
    const double samplesPerUnit = sampleRate * kSecondsPerUnit;
    const MP_ENVELOPE_SEGMENT *segmentsEnd = list.segments + list.segmentCount;
    const REFERENCE_TIME *endsEnd = list.ends + list.endCount;
    // Compares rounded positions, not times, so a boundary that rounds to the given position is
    // not returned again. At 44100 Hz a segment 10000..20000 has boundaries 44 and 88; after 44
    // the answer is 88, after 88 there is none.
    const auto start = std::partition_point(list.segments, segmentsEnd, [=](const MP_ENVELOPE_SEGMENT &segment) {
        return PositionOf(segment.rtStart, samplesPerUnit) <= after;
    });
    const auto end = std::partition_point(
        list.ends, endsEnd, [=](REFERENCE_TIME time) { return PositionOf(time, samplesPerUnit) <= after; });
    int64_t next = kNoChangePoint;
    if (start != segmentsEnd) {
        next = PositionOf(start->rtStart, samplesPerUnit);
    }
    if (end != endsEnd) {
        next = std::min(next, PositionOf(*end, samplesPerUnit));
    }
    return next;
}

// The index counts from the first segment not skipped as played, not from the start of the
// storage. Moves the reading mark, so it belongs to the streaming side.
int CParamEnvelope::FindSegment(REFERENCE_TIME t) {
    const CSegmentView list = ReadList();
    return FindIn(list.segments, list.segmentCount, t);
}

void CParamEnvelope::SetRamp(double value, double slope, double curvature) {
    m_value.store(static_cast<float>(value), std::memory_order_relaxed);
    m_slope.store(slope, std::memory_order_relaxed);
    m_curvature.store(curvature, std::memory_order_relaxed);
}

// Without segments nothing changes, so the held value stays. Otherwise finds the segment for t and
// stores the value there, with the per-sample steps that continue it.
HRESULT CParamEnvelope::UpdateAt(REFERENCE_TIME t, int sampleRate) {
    const CSegmentView list = ReadList();
    if (list.segmentCount == 0) {
        return S_OK;
    }
    const int k = FindIn(list.segments, list.segmentCount, t);
    m_rampValid.store(true, std::memory_order_relaxed);
    // Before the first segment the value stays as it was, without a ramp.
    if (k < 0) {
        m_slope.store(0.0, std::memory_order_relaxed);
        m_curvature.store(0.0, std::memory_order_relaxed);
    } else {
        const MP_ENVELOPE_SEGMENT &segment = list.segments[static_cast<size_t>(k)];
        // A segment whose end lies before its start always lands here too, which keeps the
        // wrapping subtraction in SecondsBetween away from it.
        if (t < segment.rtStart || t > segment.rtEnd) {
            // A gap between segments, or the time after the last one, holds the end value.
            SetRamp(segment.valEnd, 0.0, 0.0);
        } else {
            // Cleared only inside a segment, so a manual value survives gaps and the time before
            // and after the envelope.
            m_manual.store(false, std::memory_order_relaxed);
            // Within the segment rtStart <= t <= rtEnd; a segment may span every time there is.
            const double duration = SecondsBetween(segment.rtStart, segment.rtEnd);
            const double start = segment.valStart;
            // Avoids dividing by zero below for a segment that starts and ends at the same time.
            if (duration == 0.0) {
                SetRamp(start, 0.0, 0.0);
            } else {
                // m is the segment's length in samples, not rounded; x runs from 0 to 1 along it,
                // and d is the whole change in value.
                const double m = duration * sampleRate;
                const double x = SecondsBetween(segment.rtStart, t) / duration;
                const double d = static_cast<double>(segment.valEnd) - start;
                switch (segment.iCurve) {
                // Holds the start value through rtEnd; a later t takes the end value in the branch
                // above.
                case MP_CURVE_JUMP:
                    SetRamp(start, 0.0, 0.0);
                    break;
                case MP_CURVE_LINEAR:
                    SetRamp(start + x * d, d / m, 0.0);
                    break;
                // From 0 to 1 over 4 samples, x = 0 gives slope 0.0625 and curvature 0.125: the
                // next values are 0.0625 and 0.0625 + 0.1875 = 0.25, the squares of 1/4 and 2/4.
                case MP_CURVE_SQUARE:
                    // Slope and curvature are the first and the constant second difference per
                    // sample, so that the three describe the parabola sample by sample from t on.
                    SetRamp(start + d * x * x, (2.0 * x + 1.0 / m) * d / m, 2.0 * d / (m * m));
                    break;
                // The same parabola seen from the end, with xInv running from -1 to 0. From 0 to 1
                // over 4 samples the first slope is 0.4375, which is 1 - 0.75 * 0.75.
                case MP_CURVE_INVSQUARE: {
                    const double dInv = -d;
                    const double xInv = x - 1.0;
                    SetRamp(segment.valEnd + dInv * xInv * xInv, (2.0 * xInv + 1.0 / m) * dInv / m,
                            2.0 * dInv / (m * m));
                    break;
                }
                default:
                    // Sine: no ramp describes it.
                    m_value.store(static_cast<float>(start + d * (std::sin((x - 0.5) * kPi) + 1.0) / 2.0),
                                  std::memory_order_relaxed);
                    // Slope and curvature keep their old values here, so they must not be used
                    // while this is false.
                    m_rampValid.store(false, std::memory_order_relaxed);
                    break;
                }
            }
        }
    }
    // Only raises the time. If Flush resets it to 0 in between, the failed exchange reloads it and
    // the loop tries again with t.
    int64_t latest = m_lastTime.load();
    while (t > latest && !m_lastTime.compare_exchange_weak(latest, t)) {
    }
    return S_OK;
}

} // namespace DXPlugin
} // namespace WexelExt
