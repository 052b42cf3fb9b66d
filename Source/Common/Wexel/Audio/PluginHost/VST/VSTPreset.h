#pragma once

#include "Platform/VST2/Effect.h"
#include "Wexel/Audio/Plugin/Preset.h"
#include "Wexel/Core/Containers/Vector.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Wexel::Audio::VSTHost {

// One program of a hosted VST 2 plug-in as a preset: its name asked of the plug-in each time,
// applied by selecting the program.
class CVSTPreset : public Plugin::IPreset {
public:
    CVSTPreset(VST2::Effect *effect, int32_t index) : m_effect(effect), m_index(index) {}

    const char *GetName() const override;
    // False, changing nothing, when the index is not below the plug-in's current program count.
    bool Apply() override;

private:
    VST2::Effect *m_effect;
    int32_t m_index;
    mutable char m_name[96] = {};
};

// The programs of a hosted plug-in, one preset each, sized once.
class CVSTPresets : public Containers::IVector<Plugin::IPreset> {
public:
    CVSTPresets(VST2::Effect *effect, int32_t count);

    int GetCount() const override { return static_cast<int>(m_presets.size()); }
    const Plugin::IPreset &GetAt(int index) const override { return *m_presets[index]; }
    Plugin::IPreset &GetAt(int index) override { return *m_presets[index]; }

private:
    std::vector<std::unique_ptr<CVSTPreset>> m_presets;
};

} // namespace Wexel::Audio::VSTHost
