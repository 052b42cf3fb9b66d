/*
 * Builds the channel and bus lists of an I/O configuration and answers questions about the buses
 * of a layout. Channels are given directly or derived from the buses, and a side that has channels
 * but no bus then gets one bus over all of them. The static queries take any implementation of the
 * interface, whose bus lists may be empty, so they apply the same one-bus rule to counts without
 * changing the layout.
 */
#include "Wexel/DataModel/DSP/IOConfiguration.h"

namespace Wexel::Audio::DSP {

namespace {

// Copies the array into the buses, each starting where the previous one ends (the first channels
// of the array are ignored); returns the channels the buses cover.
int CopyBuses(CIOConfiguration::CBuses &buses, int count, const CBusInfo *source) {
    buses.SetSize(count, false);
    // Without an array the buses exist in the requested number but receive no channel layout here,
    // and 0 reports that no channels are covered.
    if (!source)
        return 0;
    int first = 0;
    for (int i = 0; i < count; ++i) {
        CBusInfo &bus = buses[i];
        bus.CopyFrom(static_cast<const IBusInfo &>(source[i]));
        // Replaces the first channel just copied from the source. Buses of 2 and 1 channels start
        // at 0 and 2, and the function returns 3.
        bus.SetFirstChannel(first);
        first += bus.GetChannelsCount();
    }
    return first;
}

void AddDefaultBus(CIOConfiguration::CBuses &buses, int channelsCount, const char *name) {
    // A side that already has buses keeps them, and a side without channels stays without a bus.
    if (buses.GetCount() != 0 || channelsCount <= 0)
        return;
    buses.SetSize(1, false);
    CBusInfo &bus = buses[0];
    bus.SetName(name);
    bus.SetChannelsCount(channelsCount);
    bus.SetFirstChannel(0);
}

int BusesCount(const Containers::IVector<IBusInfo> &buses, int channelsCount) {
    const int count = buses.GetCount();
    if (count != 0)
        return count;
    // Channels without a listed bus count as one implied bus: 2 channels and an empty list give 1,
    // no channels give 0.
    return channelsCount > 0 ? 1 : 0;
}

int BusChannelsCount(const Containers::IVector<IBusInfo> &buses, int channelsCount, int bus) {
    if (bus >= 0 && bus < buses.GetCount())
        return buses.GetAt(bus).GetChannelsCount();
    // Reached with bus 0 only when the list is empty, so the implied bus spans the whole side.
    // Other indexes out of range, negative ones included, have 0 channels.
    return bus == 0 ? channelsCount : 0;
}

const IBusInfo *Bus(const Containers::IVector<IBusInfo> &buses, int bus) {
    // The implied bus has no record, so this can be null for bus 0 although the count is 1.
    // Callers have to test the result.
    return bus >= 0 && bus < buses.GetCount() ? &buses.GetAt(bus) : nullptr;
}

} // namespace

CIOConfiguration::CIOConfiguration(int inputsCount, int outputsCount, const char *name, const CInputInfo *inputs,
                                   const COutputInfo *outputs)
    : DataModel::CObjectInfo(name, nullptr, nullptr) {
    SetChannels(inputsCount, outputsCount, inputs, outputs);
    // Has to follow SetChannels, since the default buses take their size from the channel lists.
    AddDefaultBuses();
}

CIOConfiguration::CIOConfiguration(int inputBusesCount, int outputBusesCount, const CBusInfo *inputBuses,
                                   const CBusInfo *outputBuses, const char *name)
    : DataModel::CObjectInfo(name, nullptr, nullptr) {
    // The number of channels is the sum over the buses, so buses of 2 and 1 channels make 3
    // channels. With a null array the channel list of that side stays empty.
    const int inputsCount = CopyBuses(m_inputBuses, inputBusesCount, inputBuses);
    if (inputBuses)
        m_inputs.SetSize(inputsCount, false);
    const int outputsCount = CopyBuses(m_outputBuses, outputBusesCount, outputBuses);
    if (outputBuses)
        m_outputs.SetSize(outputsCount, false);
    AddDefaultBuses();
}

CIOConfiguration::CIOConfiguration(int inputsCount, int outputsCount, const char *name, const CInputInfo *inputs,
                                   const COutputInfo *outputs, int inputBusesCount, int outputBusesCount,
                                   const CBusInfo *inputBuses, const CBusInfo *outputBuses)
    : DataModel::CObjectInfo(name, nullptr, nullptr) {
    // Here the channel counts come from the arguments and the sums returned by CopyBuses are
    // ignored, so the caller has to pass buses that match the channels.
    SetChannels(inputsCount, outputsCount, inputs, outputs);
    CopyBuses(m_inputBuses, inputBusesCount, inputBuses);
    CopyBuses(m_outputBuses, outputBusesCount, outputBuses);
    AddDefaultBuses();
}

// Takes the lists as the source reports them and adds no default bus, so a source without buses
// gives a copy without buses.
CIOConfiguration::CIOConfiguration(const IIOConfiguration &source)
    : DataModel::CObjectInfo(static_cast<const DataModel::IConstObjectInfo &>(source)), m_inputs(source.GetInputs()),
      m_outputs(source.GetOutputs()), m_inputBuses(source.GetInputBuses()), m_outputBuses(source.GetOutputBuses()) {}

CIOConfiguration::CIOConfiguration(const CIOConfiguration &other)
    : DataModel::IConstObjectInfo(), IIOConfiguration(), DataModel::CObjectInfo(other), m_inputs(other.m_inputs),
      m_outputs(other.m_outputs), m_inputBuses(other.m_inputBuses), m_outputBuses(other.m_outputBuses) {}

CIOConfiguration &CIOConfiguration::operator=(const CIOConfiguration &other) {
    if (this != &other) {
        DataModel::CObjectInfo::operator=(other);
        m_inputs = other.m_inputs;
        m_outputs = other.m_outputs;
        m_inputBuses = other.m_inputBuses;
        m_outputBuses = other.m_outputBuses;
    }
    return *this;
}

void CIOConfiguration::SetChannels(int inputsCount, int outputsCount, const CInputInfo *inputs,
                                   const COutputInfo *outputs) {
    m_inputs.SetSize(inputsCount, false);
    m_outputs.SetSize(outputsCount, false);
    // A null array skips the copying but leaves the list at its requested size.
    for (int i = 0; inputs && i < m_inputs.GetCount(); ++i)
        m_inputs[i].CopyFrom(inputs[i]);
    for (int i = 0; outputs && i < m_outputs.GetCount(); ++i)
        m_outputs[i].CopyFrom(outputs[i]);
}

void CIOConfiguration::AddDefaultBuses() {
    AddDefaultBus(m_inputBuses, m_inputs.GetCount(), "Input");
    AddDefaultBus(m_outputBuses, m_outputs.GetCount(), "Output");
}

int CIOConfiguration::GetInputBusesCount(const IIOConfiguration &layout) {
    return BusesCount(layout.GetInputBuses(), layout.GetInputs().GetCount());
}

int CIOConfiguration::GetOutputBusesCount(const IIOConfiguration &layout) {
    return BusesCount(layout.GetOutputBuses(), layout.GetOutputs().GetCount());
}

int CIOConfiguration::GetInputBusChannelsCount(const IIOConfiguration &layout, int bus) {
    return BusChannelsCount(layout.GetInputBuses(), layout.GetInputs().GetCount(), bus);
}

int CIOConfiguration::GetOutputBusChannelsCount(const IIOConfiguration &layout, int bus) {
    return BusChannelsCount(layout.GetOutputBuses(), layout.GetOutputs().GetCount(), bus);
}

const IBusInfo *CIOConfiguration::GetInputBus(const IIOConfiguration &layout, int bus) {
    return Bus(layout.GetInputBuses(), bus);
}

const IBusInfo *CIOConfiguration::GetOutputBus(const IIOConfiguration &layout, int bus) {
    return Bus(layout.GetOutputBuses(), bus);
}

} // namespace Wexel::Audio::DSP
