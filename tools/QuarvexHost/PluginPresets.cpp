/*
 * Reads a plug-in's preset names once and selects a preset by name or number. Open must succeed
 * first: it stores the names in the plug-in's order, so a position in m_names is also the number
 * SetPreset takes. Has and Apply share Find, and so accept the same texts.
 */
#include "QuarvexHost/PluginPresets.h"

#include "QuarvexHost/PluginLocator.h"

#include "Platform/DXiHost/StaticFilterPreset.h"

namespace QuarvexHost {

namespace {

// Ordinal comparison with case ignored does not depend on the user's locale.
bool SameText(const std::string &a, const std::string &b) {
    return CompareStringOrdinal(FromUtf8(a).c_str(), -1, FromUtf8(b).c_str(), -1, TRUE) == CSTR_EQUAL;
}

// A whole number from 0 up written alone, as the list command prints an index.
bool ReadIndex(const std::string &text, size_t *index) {
    // Six digits at most keep std::stoul from overflowing, so it cannot throw here. Leading zeros
    // are allowed: "007" gives 7.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    *index = std::stoul(text);
    return true;
}

} // namespace

CPluginPresets::~CPluginPresets() {
    if (m_presets) {
        m_presets->Release();
    }
}

bool CPluginPresets::Open(IBaseFilter *filter, std::string *error) {
    if (FAILED(filter->QueryInterface(IID_IStaticFilterPreset, reinterpret_cast<void **>(&m_presets))) || !m_presets) {
        m_presets = nullptr;
        *error = "the plug-in offers no presets to a host (it has no IStaticFilterPreset)";
        return false;
    }
    int count = 0;
    HRESULT result = m_presets->GetPresetCount(&count);
    // A negative count can come with a success code, so E_UNEXPECTED takes its place in the
    // message.
    if (FAILED(result) || count < 0) {
        *error = "the plug-in cannot count its presets: " + DescribeResult(FAILED(result) ? result : E_UNEXPECTED);
        return false;
    }
    for (int k = 0; k < count; ++k) {
        WCHAR name[256] = {};
        result = m_presets->GetPresetName(k, name, 256);
        if (FAILED(result)) {
            *error = "the plug-in cannot name its preset " + std::to_string(k) + ": " + DescribeResult(result);
            return false;
        }
        // Ends the text even if the plug-in filled all 256 characters.
        name[255] = 0;
        m_names.push_back(ToUtf8(name));
    }
    return true;
}

bool CPluginPresets::Has(const std::string &name, std::string *error) const {
    size_t index = 0;
    return Find(name, &index, error);
}

bool CPluginPresets::Find(const std::string &name, size_t *found, std::string *error) const {
    size_t index = 0;
    while (index < m_names.size() && !SameText(m_names[index], name)) {
        ++index;
    }
    // Names come before numbers: a preset called "3" wins over the one at index 3. ReadIndex
    // overwrites index when it succeeds, so the bound is tested again on the new value.
    if (index == m_names.size() && !(ReadIndex(name, &index) && index < m_names.size())) {
        *error = "the plug-in has no preset \"" + name + "\"" +
                 (m_names.empty() ? std::string(" (it has none)") : ": the presets command lists them");
        return false;
    }
    *found = index;
    return true;
}

bool CPluginPresets::Apply(const std::string &name, std::string *error) {
    size_t index = 0;
    if (!Find(name, &index, error)) {
        return false;
    }
    // m_presets cannot be null here, since Find succeeds only when Open has stored names.
    const HRESULT result = m_presets->SetPreset(static_cast<int>(index));
    if (FAILED(result)) {
        *error = "the plug-in refused the preset \"" + m_names[index] + "\": " + DescribeResult(result);
        return false;
    }
    return true;
}

} // namespace QuarvexHost
