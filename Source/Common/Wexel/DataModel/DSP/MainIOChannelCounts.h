#pragma once

#include "Wexel/DataModel/DSP/IOConfiguration.h"

namespace Wexel::Audio::DSP {

// The channel counts a host sees of a layout: a side without channels takes the other's count,
// and a layout without any channel counts as stereo in and out.
inline void GetMainIOChannelCounts(const IIOConfiguration &configuration, int &inputs, int &outputs) {
    inputs = configuration.GetInputs().GetCount();
    outputs = configuration.GetOutputs().GetCount();
    if (inputs == 0 && outputs == 0) {
        inputs = 2;
        outputs = 2;
    } else if (inputs == 0) {
        inputs = outputs;
    } else if (outputs == 0) {
        outputs = inputs;
    }
}

} // namespace Wexel::Audio::DSP
