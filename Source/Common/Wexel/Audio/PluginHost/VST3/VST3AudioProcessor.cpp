/*
 * Hosts one loaded VST 3 plug-in as an audio processor. Construction asks the plug-in which bus
 * layouts it accepts, and Prepare puts one of them into force and sizes the buffers. Process then
 * collects changed parameters, cuts the host's block into slices no longer than the prepared
 * maximum and hands each slice its MIDI, audio and transport. When process calls stop coming, a
 * timer tick delivers parameter changes in calls without samples. The processing lock guards the
 * plug-in pointers, the event and change lists and the buffers that these paths share, and the
 * tick only tries that lock so that it does not hold up audio.
 */
#include "Wexel/Audio/PluginHost/VST3/VST3AudioProcessor.h"

#include "Wexel/Audio/DSP/MIDI/MIDIEvent.h"
#include "Wexel/Audio/DSP/MIDI/MIDITarget.h"
#include "Wexel/Audio/DSP/MIDI/VST3Conversions.h"
#include "Wexel/Audio/DSP/ProcessContext.h"
#include "Wexel/Audio/DSP/ProcessorIOMap.h"
#include "Wexel/Audio/DSP/Streams/AudioStream.h"
#include "Wexel/Audio/DSP/Streams/StreamFunctions.h"
#include "Wexel/Audio/DSP/TransportInfo.h"
#include "Wexel/Audio/PluginHost/VST3/VST3Text.h"
#include "Wexel/Core/System/Sync/AutoLock.h"
#include "Wexel/DataModel/DSP/FilterSetup.h"

#include <algorithm>
#include <bitset>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>

namespace Wexel::Audio::VST3Host {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Room of each list: events of one block, points of one parameter within a block.
constexpr int32 EventCapacity = 2048;
constexpr int32 PointsPerParameter = 64;
// The slice length when the host announced no maximum block size.
constexpr int32 DefaultSliceLength = 1024;
// The idle delivery: a tick every 150 ms takes over after 1.5 s without process calls.
constexpr int IdleTickPeriod = 150;
// 1500 / 150 gives 10 ticks. A change of the period keeps the waiting time only as far as the
// division comes out even.
constexpr int IdleTicksBeforeFlush = 1500 / IdleTickPeriod;
// A plug-in may have as many audio buses in each direction as the host can wire channels; its
// proposals of arrangements may take this long altogether.
constexpr int32 MaxAudioBuses = DSP::CProcessorIOMap::MaxChannels;
constexpr auto DiscoveryTimeLimit = std::chrono::seconds(10);

// An arrangement has one bit for each speaker, so the number of set bits is the number of
// channels: left and right are two bits and give 2, and the empty arrangement gives 0.
int32 ChannelCount(SpeakerArrangement arrangement) {
    return static_cast<int32>(std::bitset<64>(arrangement).count());
}

// The steady clock counts from an arbitrary start, so only differences between two of these values
// mean anything; they are not a time of day.
int64 SystemTimeNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The order of the buses counts. The first channel and the name are compared as well as the width,
// so two layouts that the host would show differently stay apart.
bool SameBuses(const Containers::IVector<DSP::IBusInfo> &first, const Containers::IVector<DSP::IBusInfo> &second) {
    if (first.GetCount() != second.GetCount())
        return false;
    for (int i = 0; i < first.GetCount(); ++i)
        if (first.GetAt(i).GetChannelsCount() != second.GetAt(i).GetChannelsCount() ||
            first.GetAt(i).GetFirstChannel() != second.GetAt(i).GetFirstChannel() ||
            std::strcmp(first.GetAt(i).GetName(), second.GetAt(i).GetName()) != 0)
            return false;
    return true;
}

// Compares what the host can see of a layout, not the speaker arrangements behind it. Two
// arrangements with the same bus names and channel counts are therefore one configuration, and
// discovery keeps the one it met first.
bool SameConfiguration(const DSP::IIOConfiguration &first, const DSP::IIOConfiguration &second) {
    return first.GetInputs().GetCount() == second.GetInputs().GetCount() &&
           first.GetOutputs().GetCount() == second.GetOutputs().GetCount() &&
           SameBuses(first.GetInputBuses(), second.GetInputBuses()) &&
           SameBuses(first.GetOutputBuses(), second.GetOutputBuses());
}

} // namespace

// The transport as the plug-in sees it, advanced from slice to slice.
struct CVST3AudioProcessor::CTransport {
    ProcessContext context = {};
    // Whether the song position runs on between slices; the system time advances even while the
    // transport stands still.
    bool moving = false;

