#include "Wexel/Audio/PluginHost/VST/VSTAudioProcessor.h"

#include "Platform/VST2/Opcodes.h"
#include "Platform/VST2/PinProperties.h"
#include "Platform/VST2/Speakers.h"
#include "Wexel/Audio/DSP/MIDI/MIDIEvent.h"
#include "Wexel/Audio/DSP/ProcessContext.h"
#include "Wexel/Audio/DSP/Streams/StreamFunctions.h"
#include "Wexel/Audio/DSP/TransportInfo.h"
#include "Wexel/Core/System/Sync/AutoLock.h"
#include "Wexel/DataModel/DSP/FilterSetup.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace Wexel::Audio::VSTHost {

namespace {

VST2::IntPtr ProcessorDispatch(VST2::Effect *effect, int32_t opcode, int32_t index = 0, VST2::IntPtr value = 0,
                               void *ptr = nullptr, float opt = 0.0f) {
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

// The transport's frame-rate index (0 none, 1 to 10) as the interface's SMPTE code.
int32_t SmpteFrameRateOf(int index) {
    static const int32_t codes[] = {0,
                                    VST2::SmpteFrameRate::Fps24,
                                    VST2::SmpteFrameRate::Fps25,
                                    VST2::SmpteFrameRate::Fps2997,
                                    VST2::SmpteFrameRate::Fps2997Drop,
                                    VST2::SmpteFrameRate::Fps30,
                                    VST2::SmpteFrameRate::Fps30Drop,
                                    VST2::SmpteFrameRate::Fps239,
                                    VST2::SmpteFrameRate::Fps249,
                                    VST2::SmpteFrameRate::Fps599,
                                    VST2::SmpteFrameRate::Fps60};
    return index >= 0 && index <= 10 ? codes[index] : 0;
}

// A speaker arrangement of n undefined speakers: empty, mono, stereo or user defined.
std::vector<char> MakeArrangement(int32_t channels) {
    std::vector<char> storage(VST2::SpeakerArrangementSize(channels), 0);
    VST2::SpeakerArrangement *arrangement = reinterpret_cast<VST2::SpeakerArrangement *>(storage.data());
    arrangement->type = channels == 0   ? VST2::ArrangementType::Empty
                        : channels == 1 ? VST2::ArrangementType::Mono
                        : channels == 2 ? VST2::ArrangementType::Stereo
                                        : VST2::ArrangementType::UserDefined;
    arrangement->numChannels = channels;
    for (int32_t i = 0; i < channels; ++i)
        arrangement->speakers[i].type = VST2::SpeakerType::Undefined;
    return storage;
}

int StreamsCount(const Containers::IConstVector<DSP::IAudioStream> *streams) {
    return streams ? streams->GetCount() : 0;
}

} // namespace

CVSTAudioProcessor::CVSTAudioProcessor(VST2::Effect *effect, VST2::HostCallbackFunction host)
    : m_effect(effect), m_params(effect, effect->numParams, host),
      m_processInfo(effect->numInputs, effect->numOutputs) {
    m_eventList.assign(VST2::EventsSize(MaxEvents), 0);
    m_eventRecords.assign(MaxEvents, VST2::MidiEvent{});
    VST2::Events *events = reinterpret_cast<VST2::Events *>(m_eventList.data());
    for (int32_t i = 0; i < MaxEvents; ++i)
        events->events[i] = reinterpret_cast<VST2::Event *>(&m_eventRecords[i]);
    m_timeInfo.sampleRate = m_sampleRate;
    CompleteTimeInfo();
    for (int32_t i = 0; i < effect->numInputs; ++i) {
        VST2::PinProperties pin{};
        if (ProcessorDispatch(effect, VST2::EffectOpcode::GetInputProperties, i, 0, &pin)) {
            pin.label[sizeof(pin.label) - 1] = 0;
            m_processInfo.GetInputList()[i].SetName(pin.label);
        }
    }
    for (int32_t i = 0; i < effect->numOutputs; ++i) {
        VST2::PinProperties pin{};
        if (ProcessorDispatch(effect, VST2::EffectOpcode::GetOutputProperties, i, 0, &pin)) {
            pin.label[sizeof(pin.label) - 1] = 0;
            m_processInfo.GetOutputList()[i].SetName(pin.label);
        }
    }
    m_currentConfiguration = DSP::CIOConfiguration(m_processInfo);
    Allocate();
    m_canBypass = ProcessorDispatch(effect, VST2::EffectOpcode::CanDo, 0, 0, const_cast<char *>("bypass")) == 1;
    if (ProcessorDispatch(effect, VST2::EffectOpcode::CanDo, 0, 0, const_cast<char *>("receiveTimeInfo")) == 1)
        m_timeWanted.store(true);
}

int32_t CVSTAudioProcessor::GetTailLength() const {
    const VST2::IntPtr tail = ProcessorDispatch(m_effect, VST2::EffectOpcode::GetTailSize);
    if (tail == 0)
        return -1;
    if (tail == 1)
        return 0;
    return static_cast<int32_t>(tail);
}

void CVSTAudioProcessor::Allocate() {
    const int inputs = m_effect->numInputs;
    const int outputs = m_effect->numOutputs;
    if (inputs != static_cast<int>(m_inputPointers.size()) && inputs > 0)
        m_inputPointers.assign(inputs, nullptr);
    if (outputs != static_cast<int>(m_outputPointers.size()) && outputs > 0)
        m_outputPointers.assign(outputs, nullptr);
    SizeBuffers();
    m_bypassLine.Configure(m_effect->initialDelay,
                           static_cast<int>(std::min(m_inputPointers.size(), m_outputPointers.size())));
}

void CVSTAudioProcessor::SizeBuffers() {
    const std::size_t size = static_cast<std::size_t>(AnnouncedBlockSize());
    m_inputBuffers.resize(m_inputPointers.size());
    m_outputBuffers.resize(m_outputPointers.size());
    for (std::vector<float> &buffer : m_inputBuffers)
        buffer.assign(size, 0.0f);
    for (std::vector<float> &buffer : m_outputBuffers)
        buffer.assign(size, 0.0f);
}

void CVSTAudioProcessor::Prepare(double sampleRate, const DSP::CFilterSetup &setup) {
    Stop();
    m_sampleRate = sampleRate;
    ProcessorDispatch(m_effect, VST2::EffectOpcode::SetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
    m_blockSize = setup.maxBlockSize >= 1 ? setup.maxBlockSize : 0;
    ProcessorDispatch(m_effect, VST2::EffectOpcode::SetBlockSize, 0, AnnouncedBlockSize());
    // A count the set-up leaves open is the plug-in's own.
    const int32_t inputs =
        setup.inputChannels < 0 ? m_effect->numInputs : std::min(m_effect->numInputs, setup.inputChannels);
    const int32_t outputs =
        setup.outputChannels < 0 ? m_effect->numOutputs : std::min(m_effect->numOutputs, setup.outputChannels);
    std::vector<char> inputArrangement = MakeArrangement(std::max(inputs, 0));
    std::vector<char> outputArrangement = MakeArrangement(std::max(outputs, 0));
    const VST2::IntPtr accepted =
        ProcessorDispatch(m_effect, VST2::EffectOpcode::SetSpeakerArrangement, 0,
                          reinterpret_cast<VST2::IntPtr>(inputArrangement.data()), outputArrangement.data());
    if (accepted)
        m_currentConfiguration = DSP::CIOConfiguration(inputs, outputs, m_processInfo.GetName());
    else
        m_currentConfiguration = DSP::CIOConfiguration(m_processInfo);
    Start();
    Allocate();
}

void CVSTAudioProcessor::Start() {
    if (m_started)
        return;
    m_started = true;
    ProcessorDispatch(m_effect, VST2::EffectOpcode::MainsChanged, 0, 1);
}

void CVSTAudioProcessor::Stop() {
    if (!m_started)
        return;
    m_started = false;
    ProcessorDispatch(m_effect, VST2::EffectOpcode::MainsChanged, 0, 0);
}

void CVSTAudioProcessor::SetBypass(bool bypass) {
    if (m_canBypass)
        ProcessorDispatch(m_effect, VST2::EffectOpcode::SetBypass, 0, bypass ? 1 : 0);
    m_bypassed = bypass;
}

void CVSTAudioProcessor::SetParameterValue(int index, double value) {
    if (index >= 0 && index < m_params.GetCount())
        m_effect->setParameter(m_effect, index, static_cast<float>(value));
}

VST2::TimeInfo *CVSTAudioProcessor::StartTimeInfo() {
    m_timeWanted.store(true);
    return &m_timeInfo;
}

void CVSTAudioProcessor::CompleteTimeInfo() {
    LARGE_INTEGER count;
    LARGE_INTEGER frequency;
    if (QueryPerformanceCounter(&count) && QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0) {
        const double milliseconds = static_cast<double>(count.QuadPart) * 1000.0 / frequency.QuadPart;
        m_timeInfo.nanoSeconds = milliseconds * 1000000.0;
    }
    m_timeInfo.flags |= VST2::TimeInfoFlags::NanosValid;
    if (m_timeInfo.tempo != 0.0)
        m_timeInfo.flags |= VST2::TimeInfoFlags::TempoValid;
    else {
        m_timeInfo.tempo = 100.0;
        m_timeInfo.flags &= ~VST2::TimeInfoFlags::TempoValid;
    }
    if (m_timeInfo.timeSigNumerator != 0 && m_timeInfo.timeSigDenominator != 0)
        m_timeInfo.flags |= VST2::TimeInfoFlags::TimeSigValid;
    else {
        m_timeInfo.flags &= ~VST2::TimeInfoFlags::TimeSigValid;
        m_timeInfo.timeSigNumerator = 4;
        m_timeInfo.timeSigDenominator = 4;
    }
    m_timeInfo.flags |= VST2::TimeInfoFlags::BarsValid | VST2::TimeInfoFlags::PpqPosValid;
}

void CVSTAudioProcessor::UpdateTimeInfo(const DSP::CProcessContext &context) {
    const DSP::ITransportInfo *transport = context.transportInfo;
    if (!transport) {
        m_timeInfo = VST2::TimeInfo{};
        m_timeInfo.sampleRate = m_sampleRate;
        CompleteTimeInfo();
        return;
    }
    VST2::TimeInfo &info = m_timeInfo;
    info.samplePos = static_cast<double>(transport->GetSamplePosition());
    info.sampleRate = m_sampleRate;
    info.ppqPos = transport->GetQuarterNotePosition();
    info.tempo = transport->GetTempo();
    info.barStartPos = transport->GetBarStartPosition();
    info.timeSigNumerator = transport->GetTimeSignatureNumerator();
    info.timeSigDenominator = transport->GetTimeSignatureDenominator();
    const int32_t playState = (transport->IsPlaying() ? VST2::TimeInfoFlags::TransportPlaying : 0) |
                              (transport->IsRecording() ? VST2::TimeInfoFlags::Recording : 0);
    const int32_t playMask = VST2::TimeInfoFlags::TransportPlaying | VST2::TimeInfoFlags::Recording;
    if ((info.flags & playMask) == playState)
        info.flags &= ~VST2::TimeInfoFlags::TransportChanged;
    else
        info.flags = (info.flags & ~playMask) | playState | VST2::TimeInfoFlags::TransportChanged;
    if (transport->IsCycleActive()) {
        info.cycleStartPos = transport->GetCycleStart();
        info.cycleEndPos = transport->GetCycleEnd();
        info.flags |= VST2::TimeInfoFlags::CyclePosValid | VST2::TimeInfoFlags::CycleActive;
    } else
        info.flags &= ~(VST2::TimeInfoFlags::CyclePosValid | VST2::TimeInfoFlags::CycleActive);
    info.smpteOffset = static_cast<int32_t>(transport->GetSMPTEOffset() * 80.0);
    const int frameRate = transport->GetSMPTEFrameRate();
    info.smpteFrameRate = SmpteFrameRateOf(frameRate);
    if (frameRate != 0)
        info.flags |= VST2::TimeInfoFlags::SmpteValid;
    else
        info.flags &= ~VST2::TimeInfoFlags::SmpteValid;
    CompleteTimeInfo();
}

bool CVSTAudioProcessor::SendEvents(const VST2::Events *events) {
    if (!events || events->numEvents < 1)
        return false;
    Core::CAutoLock guard(m_lock);
    MIDI::IMIDITarget &target = m_midiTarget ? *m_midiTarget : static_cast<MIDI::IMIDITarget &>(m_midiBuffer);
    bool accepted = true;
    for (int32_t i = 0; i < events->numEvents; ++i) {
        const VST2::Event *event = events->events[i];
        if (!event || event->type != VST2::EventType::Midi)
            continue;
        const VST2::MidiEvent *midi = reinterpret_cast<const VST2::MidiEvent *>(event);
        MIDI::CMIDIEvent converted;
        converted.SetSize(3);
        std::memcpy(converted.GetData(), midi->midiData, 4);
        converted.SetTime(midi->deltaFrames);
        accepted = target.AddEvent(converted) && accepted;
    }
    return accepted;
}

void CVSTAudioProcessor::SendEventsInto(const DSP::CProcessContext &context, int32_t first, int32_t count) {
    const Containers::IConstVector<MIDI::IConstMIDIEvent> *input = context.midiInput;
    if (!input)
        return;
    VST2::Events *events = reinterpret_cast<VST2::Events *>(m_eventList.data());
    int32_t used = 0;
    // Times are samples from the block's start: each slice takes its own, moved to its start;
    // times outside the block go to its first or last sample.
    for (int i = 0; i < input->GetCount() && used < MaxEvents; ++i) {
        const MIDI::IConstMIDIEvent &event = input->GetAt(i);
        const double time = std::max(0.0, std::min(event.GetTime(), context.samplesCount - 1.0));
        const int32_t sample = static_cast<int32_t>(time);
        if (sample < first || sample >= first + count)
            continue;
        VST2::MidiEvent &record = m_eventRecords[used++];
        record = VST2::MidiEvent{};
        record.type = VST2::EventType::Midi;
        const int32_t size = std::max(0, std::min(event.GetSize(), 4));
        record.byteSize = size;
        record.deltaFrames = sample - first;
        if (event.GetData() && size > 0)
            std::memcpy(record.midiData, event.GetData(), static_cast<std::size_t>(size));
    }
    events->numEvents = used;
    if (used > 0)
        ProcessorDispatch(m_effect, VST2::EffectOpcode::ProcessEvents, 0, 0, events);
}

void CVSTAudioProcessor::ProcessSlice(const DSP::CProcessContext &context, int32_t first, int32_t count) {
    SendEventsInto(context, first, count);
    const int inputStreams = StreamsCount(context.inputs);
    const int outputStreams = StreamsCount(context.outputs);
    for (std::size_t i = 0; i < m_inputPointers.size(); ++i) {
        const int channel = static_cast<int>(i);
        const DSP::IAudioStream *stream = nullptr;
        if (channel < inputStreams)
            stream = &context.inputs->GetAt(channel);
        else if (inputStreams == 1)
            stream = &context.inputs->GetAt(0);
        float *buffer = m_inputBuffers[i].data();
        if (stream && stream->GetStride() == 1 && !stream->IsSilent() && channel < inputStreams) {
            m_inputPointers[i] = const_cast<float *>(stream->GetConstSamples()) + first;
            continue;
        }
        if (stream && !stream->IsSilent()) {
            const float *samples = stream->GetConstSamples();
            const int32_t stride = stream->GetStride();
            for (int32_t n = 0; n < count; ++n)
                buffer[n] = samples[(first + n) * stride];
        } else
            std::fill(buffer, buffer + count, 0.0f);
        m_inputPointers[i] = buffer;
    }
    for (std::size_t j = 0; j < m_outputPointers.size(); ++j) {
        const int channel = static_cast<int>(j);
        DSP::IAudioStream *stream = channel < outputStreams ? &context.outputs->GetAt(channel) : nullptr;
        m_outputPointers[j] = stream && stream->GetStride() == 1 && stream->GetSamplesCount() >= first + count
                                  ? stream->GetSamples() + first
                                  : m_outputBuffers[j].data();
    }
    if (m_timeWanted.load())
        m_timeInfo.samplePos = m_blockPosition + first;
    m_effect->processReplacing(m_effect, m_inputPointers.empty() ? nullptr : m_inputPointers.data(),
                               m_outputPointers.empty() ? nullptr : m_outputPointers.data(), count);
    const int configured = std::min(outputStreams, m_currentConfiguration.GetOutputs().GetCount());
    for (int j = 0; j < configured && j < static_cast<int>(m_outputPointers.size()); ++j) {
        DSP::IAudioStream &stream = context.outputs->GetAt(j);
        if (m_outputPointers[j] != m_outputBuffers[j].data())
            continue;
        float *samples = stream.GetSamples();
        const int32_t stride = stream.GetStride();
        if (!samples || stride == 0)
            continue;
        for (int32_t n = 0; n < count; ++n)
            samples[(first + n) * stride] = m_outputBuffers[j][n];
    }
}

void CVSTAudioProcessor::Process(const DSP::CProcessContext &context) {
    if (m_effect->numInputs > static_cast<int>(m_inputPointers.size()) ||
        m_effect->numOutputs > static_cast<int>(m_outputPointers.size()))
        Allocate();
    if (m_timeWanted.load())
        UpdateTimeInfo(context);
    m_blockPosition = m_timeInfo.samplePos;
    {
        Core::CAutoLock guard(m_lock);
        m_midiTarget = context.midiOutput;
        if (m_midiTarget && m_midiBuffer.GetCount() > 0) {
            m_midiTarget->AddEvents(m_midiBuffer.GetEvents());
            m_midiBuffer.Clear();
        }
    }
    bool runPlugin = true;
    if (!m_canBypass) {
        m_bypassLine.SetDelay(m_effect->initialDelay);
        if (m_bypassed) {
            m_bypassLine.Bypass(context);
            runPlugin = false;
        } else
            m_bypassLine.Feed(context);
    }
    if (runPlugin) {
        const int32_t slice = AnnouncedBlockSize();
        for (int32_t first = 0; first < context.samplesCount; first += slice)
            ProcessSlice(context, first, std::min(slice, context.samplesCount - first));
    }
    Core::CAutoLock guard(m_lock);
    m_midiTarget = nullptr;
}

} // namespace Wexel::Audio::VSTHost
