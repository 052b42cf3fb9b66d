#include "Wexel/Audio/PluginHost/VST3/VST3AudioProcessor.h"

#include "Wexel/Audio/DSP/ProcessContext.h"
#include "Wexel/Audio/DSP/Streams/AudioStream.h"
#include "Wexel/Core/System/Sync/AutoLock.h"
#include "Wexel/DataModel/DSP/FilterSetup.h"

#include <algorithm>
#include <bitset>
#include <cstring>

namespace Wexel::Audio::VST3Host {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Room of each list: events of one block, points of one parameter within a block.
constexpr int32 EventCapacity = 2048;
constexpr int32 PointsPerParameter = 64;
// The slice length when the host announced no maximum block size.
constexpr int32 DefaultSliceLength = 1024;

int32 ChannelCount(SpeakerArrangement arrangement) {
    return static_cast<int32>(std::bitset<64>(arrangement).count());
}

} // namespace

CVST3AudioProcessor::CVST3AudioProcessor(Vst::IAudioProcessor *processor, IComponent *component,
                                         IEditController *controller)
    : m_params(controller), m_processor(processor), m_component(component), m_controller(controller),
      m_inputEvents(new EventList(EventCapacity)), m_outputEvents(new EventList(EventCapacity)),
      m_inputChanges(new ParameterChanges(m_params.GetParameterCount(), PointsPerParameter)),
      m_outputChanges(new ParameterChanges(m_params.GetParameterCount(), PointsPerParameter)) {
    if (m_processor)
        m_processor->addRef();
    if (m_component)
        m_component->addRef();
    if (m_controller)
        m_controller->addRef();
    int inputs = 0;
    int outputs = 0;
    if (m_component) {
        m_inputBuses.resize(static_cast<size_t>(std::max<int32>(0, m_component->getBusCount(kAudio, kInput))));
        m_outputBuses.resize(static_cast<size_t>(std::max<int32>(0, m_component->getBusCount(kAudio, kOutput))));
        for (size_t i = 0; i < m_inputBuses.size(); ++i) {
            BusInfo info = {};
            if (m_component->getBusInfo(kAudio, kInput, static_cast<int32>(i), info) == kResultOk && i == 0)
                inputs = info.channelCount;
        }
        for (size_t i = 0; i < m_outputBuses.size(); ++i) {
            BusInfo info = {};
            if (m_component->getBusInfo(kAudio, kOutput, static_cast<int32>(i), info) == kResultOk && i == 0)
                outputs = info.channelCount;
        }
    }
    m_processInfo = DSP::CProcessInfo(inputs, outputs);
    m_inputPointers.resize(m_inputBuses.size());
    m_outputPointers.resize(m_outputBuses.size());
    for (AudioBusBuffers &bus : m_inputBuses)
        std::memset(&bus, 0, sizeof bus);
    for (AudioBusBuffers &bus : m_outputBuses)
        std::memset(&bus, 0, sizeof bus);
    if (m_controller) {
        for (int32 index = 0; index < m_params.GetParameterCount() && m_bypassIndex < 0; ++index) {
            ParameterInfo info = {};
            if (m_controller->getParameterInfo(index, info) == kResultOk && info.flags & ParameterInfo::kIsBypass)
                m_bypassIndex = index;
        }
    }
    for (int32 index = 0; index < m_params.GetParameterCount(); ++index)
        m_lastSent.push_back(m_params.GetNormalizedValue(index));
}

CVST3AudioProcessor::~CVST3AudioProcessor() {
    Detach();
}

void CVST3AudioProcessor::Detach() {
    Core::CAutoLock lock(&m_processingLock);
    m_params.Detach();
    if (m_processor)
        m_processor->release();
    if (m_component)
        m_component->release();
    if (m_controller)
        m_controller->release();
    m_processor = nullptr;
    m_component = nullptr;
    m_controller = nullptr;
}

int32_t CVST3AudioProcessor::GetTailLength() const {
    if (!m_processor)
        return 0;
    const uint32 tail = m_processor->getTailSamples();
    return tail == kInfiniteTail ? -1 : static_cast<int32_t>(std::min<uint32>(tail, INT32_MAX));
}

