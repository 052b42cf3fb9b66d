/*
 * Turns the changes written for one block into per-sample variation vectors and rolls the values
 * over once the block is done. The owner writes into the end set, ComputeVariations reads that
 * set's flags to fill the lists, and SwapProperties makes the end values the next start and clears
 * flags and lists. Both sets must have been sized alike by SetCounts or InitFromFilter beforehand,
 * because start and end values are indexed together. The free functions trim, measure or rescale
 * finished lists.
 */
#include "Wexel/Audio/DSP/FilterPropertiesVariations.h"

#include "Wexel/Audio/DSP/Filter.h"

namespace Wexel::Audio::DSP {

namespace {

// An empty range gives false, so a vector without entries counts as all zero in the callers below.
bool HasNonZero(const Containers::IConstValueVector<double> &vector, int first, int end) {
    for (int i = first; i < end; ++i) {
        if (vector.GetValue(i) != 0.0)
            return true;
    }
    return false;
}

// Gives vector 0 of the list exactly the count of the kind's values.
CDynamicParamsValues &PrepareFirstVector(CVariationList &list, int count) {
    // SetCounts and SwapProperties leave the lists empty, so the count goes back to 1 before
    // vector 0 is touched.
    list.SetSize(1, false);
    CDynamicParamsValues &vector = list[0];
    if (vector.GetCount() != count)
        vector.GetValues().SetSize(count, false);
    return vector;
}

} // namespace

void TrimVariations(CVariationList &variations) {
    int count = variations.GetCount();
    // Stops at the last vector with a non-zero entry. A zero vector in front of it stays, because
    // a vector's index is its power of the sample offset: {a, 0, c} keeps all three, {a, 0, 0}
    // becomes {a}.
    while (count > 0 && !HasNonZero(variations[count - 1], 0, variations[count - 1].GetCount()))
        --count;
    variations.SetSize(count, false);
}

int GetVariationsCount(const CConstVariations &variations, int offset, int count) {
    const int vectors = variations.GetCount();
    if (vectors <= 0)
        return 0;
    const int length = variations.GetAt(0).GetCount();
    if (length <= 0)
        return 0;
    // With a length of 4, offset 6 becomes 3 and the window is the last value alone. The length
    // comes from vector 0, so the other vectors must be at least as long.
    const int first = offset < length - 1 ? offset : length - 1;
    const int end = first + count < length ? first + count : length;
    // Searches from the highest power down, so the first hit gives the count, and zero vectors
    // below it are included.
    for (int k = vectors - 1; k >= 0; --k) {
        if (HasNonZero(variations.GetAt(k), first < 0 ? 0 : first, end))
            return k + 1;
    }
    return 0;
}

void HalveVariations(CVariationList &variations) {
    if (variations.GetCount() == 2) {
        CDynamicParamsValues &first = variations[0];
        CDynamicParamsValues &second = variations[1];
        const int count = second.GetCount();
        // The second vector goes first because the first one's new value uses the result: entries
        // 4 and 8 become (4 + 2) / 2 = 3 and 8 / 4 = 2.
        for (int i = 0; i < count; ++i)
            second.SetValue(i, second.GetValue(i) / 4);
        const int firstCount = first.GetCount();
        for (int i = 0; i < firstCount; ++i)
            first.SetValue(i, (first.GetValue(i) + (i < count ? second.GetValue(i) : 0.0)) / 2);
    } else if (variations.GetCount() == 1) {
        CDynamicParamsValues &only = variations[0];
        for (int i = 0; i < only.GetCount(); ++i)
            only.SetValue(i, only.GetValue(i) / 2);
    }
}

CFilterPropertiesVariations::CFilterPropertiesVariations(const CFilterPropertiesVariations &other)
    : IConstFilterPropertiesVariations(), m_sets{other.m_sets[0], other.m_sets[1]},
      m_start(other.m_start), m_variations{other.m_variations[0], other.m_variations[1], other.m_variations[2],
                                           other.m_variations[3], other.m_variations[4]} {}

CFilterPropertiesVariations &CFilterPropertiesVariations::operator=(const CFilterPropertiesVariations &other) {
    if (this != &other) {
        m_sets[0] = other.m_sets[0];
        m_sets[1] = other.m_sets[1];
        m_start = other.m_start;
        for (int kind = 0; kind < kValueKindsCount; ++kind)
            m_variations[kind] = other.m_variations[kind];
    }
    return *this;
}

void CFilterPropertiesVariations::CopyFrom(const IConstFilterPropertiesVariations &source) {
    if (&source == this)
        return;
    // Copies by role, not by index: m_start stays as it is, and the source's start values land in
    // whichever set is named start here.
    GetStart().CopyFrom(source.GetStartProperties());
    GetEnd().CopyFrom(source.GetEndProperties());
    for (int kind = 0; kind < kValueKindsCount; ++kind) {
        const CConstVariations &vectors = source.GetVariations(kind);
        CVariationList &list = m_variations[kind];
        list.SetSize(vectors.GetCount(), false);
        for (int j = 0; j < vectors.GetCount(); ++j)
            list[j] = vectors.GetAt(j);
    }
}

void CFilterPropertiesVariations::SetCounts(const IFilter &filter, int vectorsCount) {
    int counts[kValueKindsCount];
    for (int kind = 0; kind < kValueKindsCount; ++kind)
        counts[kind] = GetInputsCount(filter, kind);
    SetCounts(counts, vectorsCount);
}

void CFilterPropertiesVariations::SetCounts(const int (&counts)[kValueKindsCount], int vectorsCount) {
    // ComputeVariations always needs a first vector, whatever order the caller asked for.
    const int vectors = vectorsCount > 1 ? vectorsCount : 1;
    for (int kind = 0; kind < kValueKindsCount; ++kind) {
        // Both sets get the same count per kind, which ComputeVariations relies on when it reads
        // start and end values by one index.
        m_sets[0].SetCount(kind, counts[kind], false);
        m_sets[1].SetCount(kind, counts[kind], false);
        const int count = counts[kind];
        CVariationList &list = m_variations[kind];
        // The vectors are sized while the list is at full count, then the count drops to 0. Later
        // raises within this size find buffers of the right length.
        list.SetSize(vectors, false);
        for (int j = 0; j < vectors; ++j)
            list[j].GetValues().SetSize(count, false);
        list.SetSize(0, false);
    }
}

void CFilterPropertiesVariations::InitFromFilter(const IFilter &filter, int vectorsCount) {
    GetStart().InitFromFilter(filter);
    GetEnd().InitFromFilter(filter);
    // InitFromFilter leaves the flags set. Cleared here, the defaults in the end set don't count
    // as changes written for the first block.
    GetEnd().ClearDirtyStates();
    SetCounts(filter, vectorsCount);
}

void CFilterPropertiesVariations::SetVariationsCount(int count) {
    for (int kind = 0; kind < kValueKindsCount; ++kind)
        m_variations[kind].SetSize(count, false);
}

void CFilterPropertiesVariations::ComputeVariations(int samplesCount) {
    // An empty block gets a rate of 0 instead of a division by zero.
    const double rate = samplesCount != 0 ? 1.0 / samplesCount : 0.0;
    const CFilterProperties &start = m_sets[m_start];
    const CFilterProperties &end = m_sets[1 - m_start];
    for (int kind = 0; kind < kValueKindsCount; ++kind) {
        const Containers::IConstVector<Core::IDirty> &flags = end.GetDirtyStates(kind);
        const int count = flags.GetCount();
        CDynamicParamsValues &vector = PrepareFirstVector(m_variations[kind], count);
        double *entries = vector.GetData();
        bool any = false;
        if (kind == kParamValues) {
            const double *startValues = start.GetParams().GetData();
            const double *endValues = end.GetParams().GetData();
            for (int i = 0; i < count; ++i) {
                const bool dirty = flags.GetAt(i).IsDirty();
                // A parameter going from 2 to 7 over 100 samples gets 5 * 0.01 = 0.05 per sample.
                // An unflagged value gets 0 even if the two sets differ.
                entries[i] = dirty ? (endValues[i] - startValues[i]) * rate : 0.0;
                any = any || dirty;
            }
        } else {
            for (int i = 0; i < count; ++i) {
                const bool dirty = flags.GetAt(i).IsDirty();
                entries[i] = dirty ? rate : 0.0;
                any = any || dirty;
            }
        }
        // The flags decide, not the entries: a parameter rewritten with its old value leaves a
        // vector of zeros in the list, which TrimVariations would drop. Only a kind without flags
        // ends up empty.
        if (!any)
            m_variations[kind].SetSize(0, false);
    }
}

void CFilterPropertiesVariations::SwapProperties() {
    CFilterProperties &start = m_sets[m_start];
    const CFilterProperties &end = m_sets[1 - m_start];
    // The old start set is about to become the end set, so it has to catch up first. With start
    // {1, 2} and end {1, 5}, the second flagged, start becomes {1, 5}; without this, the stale 2
    // would come back as the start value after the following swap. Unflagged values are not
    // copied, so they must already agree.
    for (int kind = 0; kind < kValueKindsCount; ++kind) {
        const Containers::IConstVector<Core::IDirty> &flags = end.GetDirtyStates(kind);
        const int count = start.GetCount(kind) < flags.GetCount() ? start.GetCount(kind) : flags.GetCount();
        for (int i = 0; i < count; ++i) {
            if (!flags.GetAt(i).IsDirty())
                continue;
            switch (kind) {
            case kParamValues:
                start.GetParamsValues().SetValue(i, end.GetParamsValues().GetValue(i));
                break;
            case kStringValues:
                start.GetStringsValues().SetValue(i, end.GetStringsValues().GetValue(i));
                break;
            case kCurveValues:
                start.GetCurvesValues().SetValue(i, end.GetCurvesValues().GetValue(i));
                break;
            case kSurfaceValues:
                start.GetSurfacesValues().SetValue(i, end.GetSurfacesValues().GetValue(i));
                break;
            default:
                start.GetCustomPropertiesValues().SetValue(i, end.GetCustomPropertiesValues().GetValue(i));
                break;
            }
        }
    }
    // The names change only after the copying, since the references above were bound through the
    // old index. The flags are cleared last because the loop reads them.
    m_start = 1 - m_start;
    m_sets[0].ClearDirtyStates();
    m_sets[1].ClearDirtyStates();
    SetVariationsCount(0);
}

void CFilterPropertiesVariations::ReleaseItems() {
    m_sets[0].ReleaseItems();
    m_sets[1].ReleaseItems();
}

} // namespace Wexel::Audio::DSP
