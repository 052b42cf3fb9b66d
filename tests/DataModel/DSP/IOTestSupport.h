#pragma once
// Layouts written as one line of text, and the process information of the effect's chain.

#include "Wexel/DataModel/DSP/ProcessInfo.h"

#include <string>

namespace WexelTest {

// "name in/out in[bus@first+count,...] out[...]"
inline std::string Describe(const Wexel::Audio::DSP::IIOConfiguration &layout) {
    auto buses = [](const Wexel::Containers::IVector<Wexel::Audio::DSP::IBusInfo> &list) {
        std::string text;
        for (int i = 0; i < list.GetCount(); ++i) {
            const Wexel::Audio::DSP::IBusInfo &bus = list.GetAt(i);
            text += (i ? "," : "") + std::string(bus.GetName()) + "@" + std::to_string(bus.GetFirstChannel()) + "+" +
                    std::to_string(bus.GetChannelsCount());
        }
        return "[" + text + "]";
    };
    return std::string(layout.GetName()) + " " + std::to_string(layout.GetInputs().GetCount()) + "/" +
           std::to_string(layout.GetOutputs().GetCount()) + " in" + buses(layout.GetInputBuses()) + " out" +
           buses(layout.GetOutputBuses());
}

// The chain of n channels with its side-chain input: a main layout of 2n inputs and n outputs and,
// for n > 1, per k = 1..n a layout with a k-channel side chain and one without buses.
inline Wexel::Audio::DSP::CProcessInfo MakeSideChainProcessInfo(int n) {
    using namespace Wexel::Audio::DSP;
    const CBusInfo buses[] = {CBusInfo(n, nullptr, 0), CBusInfo(n, "Side Chain", 0)};
    CProcessInfo info(2 * n, n, nullptr, nullptr, 2, 0, buses, nullptr);
    if (n > 1) {
        CProcessInfo::CIOConfigurations &alternatives = info.GetIOConfigurationList();
        alternatives.SetSize(2 * n, false);
        for (int k = 1; k <= n; ++k) {
            const CBusInfo kBuses[] = {CBusInfo(k, nullptr, 0), CBusInfo(k, "Side Chain", 0)};
            alternatives[2 * (k - 1)] = CIOConfiguration(2 * k, k, nullptr, nullptr, nullptr, 2, 0, kBuses, nullptr);
            alternatives[2 * k - 1].GetInputList().SetSize(k, false);
            alternatives[2 * k - 1].GetOutputList().SetSize(k, false);
        }
    }
    return info;
}

} // namespace WexelTest
