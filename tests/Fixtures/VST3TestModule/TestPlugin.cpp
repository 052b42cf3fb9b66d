/*
 * Acts as a whole VST3 plug-in for host tests: one class serves as processor, controller or both,
 * and queryInterface decides by role which of its bases the host can reach. Most calls are logged
 * first, then answered from the fixed description, one array of normalized values and the flags a
 * test has set. Values come in through setParamNormalized, the state calls, CallHandler and the
 * parameter queues of process, which turns them into a gain. The host, handler and peer pointers
 * each hold a reference that later calls exchange or give back.
 */
#include "Fixtures/VST3TestModule/TestPlugin.h"

#include "Fixtures/VST3TestModule/CallLog.h"
#include "Fixtures/VST3TestModule/TestView.h"

#include <atomic>
#include <bitset>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace VST3TestModule {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// The controller that was initialized last, for the module's test exports. It holds no reference,
// so the destructor has to clear it.
std::atomic<CTestPlugin *> CurrentController{nullptr};

// The name starts every log line of the object and is also part of the "throw-at-" flags. Only the
// single object takes it from its description.
const char *RoleName(CTestPlugin::ERole role, const CPluginDescription &description) {
    switch (role) {
    case CTestPlugin::ERole::Processor:
        return "processor";
    case CTestPlugin::ERole::Controller:
        return "controller";
    default:
        return description.logName;
    }
}

// "%g" keeps six significant digits and drops trailing zeros: 0.5 logs as "0.5", 48000 as "48000".
// Expected log lines have to be written the same way.
std::string Number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Indexed by the plain value of parameter 101, whose step count of 3 gives these four.
const char *const ModeNames[] = {"Clean", "Warm", "Hot", "Fuzz"};

// The samples the plug-in delays its output by with the "latency-3" behaviour.
uint32 Latency() {
    // Both getLatencySamples and process ask here, so the reported delay and the delay in the
    // audio agree.
    return HasFlag("latency-3") ? 3 : 0;
}

// The audio buses of each direction: the main input and the side chain, one output; more with the
// "many-buses" and "huge-bus-count" behaviours.
int32 AudioBusCount(BusDirection dir) {
    // Tested first, so with both behaviours set the inputs report the huge count and the outputs
    // 12.
    if (HasFlag("huge-bus-count") && dir == kInput)
        return 0x7FFFFFFF;
    if (HasFlag("many-buses"))
        return 12;
    return dir == kInput ? 2 : 1;
}

// With the "no-bypass-parameter" behaviour the bypass parameter is an ordinary one.
int32 FlagsOf(const CParameterDescription &parameter) {
    // Used by getParameterInfo and by process, so a parameter that is no longer shown as bypass no
    // longer bypasses the audio either.
    return HasFlag("no-bypass-parameter") ? parameter.flags & ~ParameterInfo::kIsBypass : parameter.flags;
}

} // namespace

CTestPlugin::CTestPlugin(ERole role, const CPluginDescription &description)
    : m_role(role), m_description(description), m_name(RoleName(role, description)) {
    // Values stand in the order of the description, so an index from IndexOf fits both arrays.
    for (const CParameterDescription &parameter : description.parameters)
        m_values.push_back(parameter.defaultNormalized);
}

CTestPlugin::~CTestPlugin() {
    Log("destroyed");
    // The exchange needs a variable to compare with. It clears the pointer only while it still
    // names this object, so destroying an old controller leaves a newer one current.
    CTestPlugin *self = this;
    CurrentController.compare_exchange_strong(self, nullptr);
}

CTestPlugin *CTestPlugin::GetCurrentController() {
    return CurrentController.load();
}

// The line is logged before the exception, so the log shows the call that threw. Calls logged with
// arguments contain a space and cannot be chosen this way: "setState" can throw, "process 512"
// cannot. That is why initialize, logged with the host's name, has a flag of its own.
void CTestPlugin::Log(const std::string &call) const {
    LogCall(m_name + "." + call);
    // The behaviour "throw-at-" and a call of one word as logged ("throw-at-processor.setState").
    const std::string logged = m_name + "." + call;
    if (call.find(' ') == std::string::npos && HasFlag(("throw-at-" + logged).c_str()))
        throw std::runtime_error(logged + " throws");
}

// Ids are not indices: Program, id 102, is at index 2 in the plain gain but at 2082 when the
// hidden slots come first. Gives -1 for an unknown id, which callers must test before they index
// m_values.
int CTestPlugin::IndexOf(ParamID id) const {
    for (size_t i = 0; i < m_description.parameters.size(); ++i)
        if (m_description.parameters[i].id == id)
            return static_cast<int>(i);
    return -1;
}

