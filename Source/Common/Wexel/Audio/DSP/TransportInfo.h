#pragma once

#include <cstdint>

namespace Wexel::Audio::DSP {

// The host's transport (tempo, meter, play state, song position), given by the plug-in wrapper
// with each block. Every answer is read from the host when asked; 0 stands for what the host does
// not tell.
class ITransportInfo {
public:
    // Beats per minute.
    virtual double GetTempo() const = 0;
    virtual int GetTimeSignatureNumerator() const = 0;
    virtual int GetTimeSignatureDenominator() const = 0;
    virtual bool IsPlaying() const = 0;
    virtual bool IsCycleActive() const = 0;
    virtual bool IsRecording() const = 0;
    virtual int64_t GetSamplePosition() const = 0;
    virtual double GetTimeInSeconds() const = 0;
    virtual double GetQuarterNotePosition() const = 0;
    // The start of the current bar, in quarter notes.
    virtual double GetBarStartPosition() const = 0;
    virtual double GetCycleStart() const = 0;
    virtual double GetCycleEnd() const = 0;
    // 1 to 6 for the host's SMPTE frame-rate codes 0 to 5; 0 without SMPTE time.
    virtual int GetSMPTEFrameRate() const = 0;
    virtual double GetSMPTEOffset() const = 0;
    virtual ~ITransportInfo() = default;
};

} // namespace Wexel::Audio::DSP
