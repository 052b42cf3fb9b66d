#pragma once

#include "Wexel/DataModel/DSP/IOConfiguration.h"

#include <cstdint>

namespace Wexel::Audio::DSP {

struct CFilterSetup;

// How a filter consumes and produces audio: its main layout (the IIOConfiguration part) and the
// alternative layouts it can also run with.
class IProcessInfo : public virtual IIOConfiguration {
public:
    // May be empty.
    virtual const Containers::IVector<IIOConfiguration> &GetIOConfigurations() const = 0;
    // The alternative that stands as the default layout; -1 when the main layout is the default.
    virtual int32_t GetDefaultIOConfigurationIndex() const = 0;
};

// A process information held by value. The selection operations work on any IProcessInfo; among
// them, a process information without alternatives offers one choice, its main layout, as -1.
class CProcessInfo : public CIOConfiguration, public virtual IProcessInfo {
public:
    using CIOConfigurations = CoreUtilities::TDynamicCollection<CIOConfiguration, IIOConfiguration>;

    CProcessInfo();
    // A main layout "Main" built as the matching CIOConfiguration forms.
    CProcessInfo(int inputsCount, int outputsCount, const CInputInfo *inputs = nullptr,
                 const COutputInfo *outputs = nullptr);
    CProcessInfo(int inputsCount, int outputsCount, const CInputInfo *inputs, const COutputInfo *outputs,
                 int inputBusesCount, int outputBusesCount, const CBusInfo *inputBuses, const CBusInfo *outputBuses);
    CProcessInfo(const IIOConfiguration &mainLayout, int configurationsCount, const CIOConfiguration *configurations,
                 int defaultIndex);
    // A main layout "Main" without buses, as wide on each side as the widest given layout.
    CProcessInfo(int configurationsCount, const CIOConfiguration *configurations, int defaultIndex);
    explicit CProcessInfo(const IProcessInfo &source);
    CProcessInfo(const CProcessInfo &other);
    CProcessInfo &operator=(const CProcessInfo &other);

    const Containers::IVector<IIOConfiguration> &GetIOConfigurations() const override { return m_ioConfigurations; }
    int32_t GetDefaultIOConfigurationIndex() const override { return m_defaultIOConfigurationIndex; }

    CIOConfigurations &GetIOConfigurationList() { return m_ioConfigurations; }
    void SetDefaultIOConfigurationIndex(int32_t index) { m_defaultIOConfigurationIndex = index; }

    // Gives the main layout, per side, the buses of the alternative with the most buses (then
    // the most channels; the earlier on a tie). Channel lists are left alone.
    void UpdateWidestBuses();
    // Gives the main layout, per side, as many channels as the widest alternative (0 without any).
    void UpdateWidestChannels();

    // Index of the alternative that best fits the request, or -1 for the main layout. A negative
    // channel count asks for the main layout's; a bus count of 0 leaves buses out of the choice.
    static int FindIOConfiguration(const IProcessInfo &info, int inputsCount, int outputsCount, int inputBusesCount,
                                   int outputBusesCount);
    // Picks the layout for the setup's channel counts, lowers them to that layout's and stores its
    // index; returns the new output channel count.
    static int SelectIOConfiguration(const IProcessInfo &info, CFilterSetup &setup);

    // Largest listed bus count among the main layout and the alternatives.
    static int GetMaxInputBusesCount(const IProcessInfo &info);
    static int GetMaxOutputBusesCount(const IProcessInfo &info);
    // Largest channel count of the bus among the main layout and the alternatives.
    static int GetMaxInputBusChannelsCount(const IProcessInfo &info, int bus);
    static int GetMaxOutputBusChannelsCount(const IProcessInfo &info, int bus);

    // The choices: the alternatives, or the main layout alone (index -1) when there are none.
    static int GetIOConfigurationsCount(const IProcessInfo &info);
    static const IIOConfiguration &GetIOConfiguration(const IProcessInfo &info, int index);
    static int GetIOConfigurationIndex(const IProcessInfo &info, int index);
    static const IIOConfiguration &GetDefaultIOConfiguration(const IProcessInfo &info);
    // The alternative at the index when there is one, else the main layout.
    static const IIOConfiguration &GetIOConfigurationOrDefault(const IProcessInfo &info, int index);

private:
    CIOConfigurations m_ioConfigurations;
    int32_t m_defaultIOConfigurationIndex = -1;
};

} // namespace Wexel::Audio::DSP
