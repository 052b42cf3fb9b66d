/*
 * Applies the DSP's built-in presets to the plug-in's parameters through an IPresetTarget. Each
 * entry holds only the target and an index and looks its preset up again on every call, so the
 * target has to outlive the entries. The collection creates one entry for each preset that the
 * target lists at construction.
 */
#include "Wexel/Audio/Plugin/AudioPluginLegacyPreset.h"

#include "Wexel/Audio/DSP/LegacyPresets.h"
#include "Wexel/Audio/Plugin/PresetTarget.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"

#include <algorithm>

namespace Wexel::Audio::Plugin {

namespace {

void SetInGesture(DataModel::Objects::ICaptureParam &param, double value) {
    param.Capture();
    param.SetValue(value);
    param.Release();
}

} // namespace

CAudioPluginLegacyPreset::CAudioPluginLegacyPreset(IPresetTarget *target, int presetIndex)
    : m_target(target), m_presetIndex(presetIndex) {}

const char *CAudioPluginLegacyPreset::GetName() const {
    if (!m_target || m_presetIndex < 0 || m_presetIndex >= m_target->GetLegacyPresets().GetCount())
        return "";
    const char *name = m_target->GetLegacyPresets().GetAt(m_presetIndex).GetName();
    return name ? name : "";
}

bool CAudioPluginLegacyPreset::Apply() {
    if (!m_target || m_presetIndex < 0 || m_presetIndex >= m_target->GetLegacyPresets().GetCount())
        return false;
    // The program is selected before the parameters are checked, so it has changed even when a
    // target without parameters makes this return false.
    m_target->SelectProgram(m_presetIndex);
    const DSP::ILegacyPreset &preset = m_target->GetLegacyPresets().GetAt(m_presetIndex);
    Containers::IVector<DataModel::Objects::ICaptureParam> *params = m_target->GetInputParams();
    if (!params || params->GetCount() == 0)
        return false;
    params->GetAt(0).SetValue(0.0);

    const Containers::IConstValueVector<double> &values = preset.GetParamsValues();
    // Parameter 0 has no stored value, so parameter i takes value i - 1. With 5 parameters and 3
    // values, last is min(4, 3) = 3: parameters 1 to 3 are set and parameter 4 keeps its value.
    const int last = std::min(params->GetCount() - 1, values.GetCount());
    switch (preset.GetType()) {
    case DSP::kStandardLegacyPreset:
        for (int i = 1; i <= last; ++i)
            SetInGesture(params->GetAt(i), values.GetValue(i - 1));
        break;
    case DSP::kRandomLegacyPreset:
        for (int i = 1; i <= last; ++i) {
            // In a random preset the stored number is just a switch: 0 leaves the parameter alone,
            // and anything else lets it be drawn.
            if (values.GetValue(i - 1) == 0.0)
                continue;
            DataModel::Objects::ICaptureParam &param = params->GetAt(i);
            const DataModel::Objects::IConstParamInfo &info = param.GetInfo();
            SetInGesture(param, m_random.GetRandom(info.GetMin(), info.GetMax()));
        }
        break;
    default:
        break;
    }
    return true;
}

CAudioPluginLegacyPresets::CAudioPluginLegacyPresets(IPresetTarget &target) {
    const int count = target.GetLegacyPresets().GetCount();
    SetSize(count, false);
    for (int i = 0; i < count; ++i) {
        (*this)[i].SetInternals(&target);
        (*this)[i].SetPresetIndex(i);
    }
}

} // namespace Wexel::Audio::Plugin
