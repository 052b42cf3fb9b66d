#pragma once

#include "Platform/VST3/AudioProcessor.h"
#include "Platform/VST3/Component.h"
#include "Platform/VST3/EditController.h"
#include "Platform/VST3/EventList.h"
#include "Platform/VST3/ParameterChangesImpl.h"
#include "Wexel/Audio/Plugin/AudioProcessor.h"
#include "Wexel/Audio/PluginHost/VST3/VST3HostParamsAdapter.h"
#include "Wexel/Core/System/Sync/CriticalSection.h"
#include "Wexel/DataModel/DSP/ProcessInfo.h"

#include <vector>

namespace Wexel::Audio::VST3Host {

// The audio side of a hosted VST3 plug-in as a framework audio processor: it sets the plug-in up
// for a sample rate and block size, arranges and activates its buses, and feeds it the host's
// blocks, never longer than the announced maximum, with the parameter changes made since the last
// block. Process runs on the host's audio thread, the rest on its control thread, under one lock.
class CVST3AudioProcessor : public Plugin::IAudioProcessor {
public:
    // Holds a reference to each; the controller may be null.
    CVST3AudioProcessor(Steinberg::Vst::IAudioProcessor *processor, Steinberg::Vst::IComponent *component,
                        Steinberg::Vst::IEditController *controller);
    CVST3AudioProcessor(const CVST3AudioProcessor &) = delete;
    CVST3AudioProcessor &operator=(const CVST3AudioProcessor &) = delete;
    ~CVST3AudioProcessor() override;

    const DSP::IProcessInfo *GetProcessInfo() const override { return &m_processInfo; }
    const DSP::IIOConfiguration *GetCurrentIOConfiguration() const override { return &m_processInfo; }
    // The plug-in's infinite tail reads as -1.
    int32_t GetTailLength() const override;
    int32_t GetLatency() const override;
    void Prepare(double sampleRate, const DSP::CFilterSetup &setup) override;
    void Start() override;
    void Process(const DSP::CProcessContext &context) override;
    void Reset() override {}
    void Stop() override;
    // Through the plug-in's bypass parameter when it has one.
    void SetBypass(bool bypass) override;
    bool IsBypassed() const override;
    const CConstParameters &GetParameters() const override { return m_params; }
    CParameters &GetParameters() override { return m_params; }
    void SetParameterValue(int index, double value) override;

    CVST3HostParamsAdapter &GetHostParameters() { return m_params; }
    // Releases the plug-in's interfaces and detaches the parameters; the adapter's teardown calls
    // it before the plug-in goes.
    void Detach();

private:
    // The parameters whose cached value moved since it was last sent, as points at offset 0;
    // false when none moved.
    bool CollectParameterChanges();
    // One call of the plug-in's process over count samples from offset.
    void ProcessSlice(const DSP::CProcessContext &context, int32_t offset, int32_t count, bool withChanges);

    CVST3HostParamsAdapter m_params;
    DSP::CProcessInfo m_processInfo;
    Steinberg::Vst::IAudioProcessor *m_processor;
    Steinberg::Vst::IComponent *m_component;
    Steinberg::Vst::IEditController *m_controller;
    Steinberg::IPtr<Steinberg::Vst::EventList> m_inputEvents;
    Steinberg::IPtr<Steinberg::Vst::EventList> m_outputEvents;
    Steinberg::IPtr<Steinberg::Vst::ParameterChanges> m_inputChanges;
    Steinberg::IPtr<Steinberg::Vst::ParameterChanges> m_outputChanges;
    std::vector<Steinberg::Vst::AudioBusBuffers> m_inputBuses;
    std::vector<Steinberg::Vst::AudioBusBuffers> m_outputBuses;
    std::vector<std::vector<float *>> m_inputPointers;
    std::vector<std::vector<float *>> m_outputPointers;
    // Silence for input channels the host does not feed, and room for outputs it does not take.
    std::vector<float> m_silence;
    std::vector<float> m_discard;
    std::vector<double> m_lastSent;
    int m_bypassIndex = -1;
    double m_sampleRate = 44100;
    int32_t m_maxBlockSize = 0;
    bool m_active = false;
    bool m_bypassed = false;
    System::CCriticalSection m_processingLock;
};

} // namespace Wexel::Audio::VST3Host
