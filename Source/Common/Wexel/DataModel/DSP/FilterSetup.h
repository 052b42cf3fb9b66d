#pragma once

#include <cstdint>

namespace Wexel::Audio::DSP {

// What a filter is initialised with besides the sample rate: the I/O configuration and channel
// counts to run with, the largest block and the order of the per-block value changes.
struct CFilterSetup {
    // Initialisation ends by handing the filter the default of every input value, all flagged changed.
    bool resetInputValues = false;
    // The largest sample count of one block; -1 when not given.
    int32_t maxBlockSize = -1;
    // How many variation vectors per value kind the per-block changes carry.
    int32_t maxChangeOrder = 2;
    // Index into the alternative I/O configurations; -1 selects the main configuration.
    int32_t ioConfigurationIndex = -1;
    // Channel counts the caller supplies and wants; -1 takes them from the selected configuration.
    int32_t inputChannels = -1;
    int32_t outputChannels = -1;
};

} // namespace Wexel::Audio::DSP
