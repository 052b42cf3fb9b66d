/*
 * Builds process informations and picks, from their layouts, the one that suits a request. The
 * constructors copy the main layout into the CIOConfiguration base and the alternatives into
 * m_ioConfigurations, and the two update methods later derive the main layout's buses or channels
 * from those alternatives. The static methods read any IProcessInfo through its interface and
 * change nothing in it. In what the search and the selection return or store, -1 stands for the
 * main layout and other values are positions in the list of alternatives.
 */
#include "Wexel/DataModel/DSP/ProcessInfo.h"

#include "Wexel/DataModel/DSP/FilterSetup.h"

#include <algorithm>
#include <cstdlib>

namespace Wexel::Audio::DSP {

namespace {

// Only views the base part of info, without a copy, so the reference is good for as long as info
// is.
const IIOConfiguration &MainLayout(const IProcessInfo &info) {
    return info;
}

// Gives 0 for a null array or a count of 0; layouts with 1, 6 and 2 inputs give 6.
int MaxInputsCount(int count, const CIOConfiguration *configurations) {
    int widest = 0;
    for (int i = 0; configurations && i < count; ++i)
        widest = std::max(widest, configurations[i].GetInputs().GetCount());
    return widest;
}

int MaxOutputsCount(int count, const CIOConfiguration *configurations) {
    int widest = 0;
    for (int i = 0; configurations && i < count; ++i)
        widest = std::max(widest, configurations[i].GetOutputs().GetCount());
    return widest;
}

// The largest value of the measure among the main layout and every alternative.
template <class Measure> int MaxOverLayouts(const IProcessInfo &info, Measure measure) {
    // Starting from the main layout's value gives a result even when the list of alternatives is
    // empty.
    int widest = measure(MainLayout(info));
    const Containers::IVector<IIOConfiguration> &alternatives = info.GetIOConfigurations();
    for (int i = 0; i < alternatives.GetCount(); ++i)
        widest = std::max(widest, measure(alternatives.GetAt(i)));
    return widest;
}

// How far a layout is from a request, side by side.
struct CDistances {
    // Signed, layout minus request: 6 outputs against a request for 2 is 4 (spare), 1 against 2 is
    // -1 (missing).
    int inputs, outputs, inputBuses, outputBuses;