tresult CTestPlugin::CallHandler(const char *call, ParamID id, double value) {
    if (!m_handler)
        return kNotInitialized;
    const std::string what = call;
    if (what == "begin")
        return m_handler->beginEdit(id);
    if (what == "perform") {
        // The value is stored before the host hears of it, so a host that reads the parameter back
        // during performEdit gets the new one. An unknown id is still passed on, to show how the
        // host answers it.
        if (IndexOf(id) >= 0)
            m_values[static_cast<size_t>(IndexOf(id))] = value;
        return m_handler->performEdit(id, value);
    }
    if (what == "end")
        return m_handler->endEdit(id);
    // The restart flags travel in the double that the other calls use for a parameter value.
    if (what == "restart")
        return m_handler->restartComponent(static_cast<int32>(value));
    // Any other word only asks whether the handler offers an interface; words besides "handler2"
    // and "unithandler" ask for IPlugView. The reference gained is given back at once, since only
    // the answer counts.
    void *other = nullptr;
    if (m_handler->queryInterface(what == "handler2"      ? IComponentHandler2::iid.bytes
                                  : what == "unithandler" ? IUnitHandler::iid.bytes
                                                          : IPlugView::iid.bytes,
                                  &other) != kResultOk)
        return kNoInterface;
    static_cast<FUnknown *>(other)->release();
    return kResultOk;
}

// Each interface is a different base with its own address, so every branch casts to the exact base
// before the pointer becomes void. FUnknown normally comes from the IComponent base, whatever the
// role. With "foreign-identity" the counter makes the 1st, 3rd and 5th query answer with the
// IEditController base and the 2nd and 4th with the usual one.
tresult PLUGIN_API CTestPlugin::queryInterface(const TUID iid, void **obj) {
    Log(std::string("queryInterface ") + InterfaceName(iid));
    if (!obj)
        return kInvalidArgument;
    *obj = nullptr;
    // Some single-object plug-ins answer FUnknown with another of their bases from time to time.
    if (FUnknown::iid.Equals(iid) && m_role == ERole::Single && HasFlag("foreign-identity") && ++m_identityQueries % 2)
        *obj = static_cast<FUnknown *>(static_cast<IEditController *>(this));
    else if (FUnknown::iid.Equals(iid))
        *obj = static_cast<FUnknown *>(static_cast<IComponent *>(this));
    else if (IPluginBase::iid.Equals(iid))
        *obj = IsComponent() ? static_cast<IPluginBase *>(static_cast<IComponent *>(this))
                             : static_cast<IPluginBase *>(static_cast<IEditController *>(this));
    else if (IComponent::iid.Equals(iid) && IsComponent())
        *obj = static_cast<IComponent *>(this);
    else if (IAudioProcessor::iid.Equals(iid) && IsComponent())
        *obj = static_cast<IAudioProcessor *>(this);
    else if (IEditController::iid.Equals(iid) && IsController())
        *obj = static_cast<IEditController *>(this);
    else if (IEditController2::iid.Equals(iid) && IsController())
        *obj = static_cast<IEditController2 *>(this);
    else if (IUnitInfo::iid.Equals(iid) && IsController())
        *obj = static_cast<IUnitInfo *>(this);
    else if (IMidiMapping::iid.Equals(iid) && IsController())
        *obj = static_cast<IMidiMapping *>(this);
    else if (IConnectionPoint::iid.Equals(iid))
        *obj = static_cast<IConnectionPoint *>(this);
    // Also reached when the interface exists but not for this role, such as IEditController asked
    // of the processor.
    if (!*obj)
        return kNoInterface;
    // The new reference belongs to the caller and is taken only on success.
    addRef();
    return kResultOk;
}

// Reads the host's name through IHostApplication and logs it, "none" when the context does not
// offer that interface or gives no name. The log line comes before the behaviours that throw or
// refuse, so it appears in either case.
tresult PLUGIN_API CTestPlugin::initialize(FUnknown *context) {
    IHostApplication *host = QueryInterface<IHostApplication>(context);
    std::string name = "none";
    if (host) {
        String128 text = {};
        if (host->getName(text) == kResultOk)
            name = Narrow(text);
    }
    Log("initialize host=" + name);
    // A second initialize replaces the host, so the reference to the earlier one is given back
    // first.
    if (m_host)
        m_host->release();
    m_host = host;
    if (HasFlag("throw-initialize"))
        throw std::runtime_error("initialize throws");
    // Applies to the processor and the single object; a separate controller still initializes. A
    // refused single object returns before it becomes the current controller.
    if (IsComponent() && HasFlag("refuse-initialize"))
        return kResultFalse;
    if (IsController())
        CurrentController.store(this);
    return kResultOk;
}

// Gives back the host and the handler, even if the host never set the handler to null. The peer is
// left alone; disconnect releases it. With "throw-terminate" the exception comes before either
// pointer is touched.
tresult PLUGIN_API CTestPlugin::terminate() {
    Log("terminate");
    if (HasFlag("throw-terminate"))
        throw std::runtime_error("terminate throws");
    if (m_host)
        m_host->release();
    m_host = nullptr;
    if (m_handler)
        m_handler->release();
    m_handler = nullptr;
    return kResultOk;
}

