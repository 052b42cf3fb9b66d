#pragma once

#include "WexelExt/DXPlugin/DXParamsAdapter.h"
#include "WexelExt/DXPlugin/DXi.h"
#include "WexelExt/DXPlugin/SampleConversion.h"
#include "WexelExt/DXPlugin/SilenceCounter.h"

#include "Wexel/Audio/DSP/MIDI/MIDIEvent.h"
#include "Wexel/Audio/DSP/Streams/AudioStream.h"
#include "Wexel/Audio/Plugin/AudioPluginInternals.h"
#include "Wexel/Core/Containers/DynamicCollection.h"
#include "Wexel/Core/Events/Command.h"

#include <vector>

namespace WexelExt {
namespace DXPlugin {

class CMediaParams;

// The processing core of one DirectX plug-in instance: it owns the plug-in internals built from the
// product's definition and the host-side parameter adapters, converts the host's 8-bit, 16-bit or
// float blocks to and from interleaved float, ramps the DSP's parameters along the host's
// envelopes, handles bypass, silence and the DSP's tail, runs the framework's processing and
// publishes the DSP's output values. The filter derives from it and supplies the transport, the
// MIDI output and the output-value hook. Processing, preparing and releasing run inside the
// internals' processing section, which the streaming thread holds only while it processes.
class CDXPlugProcessor : public CDXi {
public:
    using CMIDIEvents =
        Wexel::CoreUtilities::TDynamicCollection<Wexel::Audio::MIDI::CMIDIEvent, Wexel::Audio::MIDI::IConstMIDIEvent>;

    explicit CDXPlugProcessor(const Wexel::Audio::Plugin::CPluginDefinition &definition);
    // With static settings of the caller's (not owned) instead of the process-wide ones.
    CDXPlugProcessor(const Wexel::Audio::Plugin::CPluginDefinition &definition,
                     Wexel::Audio::Plugin::CAudioPluginInternals::IStaticSettings &staticSettings);
    CDXPlugProcessor(const CDXPlugProcessor &) = delete;
    CDXPlugProcessor &operator=(const CDXPlugProcessor &) = delete;
    // Shuts the internals down before the adapters they use go, and lets the media parameters go.
    ~CDXPlugProcessor() override;

    // Hands the media parameters (one owner reference of its own, held until the processor goes) to
    // every adapter and the adapters to the internals, with RefreshOutputAdapters as their idle
    // output command. Once, before Initialize.
    void Connect(CMediaParams *mediaParams);

    HRESULT Initialize() override;
    HRESULT IsValidInputFormat(const WAVEFORMATEX *format) override;
    HRESULT IsValidOutputFormat(const WAVEFORMATEX *format) override;
    HRESULT IsValidTransform(const WAVEFORMATEX *input, const WAVEFORMATEX *output) override;
    HRESULT AdjustOutputFormat(const WAVEFORMATEX *input, WAVEFORMATEX *output) override;
    const WAVEFORMATEX *GetInputFormat() const override { return &m_inputFormat; }
    const WAVEFORMATEX *GetOutputFormat() const override { return &m_outputFormat; }
    // One segment of a media sample: S_FALSE when nothing was produced (no output block, no DSP,
    // or a block without input past the DSP's tail).
    HRESULT Process(int64_t position, CDXBuffer *input, CDXBuffer *output) override;
    // Prepares the internals for blocks of up to the largest block set, and the conversion buffers.
    HRESULT AllocateResources() override;
    HRESULT FreeResources() override;
    // The most frames one block will carry, known from the pins' buffers before streaming; -1 when
    // not known. Taken by the next AllocateResources.
    void SetLargestBlock(int frames) { m_largestBlock = frames; }
    // The most frames one call of Process takes without taking memory: the largest block the last
    // AllocateResources prepared for; -1 when it knew none.
    int GetPreparedBlock() const { return m_preparedBlock; }

    // After the last segment of each media sample: the DSP's output values, when due, to the
    // output adapters (as edits for outputs the host automates while processing) and the filter.
    void PublishOutputValues(bool processing);
    // Every DSP output value into its output adapter, as the host's value.
    void RefreshOutputAdapters();

    // True when input and output formats are one: the input sample is then processed in place and
    // passed on itself.
    bool ProcessesInPlace() const;
    // Written by the pins when a connection is made.
    void SetInputFormat(const WAVEFORMATEX &format) { m_inputFormat = format; }
    void SetOutputFormat(const WAVEFORMATEX &format) { m_outputFormat = format; }

    Wexel::Audio::Plugin::CAudioPluginInternals &GetInternals() { return m_internals; }
    CDXParamsAdapter &GetInputAdapters() { return m_inputAdapters; }
    CConstDXParamsAdapter &GetOutputAdapters() { return m_outputAdapters; }
    CMediaParams *GetMediaParams() const { return m_mediaParams; }
    // The MIDI events of the next segment, filled under the filter lock and emptied by Process.
    CMIDIEvents &GetMIDIEvents() { return m_midiEvents; }

private:
    void Construct();
    const Wexel::Audio::DSP::IConstFilterPropertiesVariations *ApplyEnvelopes(int frames);

    WAVEFORMATEX m_inputFormat{};
    WAVEFORMATEX m_outputFormat{};
    CMediaParams *m_mediaParams = nullptr;
    Wexel::Audio::Plugin::CAudioPluginInternals m_internals;
    // The host's channels, then those of a side-chain bus the DSP's layout may add, which the
    // filter's one input pin cannot feed: they read m_silence.
    static constexpr int kMaxInputStreams = 4;
    Wexel::Audio::DSP::CAudioStream m_inputStreams[kMaxInputStreams];
    std::vector<float> m_silence;
    Wexel::Audio::DSP::CAudioStream m_outputStreams[2];
    CSampleConverter m_converter;
    CSilenceCounter m_samplesSinceSignal;
    int m_largestBlock = -1;
    int m_preparedBlock = -1;
    CMIDIEvents m_midiEvents;
    CDXParamsAdapter m_inputAdapters;
    CConstDXParamsAdapter m_outputAdapters;
    Wexel::Core::TCommand<CDXPlugProcessor> m_refreshCommand{this, &CDXPlugProcessor::RefreshOutputAdapters};
};

} // namespace DXPlugin
} // namespace WexelExt
