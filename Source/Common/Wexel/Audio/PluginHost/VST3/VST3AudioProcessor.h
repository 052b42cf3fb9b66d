#pragma once

#include "Platform/VST3/AudioProcessor.h"
#include "Platform/VST3/Component.h"
#include "Platform/VST3/EditController.h"
#include "Platform/VST3/EventList.h"
#include "Platform/VST3/ParameterChangesImpl.h"
#include "Wexel/Audio/DSP/Streams/BypassDelayLine.h"
#include "Wexel/Audio/Plugin/AudioProcessor.h"
#include "Wexel/Audio/PluginHost/VST3/VST3HostParamsAdapter.h"
#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/System/Sync/CriticalSection.h"
#include "Wexel/Core/System/Threads/MessageLoopThread.h"
#include "Wexel/DataModel/DSP/ProcessInfo.h"

#include <atomic>
#include <string>
#include <vector>

namespace Wexel::Audio::MIDI {
class IConstMIDIEvent;
}

namespace Wexel::Audio::VST3Host {

// The audio side of a hosted VST3 plug-in as a framework audio processor. It offers the bus
// layouts the plug-in accepts as I/O configurations, sets the plug-in up for a sample rate,
// configuration and block size, and feeds it the host's blocks, never longer than the announced
// maximum, with the parameter changes made since the last block, the MIDI events of each slice
// and the transport. While the host does not process, a timer keeps delivering parameter
// changes. Process runs on the host's audio thread, prepare on its control thread, the timer on
// the process-wide loop thread; all three talk to the plug-in under one lock, the timer only when
// it gets it at once.
class CVST3AudioProcessor : public Plugin::IAudioProcessor {
public:
    // Holds a reference to each; the controller may be null.
    CVST3AudioProcessor(Steinberg::Vst::IAudioProcessor *processor, Steinberg::Vst::IComponent *component,
                        Steinberg::Vst::IEditController *controller);
    CVST3AudioProcessor(const CVST3AudioProcessor &) = delete;
    CVST3AudioProcessor &operator=(const CVST3AudioProcessor &) = delete;
    ~CVST3AudioProcessor() override;

    const DSP::IProcessInfo *GetProcessInfo() const override { return &m_processInfo; }
    // The configuration of the last prepare; the process information's default before.
    const DSP::IIOConfiguration *GetCurrentIOConfiguration() const override;
    // The plug-in's infinite tail reads as -1.
    int32_t GetTailLength() const override;
    int32_t GetLatency() const override;
    void Prepare(double sampleRate, const DSP::CFilterSetup &setup) override;
    void Start() override;
    void Process(const DSP::CProcessContext &context) override;
    void Reset() override {}
    void Stop() override;
    // Through the plug-in's bypass parameter when it has one; else the host passes the input on,
    // delayed by the plug-in's latency.
    void SetBypass(bool bypass) override;
    bool IsBypassed() const override;
    const CConstParameters &GetParameters() const override { return m_params; }
    CParameters &GetParameters() override { return m_params; }
    void SetParameterValue(int index, double value) override;

    CVST3HostParamsAdapter &GetHostParameters() { return m_params; }
    // Why the plug-in's buses could not be described (a phrase that follows the plug-in's name):
    // more audio buses in a direction than can be hosted, or proposals of arrangements that did
    // not end in time. Empty when they were; the plug-in is not usable otherwise.
    const std::string &GetDiscoveryFailure() const { return m_discoveryFailure; }
    // Speaker arrangements of a configuration, inputs then outputs, as prepare applies them.
    struct CBusArrangement {
        bool active = true;
        Steinberg::Vst::SpeakerArrangement arrangement = 0;
    };
    const std::vector<CBusArrangement> &GetBusArrangements(int configuration) const {
        return m_arrangements[static_cast<size_t>(configuration)];
    }
    // Stops the idle timer, releases the plug-in's interfaces and detaches the parameters; the
    // adapter's teardown calls it before the plug-in goes.
    void Detach();
    // The idle timer's tick, every 150 ms.
    void OnIdleTick();

private:
    struct CTransport;

