/*
 * Builds presets that own their texts and values. The copy constructors pass the source's getters
 * to the first constructor, so a copy shares no text with its source.
 */
#include "Wexel/Audio/DSP/LegacyPreset.h"

#include <cstring>

namespace Wexel::Audio::DSP {

namespace {

std::unique_ptr<char[]> CopyText(const char *text) {
    if (text == nullptr)
        return nullptr;
    // strlen leaves out the closing zero, so one byte more is allocated and copied: "Pad" takes 4
    // bytes.
    const size_t length = std::strlen(text);
    std::unique_ptr<char[]> copy(new char[length + 1]);
    std::memcpy(copy.get(), text, length + 1);
    return copy;
}

} // namespace

CLegacyPreset::CLegacyPreset(int type, const Containers::IConstValueVector<double> &values, const char *name,
                             const char *text)
    : m_type(type), m_name(CopyText(name)), m_text(CopyText(text)), m_values(values) {}

CLegacyPreset::CLegacyPreset(const CLegacyPreset &other)
    : CLegacyPreset(other.GetType(), other.GetParamsValues(), other.GetName(), other.GetText()) {}

CLegacyPreset::CLegacyPreset(const ILegacyPreset &other)
    : CLegacyPreset(other.GetType(), other.GetParamsValues(), other.GetName(), other.GetText()) {}

void CLegacyPreset::SetName(const char *name) {
    // The copy is finished before the old text is freed, so name may point to this preset's
    // current name.
    m_name = CopyText(name);
}

void CLegacyPreset::SetText(const char *text) {
    m_text = CopyText(text);
}

} // namespace Wexel::Audio::DSP
