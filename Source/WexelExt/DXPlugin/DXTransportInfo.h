#pragma once

#include "Platform/DXiHost/MfxTime.h"
#include "Wexel/Audio/DSP/TransportInfo.h"

#include <cstdint>

namespace WexelExt {
namespace DXPlugin {

// What the transport information reads of its filter: the host's time services (each may be
// null), the song position in samples, the filter's state (0 stopped, 1 paused, 2 running) and the
// input's sample rate.
class IDXTransportSource {
public:
    virtual IMfxTempoMap *GetTempoMap() const = 0;
    virtual IMfxMeterMap *GetMeterMap() const = 0;
    virtual IMfxTimeConverter *GetTimeConverter() const = 0;
    virtual int64_t GetSongPosition() const = 0;
    virtual int GetFilterState() const = 0;
    virtual uint32_t GetSampleRate() const = 0;

protected:
    ~IDXTransportSource() = default;
};

// The host's transport as the DSP reads it: tempo and meter from the host's tempo and meter maps,
// times through its time converter (ticks at 960 per quarter note), the play state from the
// filter's state. Without host services it answers 0, and seconds from the sample rate.
class CDXTransportInfo : public virtual Wexel::Audio::DSP::ITransportInfo {
public:
    explicit CDXTransportInfo(const IDXTransportSource &source) : m_source(source) {}

    double GetTempo() const override;
    int GetTimeSignatureNumerator() const override;
    int GetTimeSignatureDenominator() const override;
    bool IsPlaying() const override { return m_source.GetFilterState() == 2; }
    bool IsCycleActive() const override { return false; }
    bool IsRecording() const override { return false; }
    int64_t GetSamplePosition() const override { return m_source.GetSongPosition(); }
    double GetTimeInSeconds() const override;
    double GetQuarterNotePosition() const override;
    double GetBarStartPosition() const override;
    double GetCycleStart() const override { return 0.0; }
    double GetCycleEnd() const override { return 0.0; }
    int GetSMPTEFrameRate() const override;
    double GetSMPTEOffset() const override;

    // A sample position in host ticks: through the time converter, else through the tempo map
    // from whole milliseconds, else 0.
    static LONG SamplesToTicks(const IDXTransportSource &source, int64_t samples);
    // A host tick time in samples: through the time converter, else through the tempo map's
    // milliseconds at the source's sample rate, else 0.
    static int64_t TicksToSamples(const IDXTransportSource &source, LONG ticks);

private:
    // The song position converted by the time converter into format; false without one.
    bool Convert(MfxTime &time, LONG format) const;
    // The meter at the song position: false without a meter map or outside its intervals.
    bool GetMeter(int &numerator, int &denominatorExponent) const;

    const IDXTransportSource &m_source;
};

} // namespace DXPlugin
} // namespace WexelExt