    // Takes one snapshot at the start of a block; later slices rely on Advance and do not ask the
    // host again.
    CTransport(double sampleRate, const DSP::ITransportInfo *info) {
        context.sampleRate = sampleRate;
        context.systemTime = SystemTimeNanoseconds();
        context.state = ProcessContext::kSystemTimeValid;
        // Without transport information only the sample rate and the system time are filled in,
        // and the state flags tell the plug-in that the musical fields hold nothing valid.
        if (!info)
            return;
        context.projectTimeSamples = info->GetSamplePosition();
        context.tempo = info->GetTempo();
        context.timeSigNumerator = info->GetTimeSignatureNumerator();
        context.timeSigDenominator = info->GetTimeSignatureDenominator();
        context.projectTimeMusic = info->GetQuarterNotePosition();
        context.barPositionMusic = info->GetBarStartPosition();
        context.state |= ProcessContext::kProjectTimeMusicValid | ProcessContext::kTempoValid |
                         ProcessContext::kTimeSigValid | ProcessContext::kBarPositionValid;
        if (info->IsPlaying())
            context.state |= ProcessContext::kPlaying;
        if (info->IsRecording())
            context.state |= ProcessContext::kRecording;
        if (info->IsCycleActive()) {
            context.state |= ProcessContext::kCycleActive | ProcessContext::kCycleValid;
            context.cycleStartMusic = info->GetCycleStart();
            context.cycleEndMusic = info->GetCycleEnd();
        }
        moving = info->IsPlaying() || info->IsRecording();
    }

    // Must be called once after each slice with that slice's length, or the next slice would start
    // at a stale position. At 48000 Hz and tempo 120, 480 samples add 480 / 48000 * 120 / 60 =
    // 0.02 quarter notes and 10,000,000 ns of system time.
    void Advance(int32 samples) {
        const double rate = context.sampleRate;
        if (moving) {
            context.projectTimeSamples += samples;
            // Tempo counts quarter notes per minute, whatever the meter.
            if (rate > 1)
                context.projectTimeMusic += samples / rate * context.tempo / 60.0;
            // The bar length in quarter notes: 6/8 gives 6 * 4 / 8 = 3. A denominator of zero
            // would divide by zero, so the numerator alone is used then.
            const double bar = context.timeSigDenominator != 0
                                   ? context.timeSigNumerator * 4.0 / context.timeSigDenominator
                                   : context.timeSigNumerator;
            // Moves the bar start forward by whole bars only, however many the slice crossed. With
            // bars of 3, a bar start at 0 and a position of 7.5, floor(2.5) * 3 puts it at 6. A
            // bar length of zero is skipped, as it would be a divisor.
            if (bar > 0 && context.barPositionMusic + bar <= context.projectTimeMusic)
                context.barPositionMusic +=
                    std::floor((context.projectTimeMusic - context.barPositionMusic) / bar) * bar;
        }
        if (rate > 1)
            context.systemTime += static_cast<int64>(samples / rate * 1e9);
    }
};

// The change lists take their size from m_params, so m_params has to be declared ahead of them in
// the class: members are initialised in the order of declaration. Each of the three interfaces may
// be null, and one reference is taken on each that is not; Detach gives them back.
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
    if (m_controller) {
        m_controller->addRef();
        // The query hands over a reference of its own, which Detach releases along with the
        // others. It stays null when the controller maps no MIDI controllers.
        m_midiMapping = QueryInterface<IMidiMapping>(m_controller);
    }
    DiscoverConfigurations();
    // The first bypass and the first program-change parameter, wherever each stands.
    for (int32 index = 0; m_controller && index < m_params.GetParameterCount(); ++index) {
        ParameterInfo info = {};
        if (m_controller->getParameterInfo(index, info) != kResultOk)
            continue;
        if (info.flags & ParameterInfo::kIsBypass && m_bypassIndex < 0)
            m_bypassIndex = index;
        else if (info.flags & ParameterInfo::kIsProgramChange && m_programChangeIndex < 0)
            m_programChangeIndex = index;
        // Both are found, so the remaining parameters need not be asked.
        if (m_bypassIndex >= 0 && m_programChangeIndex >= 0)
            break;
    }
    // Starts from the present values, so the first collection reports only what has changed since
    // construction. The list runs parallel to the parameter indices, which CollectParameterChanges
    // relies on.
    for (int32 index = 0; index < m_params.GetParameterCount(); ++index)
        m_lastSent.push_back(m_params.GetNormalizedValue(index));
    // Comes last because the tick may run as soon as the timer is added, and it reads the members
    // set above.
    if (System::CMessageLoopThread *loop = m_loopThread.Acquire()) {
        loop->AddTimer(IdleTickPeriod, &m_idleTick);
        m_timerAdded = true;
    }
}

CVST3AudioProcessor::~CVST3AudioProcessor() {
    Detach();
}

// Can be called more than once: the second call finds no timer and only null pointers, which is
// why the destructor may call it after an earlier Detach. The timer goes before the lock is taken,
// so no tick is left to touch the interfaces.
void CVST3AudioProcessor::Detach() {
    // Waits for a running tick, which only ever tries the processing lock.
    if (m_timerAdded)
        m_loopThread.Acquire()->RemoveTimer(&m_idleTick, false);
    m_timerAdded = false;
    // Waits for a block in progress. A Process call that comes later finds m_processor null and
    // returns at once.
    Core::CAutoLock lock(&m_processingLock);
    m_params.Detach();
    for (FUnknown *object : std::initializer_list<FUnknown *>{m_processor, m_component, m_controller, m_midiMapping})
        if (object)
            object->release();
    m_processor = nullptr;
    m_component = nullptr;
    m_controller = nullptr;
    m_midiMapping = nullptr;
}

