#pragma once

#include "Wexel/Audio/DSP/FilterProperties.h"
#include "Wexel/Core/Containers/DynamicCollection.h"
#include "Wexel/DataModel/DSP/DynamicParamsValues.h"

namespace Wexel::Audio::DSP {

class IFilter;

using CConstVariations = Containers::IConstVector<Containers::IConstValueVector<double>>;

// The input value changes of one block: the values at its start, the values at its end (whose
// flags mark what was written for the block) and, per kind, the variation vectors. For
// parameters vector k holds each value's coefficient of the (k+1)-th power of the sample offset
// s (0 to n): value(s) = start + sum of vector k * s^(k+1). For the other kinds one vector holds
// 1/n for each value written in the block. An empty list means nothing of that kind varies.
class IConstFilterPropertiesVariations {
public:
    virtual const IConstFilterProperties &GetStartProperties() const = 0;
    virtual const IConstFilterProperties &GetEndProperties() const = 0;
    // The variation list of a kind (0 to 4, not tested).
    virtual const CConstVariations &GetVariations(int kind) const = 0;
    virtual ~IConstFilterPropertiesVariations() = default;
};

// A list of variation vectors held by value. Lowering its count keeps the vectors and their
// buffers, so raising it again within what was allocated reuses them as they were sized.
using CVariationList = CoreUtilities::TDynamicCollection<CDynamicParamsValues, Containers::IConstValueVector<double>>;

// Drops the trailing vectors that are zero in every entry.
void TrimVariations(CVariationList &variations);
// How many leading vectors carry a non-zero entry inside the index window [offset, offset +
// count) (the offset clamped to the last index of the first vector).
int GetVariationsCount(const CConstVariations &variations, int offset, int count);
// Rescales a list of two vectors (the second by 1/4, the first to the mean of itself and the new
// second) or halves a list of one; other lists are left alone.
void HalveVariations(CVariationList &variations);

// The changes of a block as their owner builds them: two value sets named start and end, which
// trade places after each block, and the five variation lists. Nothing in the block cycle
// allocates once SetCounts or InitFromFilter sized everything.
class CFilterPropertiesVariations : public virtual IConstFilterPropertiesVariations {
public:
    CFilterPropertiesVariations() = default;
    CFilterPropertiesVariations(const CFilterPropertiesVariations &other);
    CFilterPropertiesVariations &operator=(const CFilterPropertiesVariations &other);
    // Start and end sets and every list taken from the source; lists keep their storage.
    void CopyFrom(const IConstFilterPropertiesVariations &source);

    // Sizes both sets to the filter and gives every list vectorsCount vectors (at least one)
    // sized to its kind, then empties the lists, keeping the vectors for reuse.
    void SetCounts(const IFilter &filter, int vectorsCount);
    // The same with the number of values of each kind, in kind order.
    void SetCounts(const int (&counts)[kValueKindsCount], int vectorsCount);
    // Both sets hold the filter's defaults; every start flag is set and every end flag clear;
    // the lists are prepared as by SetCounts.
    void InitFromFilter(const IFilter &filter, int vectorsCount);
    void SetVariationsCount(int count);
    // Builds one vector per kind that has a flag set in the end set: for parameters (end - start)
    // / n where flagged, for the other kinds 1 / n where flagged; 0 elsewhere and for n = 0.
    void ComputeVariations(int samplesCount);
    // After a block: the start set takes the flagged end values, the sets trade names, every flag
    // is cleared and every list emptied.
    void SwapProperties();
    void ReleaseItems();

    const IConstFilterProperties &GetStartProperties() const override { return m_sets[m_start]; }
    const IConstFilterProperties &GetEndProperties() const override { return m_sets[1 - m_start]; }
    const CConstVariations &GetVariations(int kind) const override { return m_variations[kind]; }

    // Open to the owner for writing.
    CFilterProperties &GetStart() { return m_sets[m_start]; }
    CFilterProperties &GetEnd() { return m_sets[1 - m_start]; }
    CVariationList &GetVariationList(int kind) { return m_variations[kind]; }

private:
    CFilterProperties m_sets[2];
    // Index of the set named start; the other one is named end.
    int m_start = 0;
    CVariationList m_variations[kValueKindsCount];
};

} // namespace Wexel::Audio::DSP
