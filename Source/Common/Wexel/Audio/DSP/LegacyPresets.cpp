/*
 * Copies presets from an array or another list into separately allocated objects, then counts the
 * standard ones once so that later queries need no scan.
 */
#include "Wexel/Audio/DSP/LegacyPresets.h"

namespace Wexel::Audio::DSP {

CLegacyPresets::CLegacyPresets(int count, const CLegacyPreset *presets) {
    if (presets == nullptr || count <= 0)
        return;
    // The slots hold pointers because a CLegacyPreset has no default constructor and cannot be
    // assigned.
    m_presets.reset(new std::unique_ptr<CLegacyPreset>[count]);
    for (int i = 0; i < count; ++i)
        m_presets[i].reset(new CLegacyPreset(presets[i]));
    m_count = count;
    CountStandard();
}

CLegacyPresets::CLegacyPresets(const ILegacyPresets &source) {
    const int count = source.GetCount();
    if (count <= 0)
        return;
    m_presets.reset(new std::unique_ptr<CLegacyPreset>[count]);
    for (int i = 0; i < count; ++i)
        m_presets[i].reset(new CLegacyPreset(source.GetAt(i)));
    m_count = count;
    CountStandard();
}

// Reads m_count and the filled slots, so a constructor calls it last; with presets of types 0, 1,
// 0 the count is 2.
void CLegacyPresets::CountStandard() {
    m_standardCount = 0;
    for (int i = 0; i < m_count; ++i) {
        if (m_presets[i]->GetType() == kStandardLegacyPreset)
            ++m_standardCount;
    }
}

} // namespace Wexel::Audio::DSP
