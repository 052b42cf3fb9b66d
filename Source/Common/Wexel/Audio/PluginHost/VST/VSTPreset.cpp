/*
 * Offers a plug-in's programs as presets that hold just the effect pointer and an index, so the
 * effect must outlive them.
 */
#include "Wexel/Audio/PluginHost/VST/VSTPreset.h"

#include "Platform/VST2/Opcodes.h"

namespace Wexel::Audio::VSTHost {

const char *CVSTPreset::GetName() const {
    // Emptied first, so a plug-in that does not answer yields an empty name.
    m_name[0] = 0;
    if (m_effect) {
        m_effect->dispatcher(m_effect, VST2::EffectOpcode::GetProgramNameIndexed, m_index, 0, m_name, 0.0f);
        m_name[sizeof(m_name) - 1] = 0;
    }
    return m_name;
}

bool CVSTPreset::Apply() {
    if (!m_effect || m_index >= m_effect->numPrograms)
        return false;
    m_effect->dispatcher(m_effect, VST2::EffectOpcode::SetProgram, 0, m_index, nullptr, 0.0f);
    return true;
}

CVSTPresets::CVSTPresets(VST2::Effect *effect, int32_t count) {
    // A negative count would become a huge size in reserve.
    m_presets.reserve(count > 0 ? count : 0);
    for (int32_t k = 0; k < count; ++k)
        m_presets.push_back(std::make_unique<CVSTPreset>(effect, k));
}

} // namespace Wexel::Audio::VSTHost