tresult PLUGIN_API CTestPlugin::getControllerClassId(TUID classId) {
    Log("getControllerClassId");
    // Only the processor has a separate controller to name. The single object answers kResultFalse
    // because it is its own controller, found through queryInterface.
    if (m_role != ERole::Processor || HasFlag("no-controller-id"))
        return kResultFalse;
    GainControllerClass.CopyTo(classId);
    return kResultOk;
}

tresult PLUGIN_API CTestPlugin::setIoMode(IoMode mode) {
    Log("setIoMode " + std::to_string(mode));
    return kResultOk;
}

// Apart from the audio buses there is one event bus in each direction; other media types have
// none.
int32 PLUGIN_API CTestPlugin::getBusCount(MediaType type, BusDirection dir) {
    Log("getBusCount " + std::to_string(type) + " " + std::to_string(dir));
    if (type == kAudio)
        return AudioBusCount(dir);
    return type == kEvent ? 1 : 0;
}

tresult PLUGIN_API CTestPlugin::getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo &bus) {
    Log("getBusInfo " + std::to_string(type) + " " + std::to_string(dir) + " " + std::to_string(index));
    // The range check goes through the logged getBusCount, so a "getBusCount" line follows each
    // "getBusInfo" line in the log. Expected sequences must include it.
    if (index < 0 || index >= getBusCount(type, dir))
        return kInvalidArgument;
    std::memset(&bus, 0, sizeof bus);
    bus.mediaType = type;
    bus.direction = dir;
    // An audio bus has one channel per speaker bit in its arrangement: stereo has two bits and
    // gives 2, a side chain set to 0 gives 0. For the event bus the number is its 16 MIDI
    // channels.
    bus.channelCount = type == kAudio ? static_cast<int32>(std::bitset<64>(ArrangementOf(dir, index)).count()) : 16;
    bus.busType = index == 0 ? kMain : kAux;
    // Only the first bus of each kind starts active; the host has to switch on the others with
    // activateBus.
    bus.flags = index == 0 ? static_cast<uint32>(BusInfo::kDefaultActive) : 0u;
    Widen(type == kEvent ? "MIDI" : index == 0 ? "Main" : "Side Chain", bus.name);
    return kResultOk;
}

tresult PLUGIN_API CTestPlugin::getRoutingInfo(RoutingInfo &, RoutingInfo &) {
    Log("getRoutingInfo");
    return kNotImplemented;
}

tresult PLUGIN_API CTestPlugin::activateBus(MediaType type, BusDirection dir, int32 index, TBool state) {
    Log("activateBus " + std::to_string(type) + " " + std::to_string(dir) + " " + std::to_string(index) + " " +
        std::to_string(state));
    if (type == kAudio && dir == kInput && index == 1)
        m_sideChainActive = state != 0;
    return kResultOk;
}

tresult PLUGIN_API CTestPlugin::setActive(TBool state) {
    Log("setActive " + std::to_string(state));
    // Runs when switched on and when switched off. The next process call builds the delay lines
    // again, filled with silence, so no sample from an earlier run comes out in a new one.
    m_delayed.clear();
    m_delayAt = 0;
    return kResultOk;
}

// A state is the four characters of the tag followed by each value as a raw 8-byte double, in
// description order: 4 + 5 x 8 = 44 bytes for the plain gain. A write that takes fewer bytes than
// asked counts as failed.
tresult CTestPlugin::WriteValues(IBStream *state, const char *tag) const {
    if (!state)
        return kInvalidArgument;
    int32 written = 0;
    if (state->write(const_cast<char *>(tag), 4, &written) != kResultOk || written != 4)
        return kResultFalse;
    for (double value : m_values)
        if (state->write(&value, sizeof value, &written) != kResultOk || written != sizeof value)
            return kResultFalse;
    return kResultOk;
}

tresult CTestPlugin::ReadValues(IBStream *state, const char *tag) {
    if (!state)
        return kInvalidArgument;
    if (HasFlag("fixed-size-reads"))
        return ReadValuesInBlocks(state, tag);
    char header[4] = {};
    int32 read = 0;
    if (state->read(header, 4, &read) != kResultOk || read != 4 || std::memcmp(header, tag, 4) != 0)
        return kResultFalse;
    // Read into a separate array first, so a state that ends early leaves the current values as
    // they were.
    std::vector<double> values(m_values.size());
    for (double &value : values)
        if (state->read(&value, sizeof value, &read) != kResultOk || read != sizeof value)
            return kResultFalse;
    m_values = values;
    return kResultOk;
}

