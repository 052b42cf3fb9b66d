#pragma once

#include "Wexel/Audio/DSP/LegacyPreset.h"

#include <memory>

namespace Wexel::Audio::DSP {

// A filter's fixed list of built-in presets; the plug-in layer lists them in place of preset
// files when the list is not empty. Built once and never changed.
class ILegacyPresets {
public:
    virtual int GetCount() const = 0;
    // Presets of the standard type.
    virtual int GetStandardCount() const = 0;
    // index from 0 to GetCount() - 1, not tested.
    virtual const ILegacyPreset &GetAt(int index) const = 0;
    virtual ~ILegacyPresets() = default;
};

class CLegacyPresets : public ILegacyPresets {
public:
    // Copies of the array's presets; empty without an array or with a count of 0 or less.
    CLegacyPresets(int count, const CLegacyPreset *presets);
    explicit CLegacyPresets(const ILegacyPresets &source);
    CLegacyPresets(const CLegacyPresets &) = delete;
    CLegacyPresets &operator=(const CLegacyPresets &) = delete;

    int GetCount() const override { return m_count; }
    int GetStandardCount() const override { return m_standardCount; }
    const ILegacyPreset &GetAt(int index) const override { return *m_presets[index]; }

private:
    void CountStandard();

    std::unique_ptr<std::unique_ptr<CLegacyPreset>[]> m_presets;
    int m_count = 0;
    int m_standardCount = 0;
};

} // namespace Wexel::Audio::DSP
