#include "Wexel/Audio/DSP/MIDI/MIDIEventsSort.h"

#include "Wexel/Audio/DSP/MIDI/MIDIEvent.h"

#include <algorithm>

namespace Wexel::Audio::MIDI {

namespace {

bool CompareEventTimes(const CMIDIEvent &a, const CMIDIEvent &b) {
    return a.GetTime() < b.GetTime();
}

// A stable merge sort that works in the array itself: short runs sorted by insertion, then merged
// level by level through a fixed cache when one side of a merge fits in it, and by rotations
// otherwise. Equal elements never cross, so the left one always stays first.
template <class T, class Less, int CacheSize> class TStableInPlaceSort {
public:
    explicit TStableInPlaceSort(Less less) : m_less(less) {}

    void Sort(T *items, int32_t count) {
        const int32_t run = 16;
        for (int32_t start = 0; start < count; start += run)
            InsertionSort(items + start, std::min(run, count - start));
        for (int32_t width = run; width < count; width *= 2) {
            for (int32_t start = 0; start + width < count; start += 2 * width) {
                const int32_t end = std::min(start + 2 * width, count);
                Merge(items + start, items + start + width, items + end);
            }
        }
    }

private:
    void InsertionSort(T *items, int32_t count) {
        for (int32_t i = 1; i < count; ++i) {
            if (!m_less(items[i], items[i - 1]))
                continue;
            const T value = items[i];
            int32_t j = i;
            do {
                items[j] = items[j - 1];
                --j;
            } while (j > 0 && m_less(value, items[j - 1]));
            items[j] = value;
        }
    }

    void Merge(T *first, T *middle, T *last) {
        if (first == middle || middle == last || !m_less(*middle, *(middle - 1)))
            return;
        const auto leftCount = middle - first;
        const auto rightCount = last - middle;
        if (leftCount <= CacheSize)
            MergeLeftThroughCache(first, middle, last);
        else if (rightCount <= CacheSize)
            MergeRightThroughCache(first, middle, last);
        else
            MergeByRotation(first, middle, last);
    }

    void MergeLeftThroughCache(T *first, T *middle, T *last) {
        const auto leftCount = middle - first;
        std::copy(first, middle, m_cache);
        const T *left = m_cache;
        const T *leftEnd = m_cache + leftCount;
        T *right = middle;
        T *out = first;
        while (left != leftEnd && right != last) {
            if (m_less(*right, *left))
                *out++ = *right++;
            else
                *out++ = *left++;
        }
        std::copy(left, leftEnd, out);
    }

    void MergeRightThroughCache(T *first, T *middle, T *last) {
        const auto rightCount = last - middle;
        std::copy(middle, last, m_cache);
        const T *right = m_cache + rightCount;
        T *left = middle;
        T *out = last;
        while (right != m_cache && left != first) {
            if (m_less(*(right - 1), *(left - 1)))
                *--out = *--left;
            else
                *--out = *--right;
        }
        std::copy_backward(static_cast<const T *>(m_cache), right, out);
    }

    // Cuts the longer side in half, finds where its middle element belongs in the other side,
    // rotates the two inner parts into place and merges both halves the same way.
    void MergeByRotation(T *first, T *middle, T *last) {
        T *leftCut;
        T *rightCut;
        if (middle - first > last - middle) {
            leftCut = first + (middle - first) / 2;
            rightCut = std::lower_bound(middle, last, *leftCut, m_less);
        } else {
            rightCut = middle + (last - middle) / 2;
            leftCut = std::upper_bound(first, middle, *rightCut, m_less);
        }
        T *newMiddle = std::rotate(leftCut, middle, rightCut);
        Merge(first, leftCut, newMiddle);
        Merge(newMiddle, rightCut, last);
    }

    Less m_less;
    T m_cache[CacheSize];
};

template <int CacheSize> void SortWithCache(CMIDIEvent *events, int32_t count) {
    TStableInPlaceSort<CMIDIEvent, bool (*)(const CMIDIEvent &, const CMIDIEvent &), CacheSize> sort(CompareEventTimes);
    sort.Sort(events, count);
}

} // namespace

void SortEventsByTime(CMIDIEvent *events, int32_t count) {
    if (events == nullptr || count <= 1)
        return;
    // Short lists, the usual case in one block, keep the stack small.
    if (count < 64)
        SortWithCache<64>(events, count);
    else if (count < 256)
        SortWithCache<256>(events, count);
    else
        SortWithCache<512>(events, count);
}

} // namespace Wexel::Audio::MIDI