    void DiscoverConfigurations();
    void AddConfigurations(const std::vector<Steinberg::Vst::SpeakerArrangement> &accepted, int activeInputs,
                           int activeOutputs);
    bool CollectParameterChanges();
    // The host's MIDI events of a slice: notes into the input events, controllers through the
    // plug-in's MIDI mapping and program changes into the input parameter changes.
    void TakeMIDIEvents(const DSP::CProcessContext &context, int32_t offset, int32_t count, size_t &next);
    void AddParameterPoint(Steinberg::Vst::ParamID id, int32_t offset, double value);
    void ProcessSlice(const DSP::CProcessContext &context, int32_t offset, int32_t count, CTransport &transport);
    void CompleteOutputs(const DSP::CProcessContext &context);
    // A call without samples that delivers the collected parameter changes.
    void SendChangesOnly(Steinberg::Vst::ProcessContext *processContext);

    CVST3HostParamsAdapter m_params;
    DSP::CProcessInfo m_processInfo;
    const DSP::IIOConfiguration *m_currentConfiguration = nullptr;
    Steinberg::Vst::IAudioProcessor *m_processor;
    Steinberg::Vst::IComponent *m_component;
    Steinberg::Vst::IEditController *m_controller;
    Steinberg::Vst::IMidiMapping *m_midiMapping = nullptr;
    Steinberg::IPtr<Steinberg::Vst::EventList> m_inputEvents;
    Steinberg::IPtr<Steinberg::Vst::EventList> m_outputEvents;
    Steinberg::IPtr<Steinberg::Vst::ParameterChanges> m_inputChanges;
    Steinberg::IPtr<Steinberg::Vst::ParameterChanges> m_outputChanges;
    std::vector<Steinberg::Vst::AudioBusBuffers> m_inputBuses;
    std::vector<Steinberg::Vst::AudioBusBuffers> m_outputBuses;
    std::vector<Steinberg::Vst::AudioBusBuffers> m_emptyInputBuses;
    std::vector<Steinberg::Vst::AudioBusBuffers> m_emptyOutputBuses;
    std::vector<std::vector<float *>> m_inputPointers;
    std::vector<std::vector<float *>> m_outputPointers;
    std::vector<std::vector<float *>> m_emptyPointers;
    int32_t m_eventInputBuses = 0;
    int32_t m_inputChannels = 0;
    int32_t m_outputChannels = 0;
    std::vector<std::vector<CBusArrangement>> m_arrangements;
    std::string m_discoveryFailure;
    // One stream per channel of the wider side, as long as a slice: channels the host does not
    // give contiguously, and outputs it does not take.
    std::vector<std::vector<float>> m_localStreams;
    // Host output channels the plug-in wrote through a local stream.
    std::vector<bool> m_outputThroughLocal;
    int32_t m_sliceLength = 0;
    std::vector<double> m_lastSent;
    // The host's bypass of a plug-in without a bypass parameter, one channel per channel of the
    // wider side.
    DSP::CBypassDelayLine m_bypassLine;
    int m_bypassIndex = -1;
    int m_programChangeIndex = -1;
    double m_sampleRate = 44100;
    bool m_active = false;
    bool m_bypassed = false;
    System::CCriticalSection m_processingLock;
    // The idle delivery: set by prepare and process, read by the timer.
    std::atomic<bool> m_processed{false};
    std::atomic<bool> m_hostProcessing{false};
    std::atomic<bool> m_idleFlushEnabled{false};
    int m_idleTicks = 0;
    System::CSharedMessageLoopThread m_loopThread;
    Core::TCommand<CVST3AudioProcessor> m_idleTick{this, &CVST3AudioProcessor::OnIdleTick};
    bool m_timerAdded = false;
};

} // namespace Wexel::Audio::VST3Host