int32_t CVST3AudioProcessor::GetLatency() const {
    return m_processor ? static_cast<int32_t>(std::min<uint32>(m_processor->getLatencySamples(), INT32_MAX)) : 0;
}

void CVST3AudioProcessor::Prepare(double sampleRate, const DSP::CFilterSetup &setup) {
    Core::CAutoLock lock(&m_processingLock);
    if (!m_component || !m_processor)
        return;
    Stop();
    m_component->setActive(false);
    m_sampleRate = sampleRate;
    m_maxBlockSize = setup.maxBlockSize > 0 ? setup.maxBlockSize : 0;
    ProcessSetup processSetup = {kRealtime, kSample32, m_maxBlockSize > 0 ? m_maxBlockSize : DefaultSliceLength,
                                 sampleRate};
    m_processor->setupProcessing(processSetup);
    // The plug-in's own arrangements, all buses as it announces them.
    std::vector<SpeakerArrangement> inputs(m_inputBuses.size(), 0);
    std::vector<SpeakerArrangement> outputs(m_outputBuses.size(), 0);
    for (size_t i = 0; i < inputs.size(); ++i)
        m_processor->getBusArrangement(kInput, static_cast<int32>(i), inputs[i]);
    for (size_t i = 0; i < outputs.size(); ++i)
        m_processor->getBusArrangement(kOutput, static_cast<int32>(i), outputs[i]);
    m_processor->setBusArrangements(inputs.data(), static_cast<int32>(inputs.size()), outputs.data(),
                                    static_cast<int32>(outputs.size()));
    const auto arrange = [this](std::vector<AudioBusBuffers> &buses, std::vector<std::vector<float *>> &pointers,
                                const std::vector<SpeakerArrangement> &arrangements, BusDirection direction,
                                int32 wantedChannels) {
        int32 channelsBefore = 0;
        for (size_t i = 0; i < buses.size(); ++i) {
            BusInfo info = {};
            const bool listed = m_component->getBusInfo(kAudio, direction, static_cast<int32>(i), info) == kResultOk;
            bool active = listed && (i == 0 || info.flags & BusInfo::kDefaultActive);
            if (wantedChannels >= 0 && channelsBefore >= wantedChannels)
                active = false;
            m_component->activateBus(kAudio, direction, static_cast<int32>(i), active);
            buses[i].numChannels = ChannelCount(arrangements[i]);
            buses[i].silenceFlags = 0;
            pointers[i].assign(static_cast<size_t>(buses[i].numChannels), nullptr);
            buses[i].channelBuffers32 = pointers[i].data();
            channelsBefore += buses[i].numChannels;
        }
    };
    arrange(m_inputBuses, m_inputPointers, inputs, kInput, setup.inputChannels);
    arrange(m_outputBuses, m_outputPointers, outputs, kOutput, setup.outputChannels);
    const size_t sliceLength = static_cast<size_t>(processSetup.maxSamplesPerBlock);
    m_silence.assign(sliceLength, 0.0f);
    m_discard.assign(sliceLength, 0.0f);
    m_component->setActive(true);
    Start();
}

void CVST3AudioProcessor::Start() {
    Core::CAutoLock lock(&m_processingLock);
    if (m_active || !m_processor)
        return;
    m_active = true;
    m_processor->setProcessing(true);
}

void CVST3AudioProcessor::Stop() {
    Core::CAutoLock lock(&m_processingLock);
    if (!m_active || !m_processor)
        return;
    m_active = false;
    m_processor->setProcessing(false);
}

bool CVST3AudioProcessor::CollectParameterChanges() {
    m_inputChanges->Clear();
    bool changed = false;
    for (int32 index = 0; index < m_params.GetParameterCount(); ++index) {
        const double value = m_params.GetNormalizedValue(index);
        const ParamID id = m_params.GetIdAt(index);
        if (value == m_lastSent[static_cast<size_t>(index)] || id == kNoParamId)
            continue;
        m_lastSent[static_cast<size_t>(index)] = value;
        int32 queueIndex = 0;
        int32 pointIndex = 0;
        if (IParamValueQueue *queue = m_inputChanges->addParameterData(id, queueIndex)) {
            queue->addPoint(0, value, pointIndex);
            changed = true;
        }
    }
    return changed;
}

