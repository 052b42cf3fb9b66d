/*
 * Checks the host's formats against the DSP's channel layouts, prepares the DSP for a stream and
 * runs each block through it. In a block the parameter envelopes become ramps first, then the
 * input is converted to float, the bypass manager runs the DSP or its silence path, and the result
 * is encoded into the host's buffer. AllocateResources must come before streaming, since it sizes
 * the buffers that Process works in and captures the automated outputs, which FreeResources lets
 * go again. Envelope and adapter 0 belong to the bypass switch, so DSP parameter i is found at
 * index i + 1.
 */
#include "WexelExt/DXPlugin/DXPlugProcessor.h"

#include "WexelExt/DXPlugin/AudioMediaType.h"
#include "WexelExt/DXPlugin/DXBuffer.h"
#include "WexelExt/DXPlugin/EnvelopeRamp.h"
#include "WexelExt/DXPlugin/MediaParams.h"

#include "Wexel/Audio/DSP/Filter.h"
#include "Wexel/Audio/DSP/FilterPropertiesVariations.h"
#include "Wexel/Audio/DSP/ProcessContext.h"
#include "Wexel/Audio/DSP/Streams/AudioStreams.h"
#include "Wexel/Core/Containers/VectorAdapter.h"
#include "Wexel/Core/System/Sync/AutoLock.h"
#include "Wexel/DataModel/DSP/MainIOChannelCounts.h"
#include "Wexel/DataModel/DSP/ProcessInfo.h"

#include <algorithm>

