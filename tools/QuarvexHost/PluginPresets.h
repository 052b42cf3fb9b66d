#pragma once

#include <strmif.h>

#include <string>
#include <vector>

struct IStaticFilterPreset;

namespace QuarvexHost {

// A plug-in's presets as a host sees them through its preset interface (IStaticFilterPreset):
// listed by name, and applied by name.
class CPluginPresets {
public:
    CPluginPresets() = default;
    CPluginPresets(const CPluginPresets &) = delete;
    CPluginPresets &operator=(const CPluginPresets &) = delete;
    ~CPluginPresets();

    // False with the reason in error when the plug-in has no preset interface or its list fails.
    bool Open(IBaseFilter *filter, std::string *error);
    const std::vector<std::string> &Names() const { return m_names; }
    // Whether the plug-in has a preset of that name (without regard to case) or index in the list;
    // false with the reason in error.
    bool Has(const std::string &name, std::string *error) const;
    // Selects the preset of that name (as Has finds it); false with the reason in error when there is
    // none, or when the plug-in refuses it.
    bool Apply(const std::string &name, std::string *error);

private:
    bool Find(const std::string &name, size_t *index, std::string *error) const;

    IStaticFilterPreset *m_presets = nullptr;
    std::vector<std::string> m_names;
};

} // namespace QuarvexHost