tresult CTestPlugin::ReadValuesInBlocks(IBStream *state, const char *tag) {
    // Requests of one size until one comes back short; any answer but success is a failed read.
    std::string bytes;
    // The single object's 28-byte state takes four full blocks, then a fifth read that must
    // succeed with 0 bytes to end the loop. The gain's 44 bytes end with a short read of 2 after
    // six full ones.
    char block[7];
    int32 read = 0;
    do {
        if (state->read(block, sizeof block, &read) != kResultOk || read < 0 || read > int32(sizeof block))
            return kResultFalse;
        bytes.append(block, static_cast<size_t>(read));
    } while (read == int32(sizeof block));
    // Checks length and tag before m_values is touched. Bytes beyond the last value are ignored.
    if (bytes.size() < 4 + m_values.size() * sizeof(double) || bytes.compare(0, 4, tag, 4) != 0)
        return kResultFalse;
    std::memcpy(m_values.data(), bytes.data() + 4, m_values.size() * sizeof(double));
    return kResultOk;
}

tresult PLUGIN_API CTestPlugin::setState(IBStream *state) {
    Log("setState");
    // A separate controller marks its own state with another tag, so a host that hands the
    // component's state to the controller's setState, or the reverse, gets kResultFalse.
    return ReadValues(state, m_role == ERole::Controller ? "WXC3" : "WXT3");
}

tresult PLUGIN_API CTestPlugin::getState(IBStream *state) {
    Log("getState");
    return WriteValues(state, m_role == ERole::Controller ? "WXC3" : "WXT3");
}

tresult PLUGIN_API CTestPlugin::setBusArrangements(SpeakerArrangement *inputs, int32 numIns,
                                                   SpeakerArrangement *outputs, int32 numOuts) {
    // Any proposal goes with many buses, too many to log one by one.
    if (HasFlag("many-buses"))
        return kResultOk;
    // The whole proposal is logged before it is judged, so refused ones show up in the log as
    // well.
    std::string line = "setBusArrangements";
    for (int32 i = 0; i < numIns; ++i)
        line += " in" + std::to_string(i) + "=" + std::to_string(inputs[i]);
    for (int32 i = 0; i < numOuts; ++i)
        line += " out" + std::to_string(i) + "=" + std::to_string(outputs[i]);
    Log(line);
    // The main input as wide as the output, mono or stereo; the side chain off, mono or stereo.
    const SpeakerArrangement mono = kSpeakerM;
    const SpeakerArrangement stereo = kSpeakerL | kSpeakerR;
    // Stereo in, side chain 0 and stereo out is accepted; mono in with stereo out is refused
    // because the main input must match the output.
    if (numIns != 2 || numOuts != 1 || (outputs[0] != mono && outputs[0] != stereo) || inputs[0] != outputs[0] ||
        (inputs[1] != 0 && inputs[1] != mono && inputs[1] != stereo))
        return kResultFalse;
    // Slots 0 and 1 are the inputs, slot 2 the output. They change only on acceptance, so after a
    // refusal getBusArrangement still reports the earlier layout.
    m_arrangements[0] = inputs[0];
    m_arrangements[1] = inputs[1];
    m_arrangements[2] = outputs[0];
    return kResultOk;
}

// Does not check the index: callers compare it with getBusCount first. The behaviours with many
// buses bypass the three stored slots and report stereo for every bus.
SpeakerArrangement CTestPlugin::ArrangementOf(BusDirection dir, int32 index) const {
    if (HasFlag("many-buses") || HasFlag("huge-bus-count"))
        return kSpeakerL | kSpeakerR;
    return m_arrangements[dir == kInput ? index : 2];
}

tresult PLUGIN_API CTestPlugin::getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement &arr) {
    Log("getBusArrangement " + std::to_string(dir) + " " + std::to_string(index));
    // Logs a "getBusCount" line too, as getBusInfo does.
    if (index < 0 || index >= getBusCount(kAudio, dir))
        return kInvalidArgument;
    arr = ArrangementOf(dir, index);
    return kResultOk;
}

tresult PLUGIN_API CTestPlugin::canProcessSampleSize(int32 symbolicSampleSize) {
    Log("canProcessSampleSize " + std::to_string(symbolicSampleSize));
    // process reads and writes only the 32-bit buffers, so 64-bit samples have to be refused here.
    return symbolicSampleSize == kSample32 ? kResultOk : kResultFalse;
}

uint32 PLUGIN_API CTestPlugin::getLatencySamples() {
    Log("getLatencySamples");
    return Latency();
}

// Nothing is stored: process takes the block length from its own data, and the gain does not
// depend on the sample rate.
tresult PLUGIN_API CTestPlugin::setupProcessing(ProcessSetup &setup) {
    Log("setupProcessing " + std::to_string(setup.processMode) + " " + std::to_string(setup.symbolicSampleSize) + " " +
        std::to_string(setup.maxSamplesPerBlock) + " " + Number(setup.sampleRate));
    return kResultOk;
}

tresult PLUGIN_API CTestPlugin::setProcessing(TBool state) {
    Log("setProcessing " + std::to_string(state));
    return kResultOk;
}