// Fills m_processInfo with the layouts offered to the host and m_arrangements with what to propose
// for each. Both lists share one index, so an entry must be added to both or to neither. The
// search leaves the plug-in in the last arrangement it accepted, which is why Prepare proposes the
// chosen one again.
void CVST3AudioProcessor::DiscoverConfigurations() {
    std::vector<DSP::CIOConfiguration> configurations;
    if (!m_component || !m_processor) {
        m_processInfo = DSP::CProcessInfo();
        return;
    }
    const int32 inputs = std::max<int32>(0, m_component->getBusCount(kAudio, kInput));
    const int32 outputs = std::max<int32>(0, m_component->getBusCount(kAudio, kOutput));
    if (inputs > MaxAudioBuses || outputs > MaxAudioBuses) {
        // The text is a predicate without a subject, so whoever shows it has to put the plug-in's
        // name in front.
        m_discoveryFailure = "has " + std::to_string(inputs) + " audio input and " + std::to_string(outputs) +
                             " audio output buses: at most " + std::to_string(MaxAudioBuses) +
                             " in each direction can be hosted";
        m_processInfo = DSP::CProcessInfo();
        return;
    }
    m_eventInputBuses = std::max<int32>(0, m_component->getBusCount(kEvent, kInput));
    m_inputBuses.assign(static_cast<size_t>(inputs), AudioBusBuffers{});
    m_outputBuses.assign(static_cast<size_t>(outputs), AudioBusBuffers{});
    m_emptyInputBuses = m_inputBuses;
    m_emptyOutputBuses = m_outputBuses;
    m_inputPointers.assign(m_inputBuses.size(), {});
    m_outputPointers.assign(m_outputBuses.size(), {});
    // One list of null channel pointers for each bus, inputs first and then outputs, used by the
    // calls that carry no samples.
    m_emptyPointers.assign(m_inputBuses.size() + m_outputBuses.size(), {});

    // The default: the plug-in's own arrangements, its buses active as it says.
    std::vector<CBusArrangement> defaults(static_cast<size_t>(inputs + outputs));
    // Indexed by direction, inputs at 0 and outputs at 1; -1 means that no bus of that direction
    // is active by default.
    int lastActive[2] = {-1, -1};
    for (int32 n = 0; n < inputs + outputs; ++n) {
        const BusDirection direction = n < inputs ? kInput : kOutput;
        const int32 index = n < inputs ? n : n - inputs;
        BusInfo info = {};
        m_component->getBusInfo(kAudio, direction, index, info);
        SpeakerArrangement arrangement = 0;
        // A plug-in that does not report an arrangement gets the standard one for the bus's
        // channel count.
        if (m_processor->getBusArrangement(direction, index, arrangement) != kResultOk)
            arrangement = SpeakerArrangementFromChannelCount(info.channelCount);
        defaults[static_cast<size_t>(n)].arrangement = arrangement;
        defaults[static_cast<size_t>(n)].active = info.flags & BusInfo::kDefaultActive;
        if (defaults[static_cast<size_t>(n)].active)
            lastActive[direction] = index;
    }
    // Describes the first inputBuses and outputBuses as the plug-in reports them at this moment,
    // so it has to be called after the arrangement in question was accepted. Channels are numbered
    // on from bus to bus: two stereo buses start at channels 0 and 2.
    const auto describe = [this](int32 inputBuses, int32 outputBuses) {
        std::vector<DSP::CBusInfo> buses[2];
        int32 channels[2] = {0, 0};
        for (BusDirection direction : {kInput, kOutput})
            for (int32 index = 0; index < (direction == kInput ? inputBuses : outputBuses); ++index) {
                BusInfo info = {};
                m_component->getBusInfo(kAudio, direction, index, info);
                // Ends the fixed array of 128 characters even if the plug-in filled it without a
                // terminator.
                info.name[127] = 0;
                buses[direction].emplace_back(info.channelCount, FromVST3Text(info.name).GetCString(),
                                              channels[direction]);
                channels[direction] += std::max<int32>(0, info.channelCount);
            }
        return DSP::CIOConfiguration(channels[0], channels[1], nullptr, nullptr, nullptr, inputBuses, outputBuses,
                                     buses[0].data(), buses[1].data());
    };
    // The host sees the buses up to the last active one, including inactive ones in between: with
    // buses 0 and 2 active, three are described. This entry takes index 0, matching the defaults
    // stored in m_arrangements.
    configurations.push_back(describe(lastActive[0] + 1, lastActive[1] + 1));
    m_arrangements.assign(1, defaults);

    // Every combination of the standard arrangements (1 to 8 channels) over the positions: the
    // first input bus, the other input buses, the first output bus, the other output buses.
    const int positions[4] = {inputs > 0, inputs > 1, outputs > 0, outputs > 1};
    const int positionCount = positions[0] + positions[1] + positions[2] + positions[3];
    // Eight choices for each position in use: a plug-in with one input and one output bus gives
    // 64, one with several of both gives 4096. Each is then tried with every number of active
    // buses, so 2 inputs and 2 outputs make 4096 * 4 = 16384 proposals, hence the time limit.
    int combinations = 1;
    for (int i = 0; i < positionCount; ++i)
        combinations *= 8;
    std::vector<SpeakerArrangement> proposal(static_cast<size_t>(inputs + outputs));
    const auto deadline = std::chrono::steady_clock::now() + DiscoveryTimeLimit;
    int proposals = 0;
    for (int combination = 0; combination < combinations; ++combination) {
        SpeakerArrangement standard[4] = {};
        // Reads the combination as a number in base 8, one digit for each position in use. With
        // one input and one output bus, combination 10 gives 10 % 8 + 1 = 3 input channels and
        // then 10 / 8 = 1, so 2 output channels.
        for (int position = 0, code = combination; position < 4; ++position)
            if (positions[position]) {
                standard[position] = SpeakerArrangementFromChannelCount(code % 8 + 1);
                code /= 8;
            }
        // A direction that has buses keeps at least one of them in use; a direction without buses
        // runs through its loop once with 0.
        for (int32 activeInputs = inputs > 0 ? 1 : 0; activeInputs <= inputs; ++activeInputs)
            for (int32 activeOutputs = outputs > 0 ? 1 : 0; activeOutputs <= outputs; ++activeOutputs) {
                // Buses past the active count are proposed with the empty arrangement, since the
                // plug-in has to be given an entry for every bus it has.
                for (int32 n = 0; n < inputs; ++n)
                    proposal[static_cast<size_t>(n)] = n < activeInputs ? standard[n == 0 ? 0 : 1] : 0;
                for (int32 n = 0; n < outputs; ++n)
                    proposal[static_cast<size_t>(inputs + n)] = n < activeOutputs ? standard[n == 0 ? 2 : 3] : 0;
                // Looked at before each proposal, so a call already under way is allowed to
                // finish. On a timeout the configurations found so far are dropped and the reason
                // is kept.
                if (std::chrono::steady_clock::now() > deadline) {
                    m_discoveryFailure = "was still answering proposals of bus arrangements after " +
                                         std::to_string(DiscoveryTimeLimit.count()) + " s (" +
                                         std::to_string(proposals) + " proposals for " + std::to_string(inputs) +
                                         " audio input and " + std::to_string(outputs) + " audio output buses)";
                    m_processInfo = DSP::CProcessInfo();
                    return;
                }
                ++proposals;
                if (m_processor->setBusArrangements(proposal.data(), inputs, proposal.data() + inputs, outputs) !=
                    kResultOk)
                    continue;
                // An accepted arrangement also serves with fewer buses switched on, so each
                // smaller count is offered as a configuration of its own.
                for (int32 i = activeInputs > 0 ? 1 : 0; i <= activeInputs; ++i)
                    for (int32 j = activeOutputs > 0 ? 1 : 0; j <= activeOutputs; ++j) {
                        DSP::CIOConfiguration configuration = describe(i, j);
                        const bool known = std::any_of(configurations.begin(), configurations.end(),
                                                       [&](const DSP::CIOConfiguration &other) {
                                                           return SameConfiguration(other, configuration);
                                                       });
                        if (known)
                            continue;
                        configurations.push_back(configuration);
                        std::vector<CBusArrangement> list(proposal.size());
                        for (int32 n = 0; n < inputs + outputs; ++n) {
                            const bool input = n < inputs;
                            const int32 index = input ? n : n - inputs;
                            list[static_cast<size_t>(n)].arrangement = proposal[static_cast<size_t>(n)];
                            // Within each direction the first i inputs or j outputs are active;
                            // the arrangement stays the accepted one even for buses left off.
                            list[static_cast<size_t>(n)].active = index < (input ? i : j);
                        }
                        m_arrangements.push_back(list);
                    }
            }
    }
    m_processInfo = DSP::CProcessInfo(static_cast<int>(configurations.size()), configurations.data(), 0);
    m_processInfo.UpdateWidestBuses();
}

