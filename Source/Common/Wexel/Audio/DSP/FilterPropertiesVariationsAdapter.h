#pragma once

#include "Wexel/Audio/DSP/FilterPropertiesAdapter.h"
#include "Wexel/Audio/DSP/FilterPropertiesVariations.h"
#include "Wexel/Core/Containers/DynamicCollection.h"
#include "Wexel/Core/Containers/VectorAdapter.h"

namespace Wexel::Audio::DSP {

// A window over another block's changes, copying nothing: the start and end values and every
// variation vector seen through the same per-kind range. A kind whose windowed variations are
// all zero shows an empty list, so the sub-filter that sees it skips interpolating. Must not
// outlive its source.
class CFilterPropertiesVariationsAdapter : public virtual IConstFilterPropertiesVariations {
public:
    explicit CFilterPropertiesVariationsAdapter(const IConstFilterPropertiesVariations &source);
    CFilterPropertiesVariationsAdapter(const CFilterPropertiesVariationsAdapter &) = delete;
    CFilterPropertiesVariationsAdapter &operator=(const CFilterPropertiesVariationsAdapter &) = delete;

    // Binds another source with whole windows over all its vectors.
    void SetSource(const IConstFilterPropertiesVariations &source);
    void SetRange(int kind, int offset, int count);
    void SetRangeForFilter(const IFilter &filter, int index);
    void SetVariationsCount(int count);

    const IConstFilterProperties &GetStartProperties() const override { return m_start; }
    const IConstFilterProperties &GetEndProperties() const override { return m_end; }
    const CConstVariations &GetVariations(int kind) const override { return m_windows[kind]; }

private:
    using CWindow = Containers::TConstValueVectorAdapter<double>;
    using CWindows = CoreUtilities::TDynamicCollection<CWindow, Containers::IConstValueVector<double>>;

    CFilterPropertiesAdapter m_start;
    CFilterPropertiesAdapter m_end;
    CWindows m_windows[kValueKindsCount];
    const IConstFilterPropertiesVariations *m_source = nullptr;
};

} // namespace Wexel::Audio::DSP
