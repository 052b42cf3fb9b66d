#pragma once

#include "Wexel/Audio/DSP/FilterProperties.h"
#include "Wexel/Core/Containers/VectorAdapter.h"

namespace Wexel::Audio::DSP {

class IFilter;

// A window over another value set, copying nothing: per kind, a range of its values and flags.
// Shows one of several equal sub-filters its own block of inputs. Must not outlive its source.
class CFilterPropertiesAdapter : public virtual IConstFilterProperties {
public:
    explicit CFilterPropertiesAdapter(const IConstFilterProperties &source);
    CFilterPropertiesAdapter(const CFilterPropertiesAdapter &) = delete;
    CFilterPropertiesAdapter &operator=(const CFilterPropertiesAdapter &) = delete;

    // Binds another set, every window whole.
    void SetSource(const IConstFilterProperties &source);
    // The kind's values and flags from offset, count of them (-1, with offset 0: all).
    void SetRange(int kind, int offset, int count);
    // The index-th of several input blocks laid one after the other, each as large as the
    // filter's inputs of that kind.
    void SetRangeForFilter(const IFilter &filter, int index);

    const Containers::IConstValueVector<double> &GetParamsValues() const override { return m_params; }
    const Containers::IConstValueVector<CStringItem *> &GetStringsValues() const override { return m_strings; }
    const Containers::IConstValueVector<CCurveItem *> &GetCurvesValues() const override { return m_curves; }
    const Containers::IConstValueVector<CSurfaceItem *> &GetSurfacesValues() const override { return m_surfaces; }
    const Containers::IConstValueVector<CCustomPropertyItem *> &GetCustomPropertiesValues() const override {
        return m_customProperties;
    }
    const Containers::IConstVector<Core::IDirty> &GetDirtyStates(int kind) const override { return m_dirty[kind]; }

private:
    Containers::TConstValueVectorAdapter<double> m_params;
    Containers::TConstValueVectorAdapter<CStringItem *> m_strings;
    Containers::TConstValueVectorAdapter<CCurveItem *> m_curves;
    Containers::TConstValueVectorAdapter<CSurfaceItem *> m_surfaces;
    Containers::TConstValueVectorAdapter<CCustomPropertyItem *> m_customProperties;
    Containers::TConstVectorAdapter<Core::IDirty> m_dirty[kValueKindsCount];
};

} // namespace Wexel::Audio::DSP
