/*
 * Presents part of another value set by pointing one adapter per kind at its values and another at
 * its flags. SetSource binds them all whole, so ranges have to be set again after it.
 */
#include "Wexel/Audio/DSP/FilterPropertiesAdapter.h"

#include "Wexel/Audio/DSP/Filter.h"

namespace Wexel::Audio::DSP {

CFilterPropertiesAdapter::CFilterPropertiesAdapter(const IConstFilterProperties &source) {
    SetSource(source);
}

void CFilterPropertiesAdapter::SetSource(const IConstFilterProperties &source) {
    m_params.SetSource(&source.GetParamsValues());
    m_strings.SetSource(&source.GetStringsValues());
    m_curves.SetSource(&source.GetCurvesValues());
    m_surfaces.SetSource(&source.GetSurfacesValues());
    m_customProperties.SetSource(&source.GetCustomPropertiesValues());
    for (int kind = 0; kind < kValueKindsCount; ++kind)
        m_dirty[kind].SetSource(&source.GetDirtyStates(kind));
}

void CFilterPropertiesAdapter::SetRange(int kind, int offset, int count) {
    switch (kind) {
    case kParamValues:
        m_params.SetRange(offset, count);
        break;
    case kStringValues:
        m_strings.SetRange(offset, count);
        break;
    case kCurveValues:
        m_curves.SetRange(offset, count);
        break;
    case kSurfaceValues:
        m_surfaces.SetRange(offset, count);
        break;
    default:
        m_customProperties.SetRange(offset, count);
        break;
    }
    // The flags take the same range as the values, so index i means the same input in both.
    m_dirty[kind].SetRange(offset, count);
}

void CFilterPropertiesAdapter::SetRangeForFilter(const IFilter &filter, int index) {
    for (int kind = 0; kind < kValueKindsCount; ++kind) {
        const int count = GetInputsCount(filter, kind);
        // The offset is worked out per kind. For a filter with 3 parameters and 1 string, index 2
        // shows parameters 6 to 8 and string 2, so the source must hold at least 9 and 3.
        SetRange(kind, index * count, count);
    }
}

} // namespace Wexel::Audio::DSP
