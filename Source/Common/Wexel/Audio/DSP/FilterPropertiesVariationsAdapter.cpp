/*
 * Shows part of another block's changes by pointing windows at its vectors. SetSource binds every
 * window to a source, and SetRange or SetRangeForFilter then narrows them kind by kind. The number
 * of windows is taken from the source at those calls, so the range has to be set again after the
 * source's lists change.
 */
#include "Wexel/Audio/DSP/FilterPropertiesVariationsAdapter.h"

#include "Wexel/Audio/DSP/Filter.h"

namespace Wexel::Audio::DSP {

CFilterPropertiesVariationsAdapter::CFilterPropertiesVariationsAdapter(const IConstFilterPropertiesVariations &source)
    : m_start(source.GetStartProperties()), m_end(source.GetEndProperties()) {
    SetSource(source);
}

void CFilterPropertiesVariationsAdapter::SetSource(const IConstFilterPropertiesVariations &source) {
    m_start.SetSource(source.GetStartProperties());
    m_end.SetSource(source.GetEndProperties());
    m_source = &source;
    for (int kind = 0; kind < kValueKindsCount; ++kind) {
        const CConstVariations &vectors = source.GetVariations(kind);
        m_windows[kind].SetSize(vectors.GetCount(), true);
        for (int j = 0; j < vectors.GetCount(); ++j)
            m_windows[kind][j].SetSource(&vectors.GetAt(j));
    }
}

void CFilterPropertiesVariationsAdapter::SetRange(int kind, int offset, int count) {
    m_start.SetRange(kind, offset, count);
    m_end.SetRange(kind, offset, count);
    const CConstVariations &vectors = m_source->GetVariations(kind);
    CWindows &windows = m_windows[kind];
    // Starts again from the source's full count, because an earlier range may have hidden vectors
    // that matter in this one.
    windows.SetSize(vectors.GetCount(), true);
    for (int j = 0; j < vectors.GetCount(); ++j) {
        windows[j].SetSource(&vectors.GetAt(j));
        windows[j].SetRange(offset, count);
    }
    // A whole window skips the zero scan and shows as many vectors as the source.
    if (offset == 0 && count < 0)
        return;
    int shown = windows.GetCount();
    while (shown > 0) {
        const CWindow &window = windows[shown - 1];
        bool zero = true;
        for (int i = 0; i < window.GetCount() && zero; ++i)
            zero = window.GetValue(i) == 0.0;
        if (!zero)
            break;
        --shown;
    }
    windows.SetSize(shown, true);
}

void CFilterPropertiesVariationsAdapter::SetRangeForFilter(const IFilter &filter, int index) {
    for (int kind = 0; kind < kValueKindsCount; ++kind) {
        const int count = GetInputsCount(filter, kind);
        // Assumes equal filters laid out side by side: with 3 parameters each, index 2 sees values
        // 6 to 8.
        SetRange(kind, index * count, count);
    }
}

void CFilterPropertiesVariationsAdapter::SetVariationsCount(int count) {
    for (int kind = 0; kind < kValueKindsCount; ++kind)
        m_windows[kind].SetSize(count, true);
}

} // namespace Wexel::Audio::DSP
