#pragma once

#include "Platform/VST2/Effect.h"
#include "Platform/VST2/Events.h"
#include "Platform/VST2/TimeInfo.h"
#include "Wexel/Audio/DSP/MIDI/BufferMIDITarget.h"
#include "Wexel/Audio/DSP/Streams/BypassDelayLine.h"
#include "Wexel/Audio/Plugin/AudioProcessor.h"
#include "Wexel/Audio/PluginHost/VST/VSTHostParamAdapter.h"
#include "Wexel/Core/System/Sync/CriticalSection.h"
#include "Wexel/DataModel/DSP/ProcessInfo.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace Wexel::Audio::VSTHost {

// The audio side of a hosted VST 2 plug-in as a framework audio processor: set-up, blocks with
// MIDI and transport, bypass, latency and tail. Blocks longer than the block size the plug-in was
// set up with reach it in slices of at most that size, as the interface demands; the set-up makes
// every buffer, so that processing allocates nothing.
class CVSTAudioProcessor : public virtual Plugin::IAudioProcessor {
public:
    static constexpr int32_t MaxEvents = 2048;
    // The block size announced when the set-up gives none.
    static constexpr int32_t DefaultBlockSize = 1024;

    // Reads the plug-in's parameters, pins and bypass and time abilities.
    CVSTAudioProcessor(VST2::Effect *effect, VST2::HostCallbackFunction host);
    CVSTAudioProcessor(const CVSTAudioProcessor &) = delete;
    CVSTAudioProcessor &operator=(const CVSTAudioProcessor &) = delete;

    const DSP::IProcessInfo *GetProcessInfo() const override { return &m_processInfo; }
    const DSP::IIOConfiguration *GetCurrentIOConfiguration() const override { return &m_currentConfiguration; }
    int32_t GetTailLength() const override;
    int32_t GetLatency() const override { return m_effect->initialDelay; }
    void Prepare(double sampleRate, const DSP::CFilterSetup &setup) override;
    // Switches the plug-in on (mains changed 1) unless it is on.
    void Start() override;
    void Process(const DSP::CProcessContext &context) override;
    void Reset() override {}
    // Switches the plug-in off (mains changed 0) unless it is off.
    void Stop() override;
    void SetBypass(bool bypass) override;
    bool IsBypassed() const override { return m_bypassed; }
    const CConstParameters &GetParameters() const override { return m_params; }
    CParameters &GetParameters() override { return m_params; }
    void SetParameterValue(int index, double value) override;

    CVSTHostParamsAdapter &GetParamsAdapter() { return m_params; }
    bool IsStarted() const { return m_started; }
    bool CanBypass() const { return m_canBypass; }

    // For the host callback: the transport record the plug-in reads during a block (asking for it
    // makes the processor fill it from then on), the rate, the block size announced (1024 while
    // none is known) and the plug-in's outgoing events.
    VST2::TimeInfo *StartTimeInfo();
    double GetSampleRate() const { return m_sampleRate; }
    int32_t GetHostBlockSize() const { return m_blockSize > 0 ? m_blockSize : DefaultBlockSize; }
    // True when every MIDI event was taken; false for no event.
    bool SendEvents(const VST2::Events *events);

private:
    int32_t AnnouncedBlockSize() const { return m_blockSize > 0 ? m_blockSize : DefaultBlockSize; }
    void Allocate();
    void SizeBuffers();
    void UpdateTimeInfo(const DSP::CProcessContext &context);
    void CompleteTimeInfo();
    void SendEventsInto(const DSP::CProcessContext &context, int32_t first, int32_t count);
    void ProcessSlice(const DSP::CProcessContext &context, int32_t first, int32_t count);

    VST2::Effect *m_effect;
    CVSTHostParamsAdapter m_params;
    DSP::CProcessInfo m_processInfo;
    DSP::CIOConfiguration m_currentConfiguration;
    double m_sampleRate = 44100.0;
    DSP::CBypassDelayLine m_bypassLine{1};
    std::vector<float *> m_inputPointers;
    std::vector<float *> m_outputPointers;
    std::vector<std::vector<float>> m_inputBuffers;
    std::vector<std::vector<float>> m_outputBuffers;
    // Of the last Prepare; 0 when it gave none, -1 before any.
    int32_t m_blockSize = -1;
    std::vector<char> m_eventList;
    std::vector<VST2::MidiEvent> m_eventRecords;
    bool m_started = false;
    bool m_bypassed = false;
    System::CCriticalSection m_lock;
    MIDI::IMIDITarget *m_midiTarget = nullptr;
    MIDI::CBufferMIDITarget m_midiBuffer{MaxEvents};
    bool m_canBypass = false;
    std::atomic<bool> m_timeWanted{false};
    VST2::TimeInfo m_timeInfo{};
    // The sample position of the block's first slice.
    double m_blockPosition = 0.0;
};

} // namespace Wexel::Audio::VSTHost
