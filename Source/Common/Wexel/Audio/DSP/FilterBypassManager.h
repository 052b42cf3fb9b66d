#pragma once

#include "Wexel/Audio/DSP/Filter.h"
#include "Wexel/Audio/DSP/MIDI/MIDITarget.h"
#include "Wexel/Audio/DSP/ProcessContext.h"
#include "Wexel/Audio/DSP/Streams/DynamicAudioStream.h"

#include <cstdint>

namespace Wexel::Audio::MIDI {

// A MIDI target that takes every event and drops it; a bypassed filter sends its MIDI here.
class CDummyMidiTarget : public IMIDITarget {
public:
    bool AddEvent(const IConstMIDIEvent &) override { return true; }
    bool AddEvents(const Containers::IConstVector<IConstMIDIEvent> &) override { return true; }
};

} // namespace Wexel::Audio::MIDI

namespace Wexel::Audio::DSP {

// Switches one filter in and out of the signal path without clicks. While the filter is out, the
// output is its input delayed by the filter's latency, so dry and processed signals line up.
// Switching runs two linear ramps of the fade time each: switching out cross-fades the output
// from processed to dry, then fades the filter's input to silence; switching in does the reverse.
// The plug-in layer puts one around the whole effect, an aggregate one around each sub-filter
// that has an enable switch. Every block for the filter then goes through the manager.
class CFilterBypassManagerBase {
public:
    explicit CFilterBypassManagerBase(CDynamicAudioStreams *scratch) : m_scratch(scratch) {}
    CFilterBypassManagerBase(const CFilterBypassManagerBase &other) = default;
    CFilterBypassManagerBase &operator=(const CFilterBypassManagerBase &other);
    virtual ~CFilterBypassManagerBase() = default;

    // Called right after the filter's own Initialize: sizes the delay lines and scratch buffers
    // for blocks of up to maxBlockSize samples (not given when below 1) and ends any fade.
    void Initialize(IFilter &filter, double sampleRate, int32_t maxBlockSize);
    // 0 (or no sample rate yet) makes every switch immediate and ends a running fade.
    void SetFadeTime(double ms);
    // Starts a fade when the state changes; during a fade only the direction of the running ramp
    // is reversed. The filter is told it is bypassed once nothing of it is heard any more (at the
    // end of the fade out), and that it is active at once, so that the fades play the whole
    // filter and never its own switches fading along.
    void SetBypass(bool bypassed);
    void Process(const CProcessContext &context);
    // Returns what the filter's ProcessSilence returned; false without a filter.
    bool ProcessSilence(const CProcessContext &context);
    // Steady state at the gain of the active flag, as after the filter's Reset.
    void ResetFade();
    int32_t GetLatency() const { return m_latency; }
    // Drives another filter from now on (a copied manager is given the copy's filter).
    void SetFilter(IFilter *filter);

    bool IsBypassed() const { return !m_active; }
    // 0 input fade, 1 output cross-fade, 2 steady.
    int32_t GetState() const { return m_state; }
    float GetGain() const { return m_gain; }
    float GetStep() const { return m_step; }
    double GetFadeTime() const { return m_fadeTime; }

protected:
    enum : int32_t { kInputFade = 0, kOutputFade = 1, kSteady = 2 };

    void CheckLatency();
    // Reads the filter's channel counts from its current layout.
    void ReadChannelCounts();
    // Tells the filter whether it is bypassed: only while steady and bypassed.
    void TellFilter();
    // The fade is over.
    void EndFade();
    // Writes the block's input (or silence when inputs is null) behind the delay lines and
    // returns the dry signal: the input delayed by the latency.
    const Containers::IConstVector<IAudioStream> &DelayInputs(const Containers::IConstVector<IAudioStream> *inputs,
                                                              int32_t channels, int32_t n,
                                                              const Containers::IConstVector<IAudioStream> &silence);
    // The context the filter gets: while bypassed with a MIDI output, the block's MIDI goes
    // straight to that output and the filter receives none.
    CProcessContext FilterContext(const CProcessContext &context) const;
    void SizeScratch(int32_t channels, int32_t n);

    CDynamicAudioStreams *m_scratch;
    double m_sampleRate = 0.0;
    int32_t m_state = kSteady;
    float m_gain = 0.0f;
    float m_step = 0.0f;
    double m_fadeTime = 0.0;
    bool m_active = true;
    IFilter *m_filter = nullptr;
    CDynamicAudioStreams m_delayLines;
    int32_t m_latency = 0;
    // The filter's input and output counts, read when it is set and initialised rather than on
    // every block.
    int32_t m_inputsCount = 0;
    int32_t m_outputsCount = 0;
};

// The bypass manager callers create: a manager with scratch buffers of its own. A copy takes the
// state and delay lines but gets fresh scratch buffers.
class CFilterBypassManager : public CFilterBypassManagerBase {
public:
    CFilterBypassManager() : CFilterBypassManagerBase(nullptr) { m_scratch = &m_ownScratch; }
    CFilterBypassManager(const CFilterBypassManager &other) : CFilterBypassManagerBase(other) {
        m_scratch = &m_ownScratch;
    }
    CFilterBypassManager &operator=(const CFilterBypassManager &other) {
        CFilterBypassManagerBase::operator=(other);
        return *this;
    }

private:
    CDynamicAudioStreams m_ownScratch;
};

} // namespace Wexel::Audio::DSP