// Before Prepare has chosen a configuration this is the default of the discovered ones.
const DSP::IIOConfiguration *CVST3AudioProcessor::GetCurrentIOConfiguration() const {
    return m_currentConfiguration ? m_currentConfiguration
                                  : &DSP::CProcessInfo::GetDefaultIOConfiguration(m_processInfo);
}

// Returns -1 for an endless tail. That case is tested before the clamp, which would otherwise turn
// it into a very long but finite one.
int32_t CVST3AudioProcessor::GetTailLength() const {
    if (!m_processor)
        return 0;
    const uint32 tail = m_processor->getTailSamples();
    return tail == kInfiniteTail ? -1 : static_cast<int32_t>(std::min<uint32>(tail, INT32_MAX));
}

int32_t CVST3AudioProcessor::GetLatency() const {
    return m_processor ? static_cast<int32_t>(std::min<uint32>(m_processor->getLatencySamples(), INT32_MAX)) : 0;
}

// Brings the plug-in into a processing state in the order the VST 3 interface asks for: processing
// off, inactive, setup, bus arrangements, bus activation, active, processing on. The lock is held
// throughout while Stop and Start take it again, so it has to be one that a thread can enter
// repeatedly.
void CVST3AudioProcessor::Prepare(double sampleRate, const DSP::CFilterSetup &setup) {
    // Set before waiting for the lock, so that a tick in the meantime counts the host as present.
    m_processed = true;
    m_hostProcessing = true;
    {
        Core::CAutoLock lock(&m_processingLock);
        if (m_component && m_processor) {
            Stop();
            m_component->setActive(false);
            m_sampleRate = sampleRate;
            // Every slice is at most this long, and the local streams below are allocated to
            // exactly this length.
            m_sliceLength = setup.maxBlockSize > 0 ? setup.maxBlockSize : DefaultSliceLength;
            ProcessSetup processSetup = {kRealtime, kSample32, m_sliceLength, sampleRate};
            m_processor->setupProcessing(processSetup);
            const int count = static_cast<int>(m_arrangements.size());
            int chosen = setup.ioConfigurationIndex;
            m_currentConfiguration = nullptr;
            if (chosen >= 0 && chosen < count) {
                // Points into m_processInfo, so that object must not be replaced while the
                // configuration is in use.
                m_currentConfiguration = &m_processInfo.GetIOConfigurations().GetAt(chosen);
            } else {
                // The configuration with as many buses as the plug-in has, else the default.
                chosen = 0;
                for (int i = 0; i < count; ++i)
                    if (std::all_of(m_arrangements[static_cast<size_t>(i)].begin(),
                                    m_arrangements[static_cast<size_t>(i)].end(),
                                    [](const CBusArrangement &bus) { return bus.active; })) {
                        chosen = i;
                        break;
                    }
            }
            const std::vector<CBusArrangement> &list = m_arrangements[static_cast<size_t>(chosen)];
            std::vector<SpeakerArrangement> arrangements;
            for (const CBusArrangement &bus : list)
                arrangements.push_back(bus.arrangement);
            const int32 inputs = static_cast<int32>(m_inputBuses.size());
            const int32 outputs = static_cast<int32>(m_outputBuses.size());
            m_processor->setBusArrangements(arrangements.data(), inputs, arrangements.data() + inputs, outputs);
            // Runs on through both calls of arrange below, which puts the output buses' empty
            // lists after those of the inputs.
            size_t empty = 0;
            // Activates the buses of one direction and builds their buffers, returning the
            // channels of all buses, inactive ones included. A negative wantedChannels sets no
            // limit. Otherwise a bus is switched off once the buses before it cover the request:
            // with two stereo buses, 2 wanted channels leave only the first on, while 3 keep both.
            const auto arrange = [&](std::vector<AudioBusBuffers> &buses, std::vector<AudioBusBuffers> &emptyBuses,
                                     std::vector<std::vector<float *>> &pointers, BusDirection direction, int32 first,
                                     int32 wantedChannels) {
                int32 total = 0;
                for (size_t i = 0; i < buses.size(); ++i) {
                    const CBusArrangement &bus = list[static_cast<size_t>(first) + i];
                    bool active = bus.active;
                    if (wantedChannels >= 0 && total >= wantedChannels)
                        active = false;
                    m_component->activateBus(kAudio, direction, static_cast<int32>(i), active);
                    const int32 channels = ChannelCount(bus.arrangement);
                    pointers[i].assign(static_cast<size_t>(channels), nullptr);
                    m_emptyPointers[empty].assign(static_cast<size_t>(channels), nullptr);
                    // The bus holds the address of the pointer list, so that list must not be
                    // resized after this; ProcessSlice only overwrites its entries.
                    buses[i] = {channels, 0, {pointers[i].data()}};
                    emptyBuses[i] = {channels, 0, {m_emptyPointers[empty++].data()}};
                    total += channels;
                }
                return total;
            };
            m_inputChannels = arrange(m_inputBuses, m_emptyInputBuses, m_inputPointers, kInput, 0, setup.inputChannels);
            m_outputChannels =
                arrange(m_outputBuses, m_emptyOutputBuses, m_outputPointers, kOutput, inputs, setup.outputChannels);
            // Inputs and outputs share these streams by channel number, hence the larger of the
            // two counts.
            m_localStreams.assign(static_cast<size_t>(std::max(m_inputChannels, m_outputChannels)),
                                  std::vector<float>(static_cast<size_t>(m_sliceLength), 0.0f));
            m_outputThroughLocal.assign(static_cast<size_t>(m_outputChannels), false);
            m_bypassLine.Configure(0, static_cast<int>(m_localStreams.size()));
            m_component->setActive(true);
            Start();
            // The plug-in knows its latency once active.
            m_bypassLine.Configure(GetLatency(), -1);
            // Keeps the tick from calling the plug-in before it has been set up for the first
            // time.
            m_idleFlushEnabled = true;
        }
    }
    m_processed = true;
}

