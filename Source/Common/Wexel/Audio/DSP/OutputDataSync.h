#pragma once

namespace Wexel::Audio::DSP {

// The output refresh clock of the plug-in layer: counts processed frames and falls due once per
// period (the sample rate divided by the refresh rate, truncated). A filter may hand out one of its own.
class IOutputDataSync {
public:
    // The frame counter has reached the period; always true with a refresh rate of 0.
    virtual bool IsRefreshDue() const = 0;
    // Starts a new period.
    virtual void ClearCounter() = 0;
    // Refreshes per second; returns the unrounded period in frames (0 for a rate of 0).
    virtual double SetRefreshRate(double rate) = 0;
    virtual double GetRefreshRate() const = 0;
    virtual ~IOutputDataSync() = default;
};

// The clock that a plug-in instance keeps when its filter has none: frames are added after each
// processed block, so the refreshes follow the audio clock rather than the wall clock. No lock: the
// owner counts and clears under its processing lock.
class COutputDataSync : public IOutputDataSync {
public:
    bool IsRefreshDue() const override { return m_frameCounter >= m_period; }
    void ClearCounter() override { m_frameCounter = 0; }
    double SetRefreshRate(double rate) override;
    double GetRefreshRate() const override { return m_refreshRate; }

    // The counter starts at the new period, so the first check after a set-up is due at once.
    void SetSampleRate(double rate);
    void AddFrames(int frames) { m_frameCounter += frames; }

    int GetPeriod() const { return m_period; }
    int GetFrameCounter() const { return m_frameCounter; }

private:
    void UpdatePeriod();

    int m_frameCounter = 0;
    int m_period = 0;
    double m_refreshRate = 0.0;
    double m_sampleRate = 0.0;
};

} // namespace Wexel::Audio::DSP