// Transport, parameters and events are handled before the audio buffers are looked at, so a call
// without audio still updates the values and passes events on. New parameter values already apply
// to the whole of the current block.
tresult PLUGIN_API CTestPlugin::process(ProcessData &data) {
    Log("process " + std::to_string(data.numSamples));
    // The transport line appears only when the host marks the musical position as valid. The raw
    // state bits are added in hexadecimal so that a test can check every flag.
    if (const ProcessContext *context = data.processContext)
        if (context->state & ProcessContext::kProjectTimeMusicValid) {
            char state[16];
            std::snprintf(state, sizeof state, "0x%x", static_cast<unsigned>(context->state));
            Log("transport " + std::to_string(context->projectTimeSamples) + " " + Number(context->projectTimeMusic) +
                " " + Number(context->barPositionMusic) + " " + Number(context->tempo) + " " +
                std::to_string(context->timeSigNumerator) + "/" + std::to_string(context->timeSigDenominator) +
                " state " + state);
        }
    if (IParameterChanges *changes = data.inputParameterChanges)
        for (int32 i = 0; i < changes->getParameterCount(); ++i) {
            IParamValueQueue *queue = changes->getParameterData(i);
            int32 offset = 0;
            double value = 0;
            // Only the last point of a queue counts; earlier points are neither logged nor used,
            // and the offset goes into the log without delaying the change.
            if (!queue || queue->getPoint(queue->getPointCount() - 1, offset, value) != kResultOk)
                continue;
            Log("parameter " + std::to_string(queue->getParameterId()) + " " + Number(value) + " at " +
                std::to_string(offset));
            // An id the plug-in does not have is logged but changes nothing.
            if (IndexOf(queue->getParameterId()) >= 0)
                m_values[static_cast<size_t>(IndexOf(queue->getParameterId()))] = value;
        }
    if (IEventList *events = data.inputEvents)
        for (int32 i = 0; i < events->getEventCount(); ++i) {
            Event event = {};
            if (events->getEvent(i, event) != kResultOk)
                continue;
            // Note-on and note-off events keep the velocity in different places, while the pitch
            // is in the same place in both, so noteOn.pitch serves for either.
            const float velocity = event.type == Event::kNoteOffEvent ? event.noteOff.velocity : event.noteOn.velocity;
            Log("event " + std::to_string(event.type) + " at " + std::to_string(event.sampleOffset) + " pitch " +
                std::to_string(event.noteOn.pitch) + " velocity " + Number(velocity));
            // The event goes back to the host unchanged, with the same sample offset.
            if (data.outputEvents)
                data.outputEvents->addEvent(event);
        }
    // A gain of twice the first automatable parameter's value, unity when bypassed.
    double gain = 1;
    // Marks that the gain is taken, so later automatable parameters cannot replace it while the
    // loop goes on looking for bypass.
    bool gainFound = false;
    for (size_t i = 0; i < m_description.parameters.size(); ++i) {
        const int32 flags = FlagsOf(m_description.parameters[i]);
        // Wins over a gain found earlier in the list and ends the search.
        if (flags & ParameterInfo::kIsBypass && m_values[i] > 0.5) {
            gain = 1;
            break;
        }
        if (flags & ParameterInfo::kCanAutomate && !(flags & ParameterInfo::kIsBypass) && !gainFound) {
            // Gain at 0.75 gives 1.5; the single object skips Program, which is not automatable,
            // and Drive at 0.25 gives 0.5. With the hidden slots in front, slot 1000 is the first
            // automatable parameter and sets the gain.
            gain = 2 * m_values[i];
            gainFound = true;
        }
    }
    // Missing buses or buffers are not an error; parameters and events have been handled by now.
    if (data.numInputs < 1 || data.numOutputs < 1 || !data.inputs[0].channelBuffers32 ||
        !data.outputs[0].channelBuffers32)
        return kResultOk;
    // Each channel's output comes out as late as the latency says.
    const size_t latency = Latency();
    // Adds lines only for channels that have none yet; those already there keep their samples from
    // the previous block. Without latency the lines are empty and the loop below does not index
    // them.
    m_delayed.resize(static_cast<size_t>(data.outputs[0].numChannels), std::vector<float>(latency, 0.0f));
    for (int32 channel = 0; channel < data.outputs[0].numChannels; ++channel) {
        // An output channel without a matching input channel is filled with silence.
        const float *in = channel < data.inputs[0].numChannels ? data.inputs[0].channelBuffers32[channel] : nullptr;
        float *out = data.outputs[0].channelBuffers32[channel];
        std::vector<float> &delayed = m_delayed[static_cast<size_t>(channel)];
        // Every channel starts from the same shared position and moves its own copy, so one
        // channel does not shift the next. A null output channel is skipped.
        for (int32 i = 0, at = m_delayAt; out && i < data.numSamples; ++i) {
            const float sample = in ? static_cast<float>(in[i] * gain) : 0.0f;
            if (latency == 0) {
                out[i] = sample;
                continue;
            }
            // The old sample must be read before the new one takes its slot. With latency 3, the
            // first three samples fill slots 0 to 2 while silence comes out; the fourth finds slot
            // 0 again and puts out the first.
            out[i] = delayed[static_cast<size_t>(at)];
            delayed[static_cast<size_t>(at)] = sample;
            at = (at + 1) % static_cast<int32>(latency);
        }
    }
    // Moves once per block, after all channels are done. From position 0, a block of 512 samples
    // with latency 3 ends at 512 % 3 = 2, where the next block goes on.
    if (latency > 0)
        m_delayAt = (m_delayAt + data.numSamples) % static_cast<int32>(latency);
    return kResultOk;
}