// Does nothing when processing is already on, so setProcessing is called only on a real change;
// Stop mirrors this.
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

// Compares each parameter with the value last reported and adds a point at offset 0 for those that
// differ. It empties the change list first, so it must run before TakeMIDIEvents adds its points
// to the same list. Called with the processing lock held.
bool CVST3AudioProcessor::CollectParameterChanges() {
    m_inputChanges->Clear();
    bool changed = false;
    for (int32 index = 0; index < m_params.GetParameterCount(); ++index) {
        const double value = m_params.GetNormalizedValue(index);
        const ParamID id = m_params.GetIdAt(index);
        // A parameter without an ID cannot be addressed, and it is passed over without being
        // recorded as sent.
        if (value == m_lastSent[static_cast<size_t>(index)] || id == kNoParamId)
            continue;
        m_lastSent[static_cast<size_t>(index)] = value;
        AddParameterPoint(id, 0, value);
        changed = true;
    }
    return changed;
}

// Leaves m_lastSent alone, so a parameter moved by MIDI does not count as a change of the host's
// own value.
void CVST3AudioProcessor::AddParameterPoint(ParamID id, int32_t offset, double value) {
    int32 queueIndex = 0;
    int32 pointIndex = 0;
    if (IParamValueQueue *queue = m_inputChanges->addParameterData(id, queueIndex))
        queue->addPoint(offset, value, pointIndex);
}