void CVST3AudioProcessor::ProcessSlice(const DSP::CProcessContext &context, int32_t offset, int32_t count,
                                       bool withChanges) {
    const auto point = [offset](DSP::IAudioStream &stream) -> float * {
        return stream.GetStride() == 1 ? stream.GetSamples() + offset : nullptr;
    };
    int channel = 0;
    const int hostInputs = context.inputs ? context.inputs->GetCount() : 0;
    for (size_t bus = 0; bus < m_inputBuses.size(); ++bus)
        for (int32 i = 0; i < m_inputBuses[bus].numChannels; ++i, ++channel) {
            float *samples = nullptr;
            if (channel < hostInputs) {
                const DSP::IAudioStream &stream = context.inputs->GetAt(channel);
                samples = stream.GetStride() == 1 ? const_cast<float *>(stream.GetConstSamples()) + offset : nullptr;
            }
            m_inputPointers[bus][static_cast<size_t>(i)] = samples ? samples : m_silence.data();
        }
    channel = 0;
    const int hostOutputs = context.outputs ? context.outputs->GetCount() : 0;
    for (size_t bus = 0; bus < m_outputBuses.size(); ++bus)
        for (int32 i = 0; i < m_outputBuses[bus].numChannels; ++i, ++channel) {
            float *samples = channel < hostOutputs ? point(context.outputs->GetAt(channel)) : nullptr;
            m_outputPointers[bus][static_cast<size_t>(i)] = samples ? samples : m_discard.data();
        }
    ProcessContext processContext = {};
    processContext.sampleRate = m_sampleRate;
    ProcessData data = {};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = count;
    data.numInputs = static_cast<int32>(m_inputBuses.size());
    data.numOutputs = static_cast<int32>(m_outputBuses.size());
    data.inputs = m_inputBuses.data();
    data.outputs = m_outputBuses.data();
    data.inputParameterChanges = withChanges ? m_inputChanges.Get() : nullptr;
    data.outputParameterChanges = m_outputChanges.Get();
    data.inputEvents = m_inputEvents.Get();
    data.outputEvents = m_outputEvents.Get();
    data.processContext = &processContext;
    m_processor->process(data);
    m_inputEvents->Clear();
    m_outputEvents->Clear();
    m_outputChanges->Clear();
}

void CVST3AudioProcessor::Process(const DSP::CProcessContext &context) {
    Core::CAutoLock lock(&m_processingLock);
    if (!m_processor || m_silence.empty())
        return;
    bool withChanges = CollectParameterChanges();
    // The interface forbids blocks longer than the announced maximum: a plug-in may size its
    // buffers by it.
    const int32_t sliceLength = static_cast<int32_t>(m_silence.size());
    for (int32_t offset = 0; offset < context.samplesCount; offset += sliceLength) {
        ProcessSlice(context, offset, std::min(sliceLength, context.samplesCount - offset), withChanges);
        withChanges = false;
    }
}

void CVST3AudioProcessor::SetBypass(bool bypass) {
    if (m_bypassIndex >= 0 && m_controller && m_bypassIndex < m_params.GetCount()) {
        CVST3HostParamAdapter &parameter = m_params[m_bypassIndex];
        parameter.SetValue(bypass ? parameter.GetInfo().GetMax() : parameter.GetInfo().GetMin());
    }
    m_bypassed = bypass;
}

bool CVST3AudioProcessor::IsBypassed() const {
    if (m_bypassIndex >= 0 && m_controller)
        return m_controller->getParamNormalized(m_params.GetIdAt(m_bypassIndex)) > 0.5;
    return m_bypassed;
}

void CVST3AudioProcessor::SetParameterValue(int index, double value) {
    if (index >= 0 && index < m_params.GetCount())
        m_params[index].SetValueFromProcessor(value);
}

} // namespace Wexel::Audio::VST3Host