    int ChannelCost() const { return std::abs(inputs) + std::abs(outputs); }
    int BusCost() const { return std::abs(inputBuses) + std::abs(outputBuses); }
};

} // namespace

// Has no channels and no alternatives; the index keeps its initial -1, so the main layout is the
// default.
CProcessInfo::CProcessInfo() = default;

CProcessInfo::CProcessInfo(int inputsCount, int outputsCount, const CInputInfo *inputs, const COutputInfo *outputs)
    : CIOConfiguration(inputsCount, outputsCount, "Main", inputs, outputs) {}

CProcessInfo::CProcessInfo(int inputsCount, int outputsCount, const CInputInfo *inputs, const COutputInfo *outputs,
                           int inputBusesCount, int outputBusesCount, const CBusInfo *inputBuses,
                           const CBusInfo *outputBuses)
    : CIOConfiguration(inputsCount, outputsCount, "Main", inputs, outputs, inputBusesCount, outputBusesCount,
                       inputBuses, outputBuses) {}

// With a null array the list still gets its size but no element is assigned. A defaultIndex of 0
// or more must lie within the list, because GetDefaultIOConfiguration uses it as a position there.
CProcessInfo::CProcessInfo(const IIOConfiguration &mainLayout, int configurationsCount,
                           const CIOConfiguration *configurations, int defaultIndex)
    : CIOConfiguration(mainLayout), m_defaultIOConfigurationIndex(defaultIndex) {
    m_ioConfigurations.SetSize(configurationsCount, false);
    for (int i = 0; configurations && i < m_ioConfigurations.GetCount(); ++i)
        m_ioConfigurations[i] = configurations[i];
}

// The base starts with no channels and the lists are sized afterwards, which is why no default bus
// is added. The sides are measured apart: layouts of 2 in, 2 out and 1 in, 6 out give a main
// layout of 2 in, 6 out, which neither of them has.
CProcessInfo::CProcessInfo(int configurationsCount, const CIOConfiguration *configurations, int defaultIndex)
    : CIOConfiguration(0, 0, "Main"), m_defaultIOConfigurationIndex(defaultIndex) {
    GetInputList().SetSize(MaxInputsCount(configurationsCount, configurations), false);
    GetOutputList().SetSize(MaxOutputsCount(configurationsCount, configurations), false);
    m_ioConfigurations.SetSize(configurationsCount, false);
    for (int i = 0; configurations && i < m_ioConfigurations.GetCount(); ++i)
        m_ioConfigurations[i] = configurations[i];
}

// The source shows its alternatives only as IIOConfiguration, so each is first turned into a
// CIOConfiguration value that the list can hold.
CProcessInfo::CProcessInfo(const IProcessInfo &source)
    : CIOConfiguration(MainLayout(source)), m_defaultIOConfigurationIndex(source.GetDefaultIOConfigurationIndex()) {
    const Containers::IVector<IIOConfiguration> &alternatives = source.GetIOConfigurations();
    m_ioConfigurations.SetSize(alternatives.GetCount(), false);
    for (int i = 0; i < m_ioConfigurations.GetCount(); ++i)
        m_ioConfigurations[i] = CIOConfiguration(alternatives.GetAt(i));
}

// The most derived class constructs the virtual bases, so they are named here; the copied data
// comes through CIOConfiguration and the two members.
CProcessInfo::CProcessInfo(const CProcessInfo &other)
    : DataModel::IConstObjectInfo(), IIOConfiguration(), IProcessInfo(), CIOConfiguration(other),
      m_ioConfigurations(other.m_ioConfigurations), m_defaultIOConfigurationIndex(other.m_defaultIOConfigurationIndex) {
}

// The list and the default index are assigned together, since the index means nothing without the
// list it points into.
CProcessInfo &CProcessInfo::operator=(const CProcessInfo &other) {
    if (this != &other) {
        CIOConfiguration::operator=(other);
        m_ioConfigurations = other.m_ioConfigurations;
        m_defaultIOConfigurationIndex = other.m_defaultIOConfigurationIndex;
    }
    return *this;
}

// Finds the best alternative for inputs and outputs separately, so the two bus lists may come from
// different alternatives.
void CProcessInfo::UpdateWidestBuses() {
    int bestInputBuses = 0, bestInputs = 0, bestInputIndex = -1;
    int bestOutputBuses = 0, bestOutputs = 0, bestOutputIndex = -1;
    for (int i = 0; i < m_ioConfigurations.GetCount(); ++i) {
        const IIOConfiguration &layout = m_ioConfigurations[i];
        const int inputBuses = layout.GetInputBuses().GetCount();
        const int inputs = layout.GetInputs().GetCount();
        // Buses decide before channels: against a best of 2 buses and 4 channels, 1 bus with 8
        // channels loses and 2 buses with 6 channels wins. The strict comparisons keep the earlier
        // layout on a tie.
        if (inputBuses > bestInputBuses || (inputBuses == bestInputBuses && inputs > bestInputs)) {
            bestInputBuses = inputBuses;
            bestInputs = inputs;
            bestInputIndex = i;
        }
        const int outputBuses = layout.GetOutputBuses().GetCount();
        const int outputs = layout.GetOutputs().GetCount();
        if (outputBuses > bestOutputBuses || (outputBuses == bestOutputBuses && outputs > bestOutputs)) {
            bestOutputBuses = outputBuses;
            bestOutputs = outputs;
            bestOutputIndex = i;
        }
    }
    // The index is still -1 when no alternative has a bus or channel on that side; the main layout
    // then keeps the buses it had.
    if (bestOutputIndex >= 0)
        GetOutputBusList() = m_ioConfigurations[bestOutputIndex].GetOutputBusList();
    if (bestInputIndex >= 0)
        GetInputBusList() = m_ioConfigurations[bestInputIndex].GetInputBusList();
}

// The maximum starts at 0 and not at the current size, so the main layout can shrink as well as
// grow. The bus lists are not adjusted here.
void CProcessInfo::UpdateWidestChannels() {
    int inputs = 0, outputs = 0;
    for (int i = 0; i < m_ioConfigurations.GetCount(); ++i) {
        inputs = std::max(inputs, m_ioConfigurations[i].GetInputs().GetCount());
        outputs = std::max(outputs, m_ioConfigurations[i].GetOutputs().GetCount());
    }
    GetInputList().SetSize(inputs, true);
    GetOutputList().SetSize(outputs, true);
}

// Returns the first exact match at once; otherwise it drops layouts with too few channels and
// keeps the one with the fewest spare channels, using buses to settle ties. For a request of 2 in,
// 2 out with a main layout of the same size, an alternative of 2 in, 6 out (cost 4) gives way to a
// later one of 4 in, 2 out (cost 2).
int CProcessInfo::FindIOConfiguration(const IProcessInfo &info, int inputsCount, int outputsCount, int inputBusesCount,
                                      int outputBusesCount) {
    const IIOConfiguration &main = MainLayout(info);
    // Must come before the thresholds and distances, which are computed from the resolved counts.
    if (inputsCount < 0)
        inputsCount = main.GetInputs().GetCount();
    if (outputsCount < 0)
        outputsCount = main.GetOutputs().GetCount();
    // The starting thresholds, not distances of the main layout.
    CDistances best = {main.GetInputs().GetCount() + inputsCount, main.GetOutputs().GetCount() + outputsCount,
                       GetInputBusesCount(main) + inputBusesCount, GetOutputBusesCount(main) + outputBusesCount};
    // Stays -1 when no alternative beats the thresholds: with a main layout and a request of 1 in,
    // 1 out the bound is 4, so an alternative of 4 in, 4 out, at cost 6, is refused.
    int bestIndex = -1;
    const Containers::IVector<IIOConfiguration> &alternatives = info.GetIOConfigurations();
    for (int i = 0; i < alternatives.GetCount(); ++i) {
        const IIOConfiguration &layout = alternatives.GetAt(i);
        const CDistances d = {layout.GetInputs().GetCount() - inputsCount,
                              layout.GetOutputs().GetCount() - outputsCount,
                              inputBusesCount != 0 ? GetInputBusesCount(layout) - inputBusesCount : 0,
                              outputBusesCount != 0 ? GetOutputBusesCount(layout) - outputBusesCount : 0};
        if (d.inputs == 0 && d.outputs == 0 && d.inputBuses == 0 && d.outputBuses == 0)
            return i;
        // Missing channels rule a layout out, while missing buses only weigh in the tie below.
        if (d.inputs < 0 || d.outputs < 0)
            continue;
        const int cost = d.ChannelCost();
        const int bestCost = best.ChannelCost();
        // On equal channel cost, a layout short of buses cannot replace one that has enough. For 2
        // requested input buses, with output buses equal, a best of 4 buses gives way to 3 but not
        // to 1, although 1 is nearer.
        const bool better =
            cost < bestCost || (cost == bestCost && (d.inputBuses >= 0 || best.inputBuses < 0) &&
                                (d.outputBuses >= 0 || best.outputBuses < 0) && d.BusCost() < best.BusCost());
        if (better) {
            best = d;
            bestIndex = i;
        }
    }
    return bestIndex;
}

// The search runs on the counts as requested, before they are lowered. A chosen alternative has at
// least those counts, so the lowering only takes effect with the main layout: 8 requested outputs
// on a main layout of 2 become 2, with index -1.
int CProcessInfo::SelectIOConfiguration(const IProcessInfo &info, CFilterSetup &setup) {
    const int index = FindIOConfiguration(info, setup.inputChannels, setup.outputChannels, 0, 0);
    const IIOConfiguration &layout = index >= 0 ? info.GetIOConfigurations().GetAt(index) : MainLayout(info);
    setup.inputChannels = std::min(setup.inputChannels, layout.GetInputs().GetCount());
    setup.outputChannels = std::min(setup.outputChannels, layout.GetOutputs().GetCount());
    setup.ioConfigurationIndex = index;
    return setup.outputChannels;
}

// Counts listed buses, so a side with channels but no bus counts as 0 here, while
// FindIOConfiguration counts it as 1.
int CProcessInfo::GetMaxInputBusesCount(const IProcessInfo &info) {
    return MaxOverLayouts(info, [](const IIOConfiguration &layout) { return layout.GetInputBuses().GetCount(); });
}

int CProcessInfo::GetMaxOutputBusesCount(const IProcessInfo &info) {
    return MaxOverLayouts(info, [](const IIOConfiguration &layout) { return layout.GetOutputBuses().GetCount(); });
}

// A layout without the bus measures 0, so the result is 0 when no layout has channels on it.
int CProcessInfo::GetMaxInputBusChannelsCount(const IProcessInfo &info, int bus) {
    return MaxOverLayouts(info,
                          [bus](const IIOConfiguration &layout) { return GetInputBusChannelsCount(layout, bus); });
}

int CProcessInfo::GetMaxOutputBusChannelsCount(const IProcessInfo &info, int bus) {
    return MaxOverLayouts(info,
                          [bus](const IIOConfiguration &layout) { return GetOutputBusChannelsCount(layout, bus); });
}

// At least 1, so a loop over the choices also visits a main layout that stands alone.
int CProcessInfo::GetIOConfigurationsCount(const IProcessInfo &info) {
    return std::max(info.GetIOConfigurations().GetCount(), 1);
}

// Takes a choice from 0 to GetIOConfigurationsCount - 1. Choice 0 of an empty list is the main
// layout; other values go to GetAt as they are.
const IIOConfiguration &CProcessInfo::GetIOConfiguration(const IProcessInfo &info, int index) {
    const Containers::IVector<IIOConfiguration> &alternatives = info.GetIOConfigurations();
    if (alternatives.GetCount() == 0 && index == 0)
        return MainLayout(info);
    return alternatives.GetAt(index);
}

// Turns a choice into the index to store: choice 0 becomes -1 without alternatives, and choice 2
// of three stays 2.
int CProcessInfo::GetIOConfigurationIndex(const IProcessInfo &info, int index) {
    return info.GetIOConfigurations().GetCount() == 0 && index == 0 ? -1 : index;
}

// A stored index of 0 or more must be within the list, as it is not compared with the count here.
const IIOConfiguration &CProcessInfo::GetDefaultIOConfiguration(const IProcessInfo &info) {
    const int index = info.GetDefaultIOConfigurationIndex();
    return index < 0 ? MainLayout(info) : info.GetIOConfigurations().GetAt(index);
}

// Accepts an out-of-range index, so the -1 from FindIOConfiguration can be passed in directly.
const IIOConfiguration &CProcessInfo::GetIOConfigurationOrDefault(const IProcessInfo &info, int index) {
    const Containers::IVector<IIOConfiguration> &alternatives = info.GetIOConfigurations();
    return index >= 0 && index < alternatives.GetCount() ? alternatives.GetAt(index) : MainLayout(info);
}

} // namespace Wexel::Audio::DSP