// Goes through the block's whole MIDI input for every slice and picks the events in [offset,
// offset + count). Those with a VST 3 event form go to the event list; controllers, pitch bend,
// aftertouch and program changes become parameter points. The counter taken is carried over the
// slices, which limits a whole block to EventCapacity events.
void CVST3AudioProcessor::TakeMIDIEvents(const DSP::CProcessContext &context, int32_t offset, int32_t count,
                                         size_t &taken) {
    if (!context.midiInput)
        return;
    for (int i = 0; i < context.midiInput->GetCount() && taken < EventCapacity; ++i) {
        const MIDI::IConstMIDIEvent &event = context.midiInput->GetAt(i);
        const double time = event.GetTime();
        if (time < offset || time >= offset + count || event.GetSize() < 1)
            continue;
        ++taken;
        // Each event reaches the slice that holds its time, at its place within that slice.
        const int32 at = static_cast<int32>(time) - offset;
        const unsigned char *data = event.GetData();
        const int status = data[0] & 0xF0;
        const int16 channel = static_cast<int16>(data[0] & 0x0F);
        Event vst3Event = {};
        if (ToVST3Event(event, vst3Event)) {
            vst3Event.sampleOffset = at;
            m_inputEvents->addEvent(vst3Event);
            continue;
        }
        int controller = -1;
        double value = 0;
        if (status == 0xB0 && event.GetSize() >= 3) {
            controller = data[1];
            value = data[2] / 127.0;
        } else if (status == 0xE0 && event.GetSize() >= 3) {
            controller = kPitchBend;
            // Joins two 7-bit halves into a 14-bit value around the centre and scales it to 0..1:
            // bytes 0 and 64 give 0.5, 0 and 0 give 0, 127 and 127 give 8191 / 16384 + 0.5, just
            // under 1.
            value = (data[1] + (data[2] - 64) * 128) / 16384.0 + 0.5;
        } else if (status == 0xD0 && event.GetSize() >= 2) {
            controller = kAfterTouch;
            value = data[1] / 127.0;
        } else if (status == 0xC0 && event.GetSize() >= 2 && m_programChangeIndex >= 0 && m_controller) {
            ParameterInfo info = {};
            // The step count is the divisor, so a parameter without steps is left out, as is a
            // program beyond the last step. With 127 steps, program 5 becomes 5 / 127.
            if (m_controller->getParameterInfo(m_programChangeIndex, info) == kResultOk && info.stepCount > 0 &&
                data[1] <= info.stepCount)
                AddParameterPoint(info.id, at, static_cast<double>(data[1]) / info.stepCount);
            continue;
        }
        ParamID id = kNoParamId;
        // The plug-in itself says which parameter a controller moves, asked for its first event
        // bus and the event's channel. A controller it does not assign is dropped.
        if (controller >= 0 && m_midiMapping && m_eventInputBuses > 0 &&
            m_midiMapping->getMidiControllerAssignment(0, channel, static_cast<CtrlNumber>(controller), id) ==
                kResultOk)
            AddParameterPoint(id, at, value);
    }
}

