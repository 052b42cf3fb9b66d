#pragma once

#include "Wexel/Core/Containers/DynamicCollection.h"
#include "Wexel/DataModel/DSP/BusInfo.h"
#include "Wexel/DataModel/DSP/InputInfo.h"
#include "Wexel/DataModel/DSP/OutputInfo.h"
#include "Wexel/DataModel/ObjectInfo.h"

namespace Wexel::Audio::DSP {

// One channel layout of a filter: its input and output channels, each side grouped into buses
// listed in channel order. The lists are never null.
class IIOConfiguration : public virtual DataModel::IConstObjectInfo {
public:
    virtual const Containers::IVector<IInputInfo> &GetInputs() const = 0;
    virtual const Containers::IVector<IOutputInfo> &GetOutputs() const = 0;
    virtual const Containers::IVector<IBusInfo> &GetInputBuses() const = 0;
    virtual const Containers::IVector<IBusInfo> &GetOutputBuses() const = 0;
};

// A layout holding its channels and buses by value. The constructors that take channel counts
// or bus arrays give a side that has channels but no bus one bus over all its channels, named
// "Input" or "Output"; buses built from an array are renumbered to follow one another.
class CIOConfiguration : public DataModel::CObjectInfo, public virtual IIOConfiguration {
public:
    using CInputs = CoreUtilities::TDynamicCollection<CInputInfo, IInputInfo>;
    using COutputs = CoreUtilities::TDynamicCollection<COutputInfo, IOutputInfo>;
    using CBuses = CoreUtilities::TDynamicCollection<CBusInfo, IBusInfo>;

    // Channels "In" and "Out", or the names and comments of the given arrays.
    CIOConfiguration(int inputsCount = 0, int outputsCount = 0, const char *name = nullptr,
                     const CInputInfo *inputs = nullptr, const COutputInfo *outputs = nullptr);
    // Buses copied from the arrays; a side given an array gets as many channels as its buses cover.
    CIOConfiguration(int inputBusesCount, int outputBusesCount, const CBusInfo *inputBuses, const CBusInfo *outputBuses,
                     const char *name);
    // Channels as in the first form; buses copied from the arrays, the channel counts kept as given.
    CIOConfiguration(int inputsCount, int outputsCount, const char *name, const CInputInfo *inputs,
                     const COutputInfo *outputs, int inputBusesCount, int outputBusesCount, const CBusInfo *inputBuses,
                     const CBusInfo *outputBuses);
    // The source's lists as they are: no default bus is added.
    explicit CIOConfiguration(const IIOConfiguration &source);
    CIOConfiguration(const CIOConfiguration &other);
    // Name and comment, then every list resized to the source's count and assigned element by element.
    CIOConfiguration &operator=(const CIOConfiguration &other);

    const Containers::IVector<IInputInfo> &GetInputs() const override { return m_inputs; }
    const Containers::IVector<IOutputInfo> &GetOutputs() const override { return m_outputs; }
    const Containers::IVector<IBusInfo> &GetInputBuses() const override { return m_inputBuses; }
    const Containers::IVector<IBusInfo> &GetOutputBuses() const override { return m_outputBuses; }

    // The lists for editing; whoever edits them keeps the buses consecutive.
    CInputs &GetInputList() { return m_inputs; }
    COutputs &GetOutputList() { return m_outputs; }
    CBuses &GetInputBusList() { return m_inputBuses; }
    CBuses &GetOutputBusList() { return m_outputBuses; }

    // A side's bus count; a side without buses counts as one bus when it has channels.
    static int GetInputBusesCount(const IIOConfiguration &layout);
    static int GetOutputBusesCount(const IIOConfiguration &layout);
    // The bus's channel count; bus 0 of a side without buses covers all its channels; else 0.
    static int GetInputBusChannelsCount(const IIOConfiguration &layout, int bus);
    static int GetOutputBusChannelsCount(const IIOConfiguration &layout, int bus);
    // The listed bus, or null.
    static const IBusInfo *GetInputBus(const IIOConfiguration &layout, int bus);
    static const IBusInfo *GetOutputBus(const IIOConfiguration &layout, int bus);

private:
    void SetChannels(int inputsCount, int outputsCount, const CInputInfo *inputs, const COutputInfo *outputs);
    void AddDefaultBuses();

    CInputs m_inputs;
    COutputs m_outputs;
    CBuses m_inputBuses;
    CBuses m_outputBuses;
};

} // namespace Wexel::Audio::DSP
