#pragma once

#include "Wexel/Audio/DSP/ParamsValues.h"
#include "Wexel/Core/Containers/ValueVector.h"

#include <memory>

namespace Wexel::Audio::DSP {

// Preset types: how a plug-in applies the stored values.
enum ELegacyPresetType {
    // Every parameter takes its stored value.
    kStandardLegacyPreset = 0,
    // Every parameter whose stored value is not 0 takes a random value in its range.
    kRandomLegacyPreset = 1,
};

// A built-in factory preset of a filter: a type, a name, a second text carried along, and one
// value per input parameter in the order of the filter's input parameter infos.
class ILegacyPreset {
public:
    virtual int GetType() const = 0;
    // Null when the preset has none.
    virtual const char *GetName() const = 0;
    virtual const char *GetText() const = 0;
    virtual const Containers::IConstValueVector<double> &GetParamsValues() const = 0;
    virtual ~ILegacyPreset() = default;
};

class CLegacyPreset : public ILegacyPreset {
public:
    // The values and texts are copied; a missing text stays missing.
    CLegacyPreset(int type, const Containers::IConstValueVector<double> &values, const char *name,
                  const char *text = nullptr);
    CLegacyPreset(const CLegacyPreset &other);
    explicit CLegacyPreset(const ILegacyPreset &other);
    CLegacyPreset &operator=(const CLegacyPreset &other) = delete;

    int GetType() const override { return m_type; }
    const char *GetName() const override { return m_name.get(); }
    const char *GetText() const override { return m_text.get(); }
    const Containers::IConstValueVector<double> &GetParamsValues() const override { return m_values; }

    void SetType(int type) { m_type = type; }
    void SetName(const char *name);
    void SetText(const char *text);

private:
    int m_type;
    std::unique_ptr<char[]> m_name;
    std::unique_ptr<char[]> m_text;
    CParamsValues m_values;
};

} // namespace Wexel::Audio::DSP