uint32 PLUGIN_API CTestPlugin::getTailSamples() {
    Log("getTailSamples");
    return 0;
}

tresult PLUGIN_API CTestPlugin::setComponentState(IBStream *state) {
    Log("setComponentState");
    // Always the component's tag, even in a separate controller, since this state was written by
    // the processor. It fits because the factory makes both from the same description, with the
    // same number of values.
    return ReadValues(state, "WXT3");
}

int32 PLUGIN_API CTestPlugin::getParameterCount() {
    Log("getParameterCount");
    return static_cast<int32>(m_description.parameters.size());
}

tresult PLUGIN_API CTestPlugin::getParameterInfo(int32 paramIndex, ParameterInfo &info) {
    Log("getParameterInfo " + std::to_string(paramIndex));
    if (paramIndex < 0 || paramIndex >= static_cast<int32>(m_description.parameters.size()))
        return kInvalidArgument;
    const CParameterDescription &parameter = m_description.parameters[static_cast<size_t>(paramIndex)];
    std::memset(&info, 0, sizeof info);
    info.id = parameter.id;
    // Going through 8-bit text lets Widen limit the length to the fixed 128-unit fields.
    Widen(Narrow(parameter.title), info.title);
    Widen(Narrow(parameter.title), info.shortTitle);
    Widen(Narrow(parameter.units), info.units);
    info.stepCount = parameter.stepCount;
    info.defaultNormalizedValue = parameter.defaultNormalized;
    info.unitId = kRootUnitId;
    info.flags = FlagsOf(parameter);
    return kResultOk;
}

tresult PLUGIN_API CTestPlugin::getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string) {
    Log("getParamStringByValue " + std::to_string(id) + " " + Number(valueNormalized));
    const int index = IndexOf(id);
    if (index < 0 || !string)
        return kInvalidArgument;
    const double plain = normalizedParamToPlain(id, valueNormalized);
    // Mode shows a name instead of a number: normalized 0.5 is plain 1.5, rounded to 2, "Hot". The
    // % 4 matters only for plain values from 3.5 up, which a normalized value above 1 gives; it
    // keeps the index inside the table.
    if (id == 101 && plain >= 0 && plain < 4) {
        Widen(ModeNames[static_cast<int>(plain + 0.5) % 4], string);
        return kResultOk;
    }
    char text[64];
    // Gain at 0.5 gives "1.00 x". The space stays when a parameter has no units.
    std::snprintf(text, sizeof text, "%.2f %s", plain,
                  Narrow(m_description.parameters[static_cast<size_t>(index)].units).c_str());
    Widen(text, string);
    return kResultOk;
}

tresult PLUGIN_API CTestPlugin::getParamValueByString(ParamID id, TChar *string, ParamValue &valueNormalized) {
    const std::string text = Narrow(string);
    Log("getParamValueByString " + std::to_string(id) + " " + text);
    if (IndexOf(id) < 0 || text.empty())
        return kInvalidArgument;
    char *end = nullptr;
    const double plain = std::strtod(text.c_str(), &end);
    // The number has to be the entire text: "1.5" is taken, while "1.50 x", the form
    // getParamStringByValue produces, is refused.
    if (*end != 0)
        return kResultFalse;
    const double normalized = plainParamToNormalized(id, plain);
    // Out-of-range input is refused, not clamped: "2.5" for Gain would be 1.25. The caller's value
    // is not written on any failure.
    if (normalized < 0 || normalized > 1)
        return kResultFalse;
    valueNormalized = normalized;
    return kResultOk;
}

// This, its inverse and getParamNormalized do not log, so a host may call them as often as it
// likes without changing the expected sequence. An unknown id gives 0, and nothing is clamped.
ParamValue PLUGIN_API CTestPlugin::normalizedParamToPlain(ParamID id, ParamValue valueNormalized) {
    const int index = IndexOf(id);
    return index < 0 ? 0 : valueNormalized * m_description.parameters[static_cast<size_t>(index)].scale;
}

