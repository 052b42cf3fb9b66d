#pragma once

namespace Wexel::Audio::Plugin {

// An object that runs at a sample rate of its own, which its holder sets.
class ISampleRateValue {
public:
    static constexpr const char *InterfaceID = "{574C8AD2-6323-4f69-8F26-2E156B5F914C}";

    virtual void SetSampleRate(double sampleRate) = 0;
    virtual double GetSampleRate() const = 0;
    virtual ~ISampleRateValue() = default;
};

} // namespace Wexel::Audio::Plugin