// Runs the plug-in on count samples from offset. Host streams are handed over directly where their
// samples lie next to each other; otherwise a local stream stands in, filled before the call for
// inputs and copied out after it for outputs. The lists of events and changes are emptied at the
// end, so nothing is delivered twice.
void CVST3AudioProcessor::ProcessSlice(const DSP::CProcessContext &context, int32_t offset, int32_t count,
                                       CTransport &transport) {
    const int hostInputs = context.inputs ? context.inputs->GetCount() : 0;
    const int hostOutputs = context.outputs ? context.outputs->GetCount() : 0;
    int channel = 0;
    for (size_t bus = 0; bus < m_inputBuses.size(); ++bus)
        for (int32 i = 0; i < m_inputBuses[bus].numChannels; ++i, ++channel) {
            float *local = m_localStreams[static_cast<size_t>(channel)].data();
            // A single host input feeds all of the plug-in's input channels; with more than one,
            // channels the host lacks get silence.
            const int source = channel < hostInputs ? channel : hostInputs == 1 ? 0 : -1;
            float *samples = local;
            if (source < 0) {
                std::fill(local, local + count, 0.0f);
            } else {
                const DSP::IAudioStream &stream = context.inputs->GetAt(source);
                // The offset counts frames, so it is multiplied by the stride: frame 1024 of a
                // stream with stride 2 is element 2048.
                const float *from = stream.GetConstSamples() + static_cast<ptrdiff_t>(offset) * stream.GetStride();
                // A mono input spread over further channels is copied even at stride 1, so each of
                // those channels has its own buffer.
                if (stream.GetStride() == 1 && source == channel)
                    samples = const_cast<float *>(from);
                else
                    for (int32 n = 0; n < count; ++n)
                        local[n] = from[static_cast<ptrdiff_t>(n) * stream.GetStride()];
            }
            m_inputPointers[bus][static_cast<size_t>(i)] = samples;
        }
    channel = 0;
    for (size_t bus = 0; bus < m_outputBuses.size(); ++bus)
        for (int32 i = 0; i < m_outputBuses[bus].numChannels; ++i, ++channel) {
            float *samples = nullptr;
            if (channel < hostOutputs && context.outputs->GetAt(channel).GetStride() == 1)
                samples = context.outputs->GetAt(channel).GetSamples() + offset;
            // Remembered for the copy after the call, which must touch only the outputs that did
            // not go straight to the host.
            m_outputThroughLocal[static_cast<size_t>(channel)] = !samples;
            m_outputPointers[bus][static_cast<size_t>(i)] =
                samples ? samples : m_localStreams[static_cast<size_t>(channel)].data();
        }
    ProcessData data = {};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = count;
    data.numInputs = static_cast<int32>(m_inputBuses.size());
    data.numOutputs = static_cast<int32>(m_outputBuses.size());
    data.inputs = m_inputBuses.data();
    data.outputs = m_outputBuses.data();
    data.inputParameterChanges = m_inputChanges->getParameterCount() > 0 ? m_inputChanges.Get() : nullptr;
    data.outputParameterChanges = m_outputChanges.Get();
    data.inputEvents = m_inputEvents.Get();
    data.outputEvents = m_outputEvents.Get();
    data.processContext = &transport.context;
    m_processor->process(data);
    m_inputEvents->Clear();
    m_inputChanges->Clear();
    if (context.midiOutput) {
        MIDI::CMIDIEvent event;
        for (int32 i = 0; i < m_outputEvents->getEventCount(); ++i) {
            Event vst3Event = {};
            if (m_outputEvents->getEvent(i, vst3Event) == kResultOk && FromVST3Event(vst3Event, event)) {
                // The plug-in counts from the start of the slice, the host from the start of the
                // block.
                event.SetTime(event.GetTime() + offset);
                context.midiOutput->AddEvent(event);
            }
        }
    }
    m_outputEvents->Clear();
    m_outputChanges->Clear();
    // Outputs the plug-in wrote through a local stream, and host outputs beyond its channels.
    for (int n = 0; n < hostOutputs; ++n) {
        DSP::IAudioStream &stream = context.outputs->GetAt(n);
        float *to = stream.GetSamples() + static_cast<ptrdiff_t>(offset) * stream.GetStride();
        // Staying null means silence: this happens to host outputs beyond the plug-in's channels,
        // except that a plug-in with a single output channel is repeated on all of them.
        const float *from = nullptr;
        if (n < m_outputChannels && m_outputThroughLocal[static_cast<size_t>(n)])
            from = m_localStreams[static_cast<size_t>(n)].data();
        else if (n >= m_outputChannels && m_outputChannels == 1)
            from = m_outputPointers[0][0];
        else if (n < m_outputChannels)
            continue;
        for (int32 i = 0; i < count; ++i)
            to[static_cast<ptrdiff_t>(i) * stream.GetStride()] = from ? from[i] : 0.0f;
    }
}

// Delivers pending changes and events without audio: the sample count stays 0 from the
// initialisation and the buses have null channel pointers. The caller must hold the processing
// lock and have checked m_processor.
void CVST3AudioProcessor::SendChangesOnly(ProcessContext *processContext) {
    ProcessData data = {};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numInputs = static_cast<int32>(m_emptyInputBuses.size());
    data.numOutputs = static_cast<int32>(m_emptyOutputBuses.size());
    data.inputs = m_emptyInputBuses.data();
    data.outputs = m_emptyOutputBuses.data();
    data.inputParameterChanges = m_inputChanges.Get();
    data.inputEvents = m_inputEvents.Get();
    data.processContext = processContext;
    m_processor->process(data);
    m_inputEvents->Clear();
    m_inputChanges->Clear();
}

