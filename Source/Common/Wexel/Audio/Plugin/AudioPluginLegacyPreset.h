#pragma once

#include "Wexel/Audio/Plugin/Preset.h"
#include "Wexel/Core/Containers/DynamicCollection.h"
#include "Wexel/Math/RandomGenerator.h"

namespace Wexel::Audio::Plugin {

class IPresetTarget;

// One of the DSP's built-in presets as an entry of the plug-in's factory list. Its index in the
// DSP's list is also its program number: built-in presets come first in the program list.
class CAudioPluginLegacyPreset : public IPreset {
public:
    CAudioPluginLegacyPreset() = default;
    CAudioPluginLegacyPreset(IPresetTarget *target, int presetIndex);

    // Not owned.
    void SetInternals(IPresetTarget *target) { m_target = target; }
    void SetPresetIndex(int presetIndex) { m_presetIndex = presetIndex; }
    int GetPresetIndex() const { return m_presetIndex; }

    // Empty without a plug-in or when the index is beyond the DSP's list.
    const char *GetName() const override;
    // Selects the program and switches the bypass off (without an edit gesture). A standard preset
    // then gives every DSP parameter its stored value; a random one gives each parameter whose stored
    // value is not 0 a random value in its range. Each change is one capture, set and release, so hosts
    // and the editor see whole gestures. Parameters beyond the preset's values keep theirs. False when
    // there is nothing to apply.
    bool Apply() override;

private:
    IPresetTarget *m_target = nullptr;
    int m_presetIndex = 0;
    // Drawn from on every apply, so that applying a random preset twice gives two settings.
    Math::CRandomGenerator m_random;
};

// The entries of every built-in preset of a DSP, in the DSP's order.
class CAudioPluginLegacyPresets : public CoreUtilities::TDynamicCollection<CAudioPluginLegacyPreset, IPreset> {
public:
    explicit CAudioPluginLegacyPresets(IPresetTarget &target);
};

} // namespace Wexel::Audio::Plugin
