/*
 * Drives a plug-in's internals directly, doing the work that a plug-in format's wrapper would
 * otherwise do. The processor keeps all parameters in one collection, inputs first and outputs
 * after them, and connects the internals to it through two windows. A block takes its MIDI events,
 * then the processing lock, then the DSP lock around the signal processing; when a refresh is due,
 * output values are copied back into the parameters. Prepare stores the sample rate and set-up
 * that Start uses again. The outer class ties together the lifetimes of internals, processor and
 * editor, and passes state and presets on to the internals.
 */
#include "Wexel/Audio/Plugin/AudioPluginFromCore.h"

#include "Wexel/Audio/DSP/Filter.h"
#include "Wexel/Audio/DSP/MIDI/MIDITarget.h"
#include "Wexel/Audio/DSP/OutputDataSync.h"
#include "Wexel/Audio/DSP/ProcessContext.h"
#include "Wexel/Audio/DSP/Streams/StreamFunctions.h"
#include "Wexel/Audio/Plugin/SharedAudioPluginInternals.h"
#include "Wexel/DataModel/DSP/IOConfiguration.h"

#include <algorithm>

namespace Wexel::Audio::Plugin {

namespace {

const float kSilenceThreshold = 1e-10f;
const double kBypassThreshold = 0.5;

} // namespace

// The windows get a fixed offset and count before the collection has any elements, so the loop
// below must add exactly the inputs and then the outputs. With 3 inputs and 2 outputs, output 0 is
// parameter 3 and output 1 is parameter 4.
CAudioPluginFromCore::CAudioProcessor::CAudioProcessor(CAudioPluginInternalsBase &internals)
    : m_internals(internals), m_inputParameters(m_parameters, 0, internals.GetInputParamInfos().GetCount()),
      m_outputParameters(m_parameters, internals.GetInputParamInfos().GetCount(),
                         internals.GetOutputParamInfos().GetCount()) {
    const DSP::CParamInfos &inputs = internals.GetInputParamInfos();
    const DSP::CParamInfos &outputs = internals.GetOutputParamInfos();
    m_parameters.Reserve(inputs.GetCount() + outputs.GetCount());
    for (const DSP::CParamInfos *infos : {&inputs, &outputs})
        for (int i = 0; i < infos->GetCount(); ++i) {
            DataModel::Objects::CCaptureParam *parameter = new DataModel::Objects::CCaptureParam();
            parameter->GetInfoRecord().CopyFrom(infos->GetAt(i));
            parameter->SetValue(infos->GetAt(i).GetDefault());
            m_parameters.Add(parameter);
        }
    // Connected only once the parameters exist: before that the windows already report their full
    // counts, and an access through them would reach past the collection.
    m_internals.Connect(&m_inputParameters, &m_outputParameters, nullptr, &m_outputsChangedCommand);
    m_internals.LoadDefaultPreset();
}

// The internals hold pointers to the windows and the command, which are members of this object.
// Shutting down in the destructor's body ends their use before those members are destroyed.
CAudioPluginFromCore::CAudioProcessor::~CAudioProcessor() {
    m_internals.Shutdown();
}

const DSP::IProcessInfo *CAudioPluginFromCore::CAudioProcessor::GetProcessInfo() const {
    // The internals may have no DSP, for instance after Shutdown. This getter and the ones below
    // then answer with null or 0.
    const DSP::IFilter *dsp = m_internals.GetDSP();
    return dsp ? dsp->GetProcessInfo() : nullptr;
}

const DSP::IIOConfiguration *CAudioPluginFromCore::CAudioProcessor::GetCurrentIOConfiguration() const {
    const DSP::IFilter *dsp = m_internals.GetDSP();
    return dsp ? dsp->GetCurrentIOConfiguration() : nullptr;
}

int32_t CAudioPluginFromCore::CAudioProcessor::GetTailLength() const {
    const DSP::IFilter *dsp = m_internals.GetDSP();
    return dsp ? dsp->GetTailLength() : 0;
}

int32_t CAudioPluginFromCore::CAudioProcessor::GetLatency() const {
    const DSP::IFilter *dsp = m_internals.GetDSP();
    return dsp ? dsp->GetLatency() : 0;
}

void CAudioPluginFromCore::CAudioProcessor::Prepare(double sampleRate, const DSP::CFilterSetup &setup) {
    m_setup = setup;
    m_setup.resetInputValues = false;
    m_sampleRate = sampleRate;
    // The internals receive the caller's set-up with its reset flag as given; only the kept copy
    // has it cleared.
    m_internals.Prepare(sampleRate, setup);
    RefreshOutputs(nullptr);
}

void CAudioPluginFromCore::CAudioProcessor::Start() {
    // The processing lock before the DSP lock, in the order Process takes them: the other way round
    // a block running at the same time would deadlock with the preparation.
    m_internals.LockProcessing();
    m_internals.LockDSP();
    m_internals.Prepare(m_sampleRate, m_setup);
    m_internals.UnlockDSP();
    m_internals.UnlockProcessing();
    // RefreshOutputs takes the DSP lock itself, so it is called after the lock has been released.
    // The null target means that no MIDI is sent.
    RefreshOutputs(nullptr);
}

// Only the streams that the current configuration uses are examined. With 4 streams and a
// configuration of 2 inputs, min(4, 2) = 2, so a signal on the third stream does not count. A
// block with no inputs at all is silent too.
bool CAudioPluginFromCore::CAudioProcessor::IsBlockSilent(const DSP::CProcessContext &context) const {
    if (!context.inputs)
        return true;
    int count = context.inputs->GetCount();
    const DSP::IFilter *dsp = m_internals.GetDSP();
    const DSP::IIOConfiguration *configuration = dsp ? dsp->GetCurrentIOConfiguration() : nullptr;
    if (configuration)
        count = std::min(count, configuration->GetInputs().GetCount());
    for (int i = 0; i < count; ++i)
        if (!DSP::IsStreamSilent(context.inputs->GetAt(i), kSilenceThreshold))
            return false;
    return true;
}

void CAudioPluginFromCore::CAudioProcessor::Process(const DSP::CProcessContext &context) {
    if (context.midiInput) {
        bool controlChange = false;
        // The call stands to the left of ||, so each event is handled. The other way round, the
        // first control change would short-circuit the handling of all later events in the block.
        for (int i = 0; i < context.midiInput->GetCount(); ++i)
            controlChange = m_internals.HandleMIDIEvent(context.midiInput->GetAt(i), m_ccMessage) || controlChange;
        // Once per block and forced, so that listeners see the block's last control change even
        // when it repeats the previous one.
        if (controlChange)
            m_internals.GetMIDIController().GetLastMessage().Set(m_ccMessage, true);
    }

    m_internals.LockProcessing();
    DSP::CFilterBypassManager &bypass = m_internals.GetBypassManager();
    bypass.SetBypass(IsBypassed());
    const bool silent = IsBlockSilent(context);
    const DSP::IConstFilterPropertiesVariations *changes = m_internals.GetChangedProperties(context.samplesCount);
    // The context is constant, so a copy takes the changes. Changes that the caller supplies win
    // over those collected by the internals, which are fetched in either case.
    DSP::CProcessContext block = context;
    if (!block.changes)
        block.changes = changes;

    m_internals.LockDSP();
    if (m_internals.GetDSP()) {
        if (silent)
            bypass.ProcessSilence(block);
        else
            bypass.Process(block);
    }
    m_internals.UnlockDSP();
    m_internals.AfterProcess(context.samplesCount);

    // The refresh runs after the DSP lock is released, because RefreshOutputs takes it again, but
    // still under the processing lock.
    DSP::IOutputDataSync &clock = m_internals.GetOutputsRefreshClock();
    if (clock.IsRefreshDue()) {
        clock.ClearCounter();
        RefreshOutputs(context.midiOutput);
    }
    m_internals.UnlockProcessing();
}

// Also runs as the outputs-changed command handed to the internals. The values are written through
// the whole collection, because the output window exposes only the constant interface; the smaller
// of the two counts bounds the loop.
void CAudioPluginFromCore::CAudioProcessor::CopyOutputValues() {
    DSP::IFilter *dsp = m_internals.GetDSP();
    if (!dsp)
        return;
    const DSP::CConstParamValues &values = dsp->GetOutputParamsValues();
    const int count = std::min(values.GetCount(), m_outputParameters.GetCount());
    for (int i = 0; i < count; ++i)
        m_parameters[m_inputParameters.GetCount() + i].SetValue(values.GetValue(i));
}

void CAudioPluginFromCore::CAudioProcessor::RefreshOutputs(MIDI::IMIDITarget *midiOutput) {
    DSP::IFilter *dsp = m_internals.GetDSP();
    if (!dsp)
        return;
    m_internals.LockDSP();
    dsp->UpdateOutputParams();
    CopyOutputValues();
    m_internals.UnlockDSP();
    // When UpdateOutputs returns false, the refresh is recorded as still pending instead of being
    // repeated here.
    m_internals.SetRefreshPending(!m_internals.UpdateOutputs(false));
    if (!midiOutput)
        return;
    for (int i = 0; i < m_outputParameters.GetCount(); ++i)
        if (m_internals.GetOutputMIDIEvent(i, m_midiEvent))
            midiOutput->AddEvent(m_midiEvent);
}

void CAudioPluginFromCore::CAudioProcessor::Reset() {
    DSP::IFilter *dsp = m_internals.GetDSP();
    if (!dsp)
        return;
    m_internals.LockDSP();
    dsp->Reset();
    m_internals.UnlockDSP();
}

void CAudioPluginFromCore::CAudioProcessor::Stop() {
    DSP::IFilter *dsp = m_internals.GetDSP();
    if (!dsp)
        return;
    m_internals.LockDSP();
    dsp->Suspend();
    m_internals.UnlockDSP();
}

// Bypass is the first input parameter by position; without input parameters the call does nothing.
// The captured state is read before the capture, so that only a capture made here is released.
void CAudioPluginFromCore::CAudioProcessor::SetBypass(bool bypass) {
    if (m_inputParameters.GetCount() == 0)
        return;
    DataModel::Objects::ICaptureParam &parameter = m_inputParameters.GetAt(0);
    const bool captured = parameter.IsCaptured();
    parameter.Capture();
    parameter.SetValue(bypass ? 1.0 : 0.0);
    if (!captured)
        parameter.Release();
}

// The comparison is strict: a value of exactly 0.5 counts as not bypassed.
bool CAudioPluginFromCore::CAudioProcessor::IsBypassed() const {
    return m_inputParameters.GetCount() > 0 && m_inputParameters.GetAt(0).GetValue() > kBypassThreshold;
}

// The index runs over the whole collection, so with 3 inputs and 2 outputs, 3 and 4 address output
// values. An index outside the collection is ignored.
void CAudioPluginFromCore::CAudioProcessor::SetParameterValue(int index, double value) {
    if (index >= 0 && index < m_parameters.GetCount())
        m_parameters[index].SetValue(value);
}

// The internals must be initialized before the processor, whose constructor connects them and
// loads the default preset. The editor comes last, so the GUI it presents has been connected by
// then.
CAudioPluginFromCore::CAudioPluginFromCore(const char *configurationName, const CPluginDefinition &definition,
                                           CAudioPluginInternalsBase *internals)
    : m_internals(internals ? internals : new CSharedAudioPluginInternals(configurationName, definition), 1),
      m_processor(*m_internals) {
    if (IPluginGUI *gui = m_internals->GetGUI())
        m_editor.Set(new CPluginEditor(*gui), 1);
}

// The editor was made on a reference to the internals' GUI, so it has to go while that GUI still
// exists.
CAudioPluginFromCore::~CAudioPluginFromCore() {
    m_editor.Set(nullptr, 0);
}

const DSP::IConstFilterProductInfo &CAudioPluginFromCore::GetProductInfo() const {
    return m_internals->GetProductInfo();
}

Containers::IVector<IPreset> &CAudioPluginFromCore::GetPresets() {
    return m_internals->GetFactoryPresets();
}

bool CAudioPluginFromCore::SerializeTo(Serialization::IWriteDataStream &stream) const {
    return m_internals->WriteState(stream);
}

bool CAudioPluginFromCore::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    return m_internals->ReadState(stream);
}

} // namespace Wexel::Audio::Plugin
