#pragma once

namespace Wexel::Audio::DSP {

// The output refresh clock of the plug-in layer: counts processed samples and falls due once per
// period (the sample rate divided by the refresh rate). A filter may hand out one of its own.
class IOutputDataSync {
public:
    // The sample counter has reached the period.
    virtual bool IsDue() const = 0;
    // Starts a new period.
    virtual void Clear() = 0;
    // Refreshes per second.
    virtual void SetRefreshRate(double rate) = 0;
    virtual double GetRefreshRate() const = 0;
    virtual ~IOutputDataSync() = default;
};

} // namespace Wexel::Audio::DSP