ParamValue PLUGIN_API CTestPlugin::plainParamToNormalized(ParamID id, ParamValue plainValue) {
    const int index = IndexOf(id);
    // The division relies on every description giving a scale other than 0.
    return index < 0 ? 0 : plainValue / m_description.parameters[static_cast<size_t>(index)].scale;
}

ParamValue PLUGIN_API CTestPlugin::getParamNormalized(ParamID id) {
    const int index = IndexOf(id);
    return index < 0 ? 0 : m_values[static_cast<size_t>(index)];
}

// Stores the value as given, without clamping. With "echo-perform" the host's handler is called
// back before this call returns, and without beginEdit or endEdit around the edit.
tresult PLUGIN_API CTestPlugin::setParamNormalized(ParamID id, ParamValue value) {
    Log("setParamNormalized " + std::to_string(id) + " " + Number(value));
    const int index = IndexOf(id);
    if (index < 0)
        return kInvalidArgument;
    // The call still succeeds and is logged; only the stored value stays behind until process or a
    // state brings it.
    if (!(m_role == ERole::Single && HasFlag("values-from-process")))
        m_values[static_cast<size_t>(index)] = value;
    // Some plug-ins answer a host's change with an edit of their own.
    if (HasFlag("echo-perform") && m_handler)
        m_handler->performEdit(id, value);
    return kResultOk;
}

tresult PLUGIN_API CTestPlugin::setComponentHandler(IComponentHandler *handler) {
    Log(std::string("setComponentHandler ") + (handler ? "handler" : "null"));
    // Takes the new reference before dropping the old one, so setting the same handler again
    // cannot destroy it in between.
    if (handler)
        handler->addRef();
    if (m_handler)
        m_handler->release();
    m_handler = handler;
    return kResultOk;
}

IPlugView *PLUGIN_API CTestPlugin::createView(FIDString name) {
    Log(std::string("createView ") + (name ? name : "null"));
    // Only the editor type gets a view; any other name, or null, gets none.
    if (!name || std::strcmp(name, ViewType_kEditor) != 0 || HasFlag("no-view"))
        return nullptr;
    return new CTestView;
}

tresult PLUGIN_API CTestPlugin::setKnobMode(KnobMode mode) {
    Log("setKnobMode " + std::to_string(mode));
    m_knobMode = mode;
    return kResultOk;
}

tresult PLUGIN_API CTestPlugin::openHelp(TBool) {
    Log("openHelp");
    return kResultFalse;
}

tresult PLUGIN_API CTestPlugin::openAboutBox(TBool) {
    Log("openAboutBox");
    return kResultFalse;
}

tresult PLUGIN_API CTestPlugin::connect(IConnectionPoint *other) {
    Log("connect");
    if (!other)
        return kInvalidArgument;
    // As with the handler, the new reference comes first in case the same peer is connected again.
    other->addRef();
    if (m_peer)
        m_peer->release();
    m_peer = other;
    // The processor greets its controller with a message made by the host.
    if (m_role == ERole::Processor && m_host) {
        // The host makes messages through createInstance, with the IMessage identifier as both
        // class and interface. It goes into a local array because the call takes non-const
        // identifiers. If the host makes no message, connect still succeeds without a greeting.
        IMessage *message = nullptr;
        TUID messageId;
        std::memcpy(messageId, IMessage::iid.bytes, sizeof messageId);
        if (m_host->createInstance(messageId, messageId, reinterpret_cast<void **>(&message)) == kResultOk && message) {
            message->setMessageID("hello");
            if (IAttributeList *attributes = message->getAttributes()) {
                // One attribute of each type, so one message tests all four. The blob's length of
                // 3 leaves out the terminating zero.
                attributes->setInt("answer", 42);
                attributes->setFloat("ratio", 0.5);
                attributes->setString("text", u"from the processor");
                attributes->setBinary("blob", "abc", 3);
            }
            // The peer gets the message before connect returns, so it has to be ready for notify
            // by then. The message is released right afterwards; a receiver must copy what it
            // wants to keep.
            other->notify(message);
            message->release();
        }
    }
    return kResultOk;
}

tresult PLUGIN_API CTestPlugin::disconnect(IConnectionPoint *other) {
    Log("disconnect");
    // Anything but the connected peer is refused, and the present connection stays.
    if (!other || other != m_peer)
        return kInvalidArgument;
    m_peer->release();
    m_peer = nullptr;
    return kResultOk;
}