// The flag m_processed is set at both ends, so that the idle time is counted from the end of a
// block, however long that block or the wait for the lock took.
void CVST3AudioProcessor::Process(const DSP::CProcessContext &context) {
    m_processed = true;
    Core::CAutoLock lock(&m_processingLock);
    m_hostProcessing = true;
    // A slice length of 0 must not reach the loop below, whose step it is.
    if (!m_processor || m_sliceLength <= 0) {
        m_processed = true;
        return;
    }
    const bool changed = CollectParameterChanges();
    CTransport transport(m_sampleRate, context.transportInfo);
    // The delay line serves only plug-ins without a bypass parameter of their own. The latency is
    // asked for on each block, so a change in it is followed.
    if (m_bypassIndex < 0)
        m_bypassLine.SetDelay(GetLatency());
    if (m_bypassed && m_bypassIndex < 0) {
        // The host passes the input on as late as the plug-in would, and the plug-in still
        // follows its parameters.
        m_bypassLine.Bypass(context);
        // Host outputs beyond the plug-in's channels have nothing to carry.
        for (int n = m_bypassLine.GetChannelsCount(); context.outputs && n < context.outputs->GetCount(); ++n)
            DSP::ClearStream(context.outputs->GetAt(n), context.samplesCount);
        if (changed)
            SendChangesOnly(&transport.context);
    } else {
        // Kept fed so that a switch to bypass goes on from the plug-in's last samples.
        if (m_bypassIndex < 0)
            m_bypassLine.Feed(context);
        // The interface forbids blocks longer than the announced maximum: a plug-in may size its
        // buffers by it.
        size_t taken = 0;
        // A block of 2500 samples with a maximum of 1024 runs as 1024, 1024 and 452. Changes
        // collected above go with the first slice, since ProcessSlice empties the list.
        for (int32_t offset = 0; offset < context.samplesCount; offset += m_sliceLength) {
            const int32_t count = std::min(m_sliceLength, context.samplesCount - offset);
            TakeMIDIEvents(context, offset, count, taken);
            ProcessSlice(context, offset, count, transport);
            transport.Advance(count);
        }
    }
    m_processed = true;
}

// Decides whether the host still processes and, if not, sends the parameter changes in its place.
// The last process call sets m_processed, the next tick clears it and resets the count, and ten
// further ticks without a call end m_hostProcessing.
void CVST3AudioProcessor::OnIdleTick() {
    if (!m_idleFlushEnabled)
        return;
    if (m_processed.exchange(false)) {
        m_idleTicks = 0;
    } else if (m_hostProcessing) {
        // If the lock is busy the count stays at its limit, so the next tick tries again. The flag
        // changes only under the lock, so it cannot be cleared in the middle of a block.
        if (++m_idleTicks >= IdleTicksBeforeFlush && m_processingLock.TryLock()) {
            m_idleTicks = 0;
            m_hostProcessing = false;
            m_processingLock.Unlock();
        }
    } else {
        m_idleTicks = 0;
    }
    if (m_hostProcessing || !m_processingLock.TryLock())
        return;
    // Asked again under the lock, because a Process call may have come in since the test above and
    // taken delivery back.
    if (!m_hostProcessing && m_processor && CollectParameterChanges()) {
        ProcessContext processContext = {};
        processContext.sampleRate = m_sampleRate;
        processContext.systemTime = SystemTimeNanoseconds();
        processContext.state = ProcessContext::kSystemTimeValid;
        SendChangesOnly(&processContext);
    }
    m_processingLock.Unlock();
}

// A plug-in with a bypass parameter is switched through it and goes on processing normally;
// m_bypassed makes Process bypass only when there is no such parameter.
void CVST3AudioProcessor::SetBypass(bool bypass) {
    if (m_bypassIndex >= 0 && m_controller && m_bypassIndex < m_params.GetCount()) {
        CVST3HostParamAdapter &parameter = m_params[m_bypassIndex];
        parameter.SetValue(bypass ? parameter.GetInfo().GetMax() : parameter.GetInfo().GetMin());
    }
    m_bypassed = bypass;
}

// The parameter outranks the stored flag, since it can be changed without SetBypass. It counts as
// on above 0.5, and the controller is asked directly when m_params has no entry at that index.
bool CVST3AudioProcessor::IsBypassed() const {
    if (m_bypassIndex >= 0 && m_controller && m_bypassIndex < m_params.GetCount())
        return m_params[m_bypassIndex].GetNormalizedValue() > 0.5;
    if (m_bypassIndex >= 0 && m_controller)
        return m_controller->getParamNormalized(m_params.GetIdAt(m_bypassIndex)) > 0.5;
    return m_bypassed;
}

// An index out of range is ignored.
void CVST3AudioProcessor::SetParameterValue(int index, double value) {
    if (index >= 0 && index < m_params.GetCount())
        m_params[index].SetValueFromProcessor(value);
}

} // namespace Wexel::Audio::VST3Host