namespace WexelExt {
namespace DXPlugin {

namespace {

namespace DSP = Wexel::Audio::DSP;

const HRESULT kTypeNotAccepted = static_cast<HRESULT>(0x8004022AL);
// Order 0 holds a parameter's slope and order 1 its curvature. The DSP is prepared for this many
// orders, and ApplyEnvelopes sizes its ramp list by it, so the two must stay equal.
const int kRampOrders = 2;

// A DSP without a current configuration counts as one without inputs, which sends it down the
// ordinary processing path in Process even when a block carries no input.
bool HasInputs(const DSP::IFilter &dsp) {
    const DSP::IIOConfiguration *configuration = dsp.GetCurrentIOConfiguration();
    return configuration && configuration->GetInputs().GetCount() > 0;
}

bool HasOutputs(const DSP::IFilter &dsp) {
    const DSP::IIOConfiguration *configuration = dsp.GetCurrentIOConfiguration();
    return configuration && configuration->GetOutputs().GetCount() > 0;
}

// The index of the first of the DSP's I/O configurations whose main channel counts match, or -1.
template <typename TMatch> int FindIOConfiguration(const DSP::IProcessInfo &info, TMatch matches) {
    // The search stops at the first match, so the order of the DSP's own list decides between
    // several layouts that fit.
    const Wexel::Containers::IVector<DSP::IIOConfiguration> &configurations = info.GetIOConfigurations();
    for (int i = 0; i < configurations.GetCount(); ++i) {
        int inputs = 0;
        int outputs = 0;
        DSP::GetMainIOChannelCounts(configurations.GetAt(i), inputs, outputs);
        if (matches(inputs, outputs))
            return i;
    }
    return -1;
}

// The bytes from the segment's start to the end of its sample's buffer.
size_t OutputRoom(const CDXBuffer &buffer) {
    const long size = buffer.sample ? buffer.sample->GetSize() : 0;
    // The comparison comes before the subtraction because the result is unsigned: a sample of 4096
    // bytes with the segment at 1024 leaves 3072, while an offset at or past the end, or a missing
    // sample, gives 0.
    return size > static_cast<long>(buffer.byteOffset) ? static_cast<size_t>(size - buffer.byteOffset) : 0;
}

// Holds the internals' optional DSP lock for one call into the DSP.
class CDSPLock {
public:
    // Must be created after the processing lock is taken and kept to the narrowest scope around
    // the DSP call. Copying is ruled out because a copy would unlock a second time.
    explicit CDSPLock(Wexel::Audio::Plugin::CAudioPluginInternals &internals) : m_internals(internals) {
        m_internals.LockDSP();
    }
    CDSPLock(const CDSPLock &) = delete;
    CDSPLock &operator=(const CDSPLock &) = delete;
    ~CDSPLock() { m_internals.UnlockDSP(); }

private:
    Wexel::Audio::Plugin::CAudioPluginInternals &m_internals;
};

} // namespace

// The adapters are built from lists that m_internals owns, which works because the class declares
// m_internals before them. The last argument is 0 for the inputs and the number of input
// parameters for the outputs: with 12 inputs the output adapters are given 12.
CDXPlugProcessor::CDXPlugProcessor(const Wexel::Audio::Plugin::CPluginDefinition &definition)
    : m_internals(definition),
      m_inputAdapters(m_internals.GetInputParamInfos(), &m_internals.GetMIDIController().GetInputSettings(), 0),
      m_outputAdapters(m_internals.GetOutputParamInfos(), &m_internals.GetMIDIController().GetOutputSettings(),
                       m_internals.GetInputParamInfos().GetCount()) {}

CDXPlugProcessor::CDXPlugProcessor(const Wexel::Audio::Plugin::CPluginDefinition &definition,
                                   Wexel::Audio::Plugin::CAudioPluginInternals::IStaticSettings &staticSettings)
    : m_internals(definition, staticSettings),
      m_inputAdapters(m_internals.GetInputParamInfos(), &m_internals.GetMIDIController().GetInputSettings(), 0),
      m_outputAdapters(m_internals.GetOutputParamInfos(), &m_internals.GetMIDIController().GetOutputSettings(),
                       m_internals.GetInputParamInfos().GetCount()) {}

// The internals shut down while the adapters still have their media parameters. Only then are the
// adapters detached, and the owner reference goes last, because giving it up may end the object
// they pointed to.
CDXPlugProcessor::~CDXPlugProcessor() {
    m_converter.Free();
    if (!m_internals.IsShutDown())
        m_internals.Shutdown();
    if (m_mediaParams) {
        m_inputAdapters.SetMediaParams(nullptr);
        m_outputAdapters.SetMediaParams(nullptr);
        m_mediaParams->ReleaseOwnerRef();
    }
}

// Null is accepted and leaves the processor without envelopes: ApplyEnvelopes then returns the
// internals' own changes, and the bypass value is taken as 0.
void CDXPlugProcessor::Connect(CMediaParams *mediaParams) {
    if (mediaParams)
        mediaParams->AddOwnerRef();
    m_mediaParams = mediaParams;
    m_inputAdapters.SetMediaParams(mediaParams);
    m_outputAdapters.SetMediaParams(mediaParams);
    m_internals.Connect(&m_inputAdapters, &m_outputAdapters, nullptr, &m_refreshCommand);
}

HRESULT CDXPlugProcessor::Initialize() {
    m_internals.LoadDefaultPreset();
    // Runs after the default preset is loaded, so the neutral values are updated with that preset
    // in place.
    if (m_mediaParams)
        m_mediaParams->UpdateNeutralValues();
    m_samplesSinceSignal.Reset();
    return S_OK;
}

// Both pins share one test, because it accepts a channel count found on either side of a layout.
HRESULT CDXPlugProcessor::IsValidInputFormat(const WAVEFORMATEX *format) {
    return IsValidOutputFormat(format);
}

// Only the channel count is judged here, not the sample rate or the bit depth. A DSP whose one
// layout has 1 input and 2 outputs accepts both mono and stereo on either pin; IsValidTransform
// then insists that the two pins agree.
HRESULT CDXPlugProcessor::IsValidOutputFormat(const WAVEFORMATEX *format) {
    const DSP::IFilter *dsp = m_internals.GetDSP();
    if (!format || !dsp)
        return kTypeNotAccepted;
    const DSP::IProcessInfo *info = dsp->GetProcessInfo();
    if (!info)
        return kTypeNotAccepted;
    const int channels = format->nChannels;
    if (FindIOConfiguration(
            *info, [channels](int inputs, int outputs) { return inputs == channels || outputs == channels; }) >= 0)
        return S_OK;
    // Without a matching layout the DSP's plain output list decides, or its input list if it has
    // no outputs. When both are empty the DSP sets no limit and any channel count passes.
    int count = info->GetOutputs().GetCount();
    if (count == 0)
        count = info->GetInputs().GetCount();
    return count == 0 || count == channels ? S_OK : kTypeNotAccepted;
}

HRESULT CDXPlugProcessor::IsValidTransform(const WAVEFORMATEX *input, const WAVEFORMATEX *output) {
    if (!input || !output)
        return kTypeNotAccepted;
    return input->nChannels == output->nChannels ? S_OK : kTypeNotAccepted;
}

HRESULT CDXPlugProcessor::AdjustOutputFormat(const WAVEFORMATEX *, WAVEFORMATEX *) {
    return S_OK;
}

HRESULT CDXPlugProcessor::AllocateResources() {
    Wexel::Core::CAutoLock section(m_internals.GetProcessingSection());
    DSP::IFilter *dsp = m_internals.GetDSP();
    const DSP::IProcessInfo *info = dsp ? dsp->GetProcessInfo() : nullptr;
    // Unlike the format check, this needs one layout that matches both sides at once. The index
    // stays -1 when there is no DSP, no process info or no such layout.
    const int configurationIndex =
        info ? FindIOConfiguration(*info,
                                   [this](int inputs, int outputs) {
                                       return inputs == m_inputFormat.nChannels && outputs == m_outputFormat.nChannels;
                                   })
             : -1;
    DSP::CFilterSetup setup;
    setup.resetInputValues = false;
    // A block size of 0 or less is passed on as -1, the mark for "not known" that GetPreparedBlock
    // also reports.
    setup.maxBlockSize = m_largestBlock > 0 ? m_largestBlock : -1;
    setup.maxChangeOrder = kRampOrders;
    setup.ioConfigurationIndex = configurationIndex;
    setup.inputChannels = -1;
    setup.outputChannels = -1;
    // A stream starts with the "Bypass" set before it and no fade left from the last stream: the
    // effect is heard from the first sample, and the values prepared below reach it unbypassed, so
    // that its switches hold from that sample too.
    DSP::CFilterBypassManager &bypass = m_internals.GetBypassManager();
    // Without media parameters the stream starts unbypassed. Process reads the same envelope again
    // for each block, so a later change of the switch is followed there.
    bypass.SetBypass(m_mediaParams && m_mediaParams->GetEnvelope(0).GetCurrentValue() >= kBypassOnFrom);
    bypass.ResetFade();
    m_internals.Prepare(static_cast<double>(m_inputFormat.nSamplesPerSec), setup);
    m_preparedBlock = m_largestBlock > 0 ? m_largestBlock : -1;
    // With a known block size the memory is taken here and not on the streaming thread. For 1024
    // stereo frames the converter reserves 2048 samples a side and m_silence 1024, one channel
    // being enough for silence. The limit of 2 channels is the one Process applies.
    if (m_largestBlock > 0) {
        const size_t frames = static_cast<size_t>(m_largestBlock);
        m_silence.assign(frames, 0.0f);
        m_converter.Reserve(frames * static_cast<size_t>(std::min<int>(m_inputFormat.nChannels, 2)),
                            frames * static_cast<size_t>(std::min<int>(m_outputFormat.nChannels, 2)));
    }

    // The settings list may be shorter than the adapter list, hence the smaller count. An output
    // captured here is one that PublishOutputValues reports as an edit while processing.
    const int outputs =
        std::min(m_outputAdapters.GetCount(), m_internals.GetMIDIController().GetOutputSettings().GetCount());
    for (int i = 0; i < outputs; ++i)
        if (m_internals.GetMIDIController().GetOutputSettings().GetAt(i).IsAutomationEnabled())
            m_outputAdapters[i].Capture();
    return S_OK;
}

HRESULT CDXPlugProcessor::FreeResources() {
    // Every adapter is released, not just the outputs captured in AllocateResources, so automation
    // settings changed during the stream leave none of them held.
    Wexel::Core::CAutoLock section(m_internals.GetProcessingSection());
    for (int i = 0; i < m_inputAdapters.GetCount(); ++i)
        m_inputAdapters[i].Release();
    for (int i = 0; i < m_outputAdapters.GetCount(); ++i)
        m_outputAdapters[i].Release();
    m_converter.Free();
    return S_OK;
}

// Merges the host's envelopes into the parameter changes the internals already have for this
// block. A null result means that nothing changes. The variations belong to the internals, so the
// result is for the current block only, and the caller must hold the processing lock.
const DSP::IConstFilterPropertiesVariations *CDXPlugProcessor::ApplyEnvelopes(int frames) {
    const DSP::IConstFilterPropertiesVariations *result = m_internals.GetChangedProperties(frames);
    if (!m_mediaParams)
        return result;
    // One is taken off for the bypass switch at index 0: 9 adapters and 9 envelopes leave 8 DSP
    // parameters, numbered 0 to 7.
    const int params = std::min(m_inputAdapters.GetCount(), static_cast<int>(m_mediaParams->GetCount())) - 1;
    if (params <= 0)
        return result;

    DSP::CFilterPropertiesVariations &variations = m_internals.TakeBlockVariations();
    DSP::CVariationList &ramps = variations.GetVariationList(DSP::kParamValues);
    // Remembered for two uses: orders added beyond it must be zeroed for parameters that keep
    // their own ramp, and the list goes back to this size if the block turns out to have no
    // changes.
    const int linearOrders = ramps.GetCount();
    ramps.SetSize(kRampOrders, false);
    Wexel::Containers::IValueVector<double> &startValues = variations.GetStart().GetParamsValues();
    Wexel::Containers::IVector<Wexel::Core::IDirty> &startFlags =
        variations.GetStart().GetDirtyStates(DSP::kParamValues);
    Wexel::Containers::IValueVector<double> &endValues = variations.GetEnd().GetParamsValues();
    Wexel::Containers::IVector<Wexel::Core::IDirty> &endFlags = variations.GetEnd().GetDirtyStates(DSP::kParamValues);
    // The lists come from different owners and need not be equally long, so the loop stops at the
    // shortest of them.
    const int count = std::min({params, startValues.GetCount(), ramps[0].GetCount(), ramps[1].GetCount()});
    bool ramped = false;
    for (int i = 0; i < count; ++i) {
        const CParamEnvelope &envelope = m_mediaParams->GetEnvelope(static_cast<DWORD>(i + 1));
        // A parameter that is manual or captured by the user is not pulled back to its envelope.
        // An empty block has no length to ramp over and is treated alike.
        if (envelope.IsManual() || envelope.IsCaptured() || frames < 1) {
            // A value set by hand keeps the linear ramp the internals gave it.
            for (int order = linearOrders; order < kRampOrders; ++order)
                ramps[order].SetValue(i, 0.0);
            continue;
        }
        const CDXParamAdapter &adapter = m_inputAdapters[i + 1];
        const double x0 = envelope.GetValue();
        // Without a valid ramp the slope and curvature count as 0, so the parameter is set from
        // the envelope's current value alone.
        const bool valid = envelope.IsRampValid();
        const double s = valid ? envelope.GetSlope() : 0.0;
        const double q = valid ? envelope.GetCurvature() : 0.0;
        const double h = frames;
        const CEnvelopeRamp ramp = ComputeEnvelopeRamp(adapter, x0, s, q, h);
        ramps[0].SetValue(i, ramp.slope);
        ramps[1].SetValue(i, ramp.curvature);
        // Where the envelope enters a new segment the block starts elsewhere than the last one
        // ended: the DSP takes the new start value before following the ramp from it.
        if (startValues.GetValue(i) != ramp.start) {
            startValues.SetValue(i, ramp.start);
            startFlags.GetAt(i).SetDirty();
        }
        // The end value is written and flagged even if it equals the start, so the variations
        // carry an end for every parameter that follows an envelope.
        endValues.SetValue(i, ramp.end);
        endFlags.GetAt(i).SetDirty();
        ramped = true;
    }
    DSP::TrimVariations(ramps);
    // When no envelope moved but the internals reported changes, the variations are still
    // returned, because those changes are in them.
    if (ramped || result)
        return &variations;
    // Nothing moves in this block: the internals see it as a block without changes.
    ramps.SetSize(linearOrders, false);
    return nullptr;
}

// Everything from reading the envelopes to clearing the MIDI events happens under the processing
// lock. It is taken and released by hand, so each return after this lock needs its own unlock.
HRESULT CDXPlugProcessor::Process(int64_t, CDXBuffer *input, CDXBuffer *output) {
    DSP::IFilter *dsp = m_internals.GetDSP();
    if (!output || !dsp)
        return S_FALSE;
    m_internals.LockProcessing();
    const int frames = static_cast<int>(output->frames);
    BYTE *inputBytes = input ? input->GetPointer() : nullptr;
    BYTE *outputBytes = output->GetPointer();
    if (!outputBytes) {
        m_internals.UnlockProcessing();
        return S_FALSE;
    }

    const DSP::IConstFilterPropertiesVariations *changes = ApplyEnvelopes(frames);

    // Channels beyond the second are left out, since there are just two output streams to hold
    // them.
    const int inputChannels = std::min<int>(m_inputFormat.nChannels, 2);
    const int outputChannels = std::min<int>(m_outputFormat.nChannels, 2);
    // Counts samples, not frames: 512 stereo frames make 1024. A negative frame count is raised to
    // 0 first, because it would turn into a huge unsigned number.
    const size_t outputCount = static_cast<size_t>(outputChannels) * static_cast<size_t>(std::max(frames, 0));
    const size_t inputCount = static_cast<size_t>(inputChannels) * static_cast<size_t>(std::max(frames, 0));
    const bool inPlace = ProcessesInPlace();
    m_converter.ConvertInput(inputBytes, m_inputFormat.wBitsPerSample, inputCount, outputBytes,
                             m_outputFormat.wBitsPerSample, outputCount, inPlace);
    const float *floatInput = m_converter.GetInput();
    float *floatOutput = m_converter.GetOutput();

    bool silent = false;
    if (input) {
        const size_t inputFrames = static_cast<size_t>(std::max<LONG>(input->frames, 0));
        // A missing input does not set this flag, since the two cases end differently below:
        // silent input gives S_OK, while missing input depends on the tail. Input that yields no
        // float data counts as silent.
        silent = !floatInput || IsSilent(floatInput, inputFrames * static_cast<size_t>(inputChannels));
        // The channels share one interleaved buffer. In stereo, stream 1 starts at sample 1 and
        // steps by 2, so it reads samples 1, 3, 5 and so on.
        for (int j = 0; j < inputChannels; ++j)
            m_inputStreams[j].SetBuffer(const_cast<float *>(floatInput),
                                        static_cast<int32_t>(inputFrames * static_cast<size_t>(inputChannels)), j,
                                        inputChannels, false);
    }
    for (int j = 0; j < outputChannels; ++j) {
        m_outputStreams[j].SetBuffer(floatOutput, static_cast<int32_t>(outputCount), j, outputChannels, false);
        // The stream objects outlive the block, so a silent mark left from the last one has to be
        // cleared.
        m_outputStreams[j].SetSilent(false);
    }
    int streams = inputChannels;
    if (input) {
        const DSP::IIOConfiguration *layout = dsp->GetCurrentIOConfiguration();
        // If the host sends stereo and the layout wants 4 inputs, streams 2 and 3 are filled from
        // m_silence. A layout wanting fewer inputs than the host sends adds nothing, and the
        // host's streams all stay.
        const int wanted = layout ? std::min(layout->GetInputs().GetCount(), kMaxInputStreams) : 0;
        // Reached when a block is longer than the one prepared for; the buffer then grows here, on
        // the processing path.
        if (wanted > inputChannels && static_cast<int>(m_silence.size()) < frames)
            m_silence.assign(static_cast<size_t>(frames), 0.0f);
        for (; streams < wanted; ++streams) {
            m_inputStreams[streams].SetBuffer(m_silence.data(), frames, 0, 1, false);
            m_inputStreams[streams].SetSilent(true);
        }
    }
    DSP::CAudioStreams inputStreams(streams, m_inputStreams, false);
    DSP::CAudioStreams outputStreams(outputChannels, m_outputStreams, false);
    Wexel::Containers::TConstVectorAdapter<Wexel::Audio::MIDI::IConstMIDIEvent> midi(&m_midiEvents);

    DSP::CFilterBypassManager &bypass = m_internals.GetBypassManager();
    const float bypassValue = m_mediaParams ? m_mediaParams->GetEnvelope(0).GetCurrentValue() : 0.0f;
    bypass.SetBypass(bypassValue >= kBypassOnFrom);

    DSP::CProcessContext context;
    context.outputs = &outputStreams;
    context.samplesCount = frames;
    context.changes = changes;
    context.midiInput = &midi;
    context.midiOutput = GetMIDIOutputTarget();
    context.transportInfo = GetTransportInfo();

    HRESULT result = S_OK;
    // The silence path is for DSPs that take input. One without inputs makes its own sound, so it
    // is processed normally even when the block has none.
    if ((!input || silent) && HasInputs(*dsp)) {
        m_samplesSinceSignal.Add(frames);
        {
            // Also past its tail the DSP (or the bypass, with the dry signal) writes the output.
            CDSPLock lock(m_internals);
            bypass.ProcessSilence(context);
        }
        // Silent input gives S_OK for as long as it lasts. With no input at all, a tail of 1000
        // samples and blocks of 400, the count runs 400, 800, 1200, and the third block returns
        // S_FALSE.
        result = silent || m_samplesSinceSignal.IsWithinTail(dsp->GetTailLength()) ? S_OK : S_FALSE;
    } else {
        m_samplesSinceSignal.Reset();
        context.inputs = &inputStreams;
        {
            CDSPLock lock(m_internals);
            bypass.Process(context);
        }
        result = input ? S_OK : S_FALSE;
    }
    // A DSP without outputs passes its input through, in the output's encoding, and silence when
    // there is none.
    if (!HasOutputs(*dsp) && floatOutput) {
        if (!floatInput)
            std::fill_n(floatOutput, outputCount, 0.0f);
        else if (floatInput != floatOutput)
            std::copy_n(floatInput, std::min(inputCount, outputCount), floatOutput);
    }

    // Comes after the pass-through, which writes float samples that still need encoding. The room
    // left in the sample is handed over so the converter knows where the host's buffer ends.
    m_converter.ConvertOutput(outputBytes, OutputRoom(*output), m_outputFormat.wBitsPerSample, outputCount);
    m_internals.AfterProcess(frames);
    // The events belong to this segment alone; left in place they would be played again with the
    // next one.
    m_midiEvents.SetSize(0, false);
    m_internals.UnlockProcessing();
    return result;
}

bool CDXPlugProcessor::ProcessesInPlace() const {
    return IsSameAudioFormat(m_inputFormat, m_outputFormat);
}

// Does its main work only when the refresh clock is due, so calling it after every sample is
// cheap.
void CDXPlugProcessor::PublishOutputValues(bool processing) {
    DSP::IFilter *dsp = m_internals.GetDSP();
    if (!dsp)
        return;
    DSP::IOutputDataSync &clock = m_internals.GetOutputsRefreshClock();
    if (clock.IsRefreshDue()) {
        clock.ClearCounter();
        {
            // The DSP lock covers the update alone. Adapters and the hook are called after it is
            // released, so their work does not hold up the DSP.
            CDSPLock lock(m_internals);
            dsp->UpdateOutputParams();
        }
        const DSP::CConstParamValues &values = dsp->GetOutputParamsValues();
        const Wexel::Containers::IConstVector<Wexel::Audio::Plugin::IMIDICCSetting> &settings =
            m_internals.GetMIDIController().GetOutputSettings();
        const int count = std::min(values.GetCount(), m_outputAdapters.GetCount());
        for (int i = 0; i < count; ++i) {
            const double value = values.GetValue(i);
            // An automated output is set as an edit only during processing; otherwise, or when it
            // has no setting, the value is just published.
            if (processing && i < settings.GetCount() && settings.GetAt(i).IsAutomationEnabled())
                m_outputAdapters[i].SetValue(value);
            else
                m_outputAdapters[i].PublishValue(value);
            OnOutputValueChanged(i, value);
        }
        m_internals.SetRefreshPending(!m_internals.UpdateOutputs(false));
    }
    // When UpdateOutputs returns false the refresh stays pending, so later calls try again without
    // waiting for the clock.
    if (m_internals.IsRefreshPending())
        m_internals.SetRefreshPending(!m_internals.UpdateOutputs(false));
}

// Publishes the values the DSP last computed. It does not ask for an update, takes no DSP lock and
// does not touch the refresh clock.
void CDXPlugProcessor::RefreshOutputAdapters() {
    DSP::IFilter *dsp = m_internals.GetDSP();
    if (!dsp)
        return;
    const DSP::CConstParamValues &values = dsp->GetOutputParamsValues();
    const int count = std::min(values.GetCount(), m_outputAdapters.GetCount());
    for (int i = 0; i < count; ++i)
        m_outputAdapters[i].PublishValue(values.GetValue(i));
}

} // namespace DXPlugin
} // namespace WexelExt