tresult PLUGIN_API CTestPlugin::notify(IMessage *message) {
    if (!message || !message->getMessageID() || !message->getAttributes()) {
        Log("notify invalid");
        return kInvalidArgument;
    }
    IAttributeList *attributes = message->getAttributes();
    // These defaults are what the log shows for attributes the message does not carry.
    int64 answer = 0;
    double ratio = 0;
    char16_t text[128] = {};
    const void *blob = nullptr;
    uint32 blobSize = 0;
    attributes->getInt("answer", answer);
    attributes->getFloat("ratio", ratio);
    // The size is given in bytes, 256 for these 128 units.
    attributes->getString("text", text, sizeof text);
    attributes->getBinary("blob", blob, blobSize);
    // The greeting sent by connect logs as "notify hello answer=42 ratio=0.5 text=from the
    // processor blob=abc". The blob is copied by its length because it has no terminator.
    Log(std::string("notify ") + message->getMessageID() + " answer=" + std::to_string(answer) +
        " ratio=" + Number(ratio) + " text=" + Narrow(text) +
        " blob=" + std::string(static_cast<const char *>(blob), blob ? blobSize : 0));
    return kResultOk;
}

int32 PLUGIN_API CTestPlugin::getUnitCount() {
    Log("getUnitCount");
    return 1;
}

tresult PLUGIN_API CTestPlugin::getUnitInfo(int32 unitIndex, UnitInfo &info) {
    Log("getUnitInfo " + std::to_string(unitIndex));
    if (unitIndex != 0)
        return kInvalidArgument;
    info.id = kRootUnitId;
    info.parentUnitId = kNoParentUnitId;
    Widen("Root", info.name);
    // Links the only unit to the only program list, so a host can go from unit to list to program
    // names.
    info.programListId = m_description.programListId;
    return kResultOk;
}

int32 PLUGIN_API CTestPlugin::getProgramListCount() {
    Log("getProgramListCount");
    return 1;
}

tresult PLUGIN_API CTestPlugin::getProgramListInfo(int32 listIndex, ProgramListInfo &info) {
    Log("getProgramListInfo " + std::to_string(listIndex));
    if (listIndex != 0)
        return kInvalidArgument;
    info.id = m_description.programListId;
    Widen("Programs", info.name);
    // One more than the step count of the Program parameter, so each step has a name: 4 programs
    // with 3 steps for the gain, 5 with 4 for the single object.
    info.programCount = static_cast<int32>(m_description.programs.size());
    return kResultOk;
}

tresult PLUGIN_API CTestPlugin::getProgramName(ProgramListID listId, int32 programIndex, String128 name) {
    Log("getProgramName " + std::to_string(listId) + " " + std::to_string(programIndex));
    // Both parts must match: the gain's list has id 1, the single object's id 2.
    if (listId != m_description.programListId || programIndex < 0 ||
        programIndex >= static_cast<int32>(m_description.programs.size()))
        return kInvalidArgument;
    Widen(Narrow(m_description.programs[static_cast<size_t>(programIndex)]), name);
    return kResultOk;
}

tresult PLUGIN_API CTestPlugin::getProgramInfo(ProgramListID, int32, CString, String128) {
    Log("getProgramInfo");
    return kResultFalse;
}

tresult PLUGIN_API CTestPlugin::hasProgramPitchNames(ProgramListID, int32) {
    Log("hasProgramPitchNames");
    return kResultFalse;
}

tresult PLUGIN_API CTestPlugin::getProgramPitchName(ProgramListID, int32, int16, String128) {
    Log("getProgramPitchName");
    return kResultFalse;
}

UnitID PLUGIN_API CTestPlugin::getSelectedUnit() {
    Log("getSelectedUnit");
    return kRootUnitId;
}

tresult PLUGIN_API CTestPlugin::selectUnit(UnitID unitId) {
    Log("selectUnit " + std::to_string(unitId));
    // Any id is accepted and none is kept; getSelectedUnit goes on answering the root unit.
    return kResultOk;
}

tresult PLUGIN_API CTestPlugin::getUnitByBus(MediaType, BusDirection, int32, int32, UnitID &unitId) {
    Log("getUnitByBus");
    unitId = kRootUnitId;
    return kResultOk;
}

tresult PLUGIN_API CTestPlugin::setUnitProgramData(int32, int32, IBStream *) {
    Log("setUnitProgramData");
    return kNotImplemented;
}

tresult PLUGIN_API CTestPlugin::getMidiControllerAssignment(int32 busIndex, int16 channel,
                                                            CtrlNumber midiControllerNumber, ParamID &id) {
    Log("getMidiControllerAssignment " + std::to_string(busIndex) + " " + std::to_string(channel) + " " +
        std::to_string(midiControllerNumber));
    // Controller 7 moves the first automatable parameter, pitch bend the last parameter before it.
    if (busIndex != 0)
        return kResultFalse;
    // The order of the list decides: id 100 for the gain, 201 for the single object, and slot 1000
    // when the hidden slots come first. The channel is logged but makes no difference.
    if (midiControllerNumber == 7) {
        for (const CParameterDescription &parameter : m_description.parameters)
            if (parameter.flags & ParameterInfo::kCanAutomate) {
                id = parameter.id;
                return kResultOk;
            }
    }
    if (midiControllerNumber == kPitchBend) {
        id = m_description.parameters.back().id;
        return kResultOk;
    }
    return kResultFalse;
}

} // namespace VST3TestModule
