/*
 * Supplies the gate's parameter ranges and product record; following and ramping come from the
 * shared dynamics base.
 */
#include "Wexel/Audio/DSP/Filters/SimpleGate.h"

#include "Wexel/Audio/DSP/FilterProductInfo.h"

namespace Wexel::Audio::DSP::Filters {

CSimpleGate::CSimpleGate(const CSimpleDynamicsSetup &setup) : CSimpleDynamics(setup, InputParamInfos()) {}

// The default ratio of 1 leaves levels alone. A ratio of 4 gives the exponent 3, so a level 10 dB
// below the threshold is lowered by a further 30 dB.
const CSimpleDynamics::CParamInfoCollection &CSimpleGate::InputParamInfos() {
    static const CSimpleDynamics::CParamInfoCollection infos =
        MakeInputParamInfos(-80, 0, -60, 1, 30, 1, "%.1f", nullptr);
    return infos;
}

const IConstFilterProductInfo &CSimpleGate::GetProductInfo() const {
    static const CFilterProductInfo info("Vorlin Audio", "Simple Gate", "1.0", "Copyright (c) Vorlin Audio", "",
                                         CFilterProductInfo::UnspecifiedCategory, "");
    return info;
}

} // namespace Wexel::Audio::DSP::Filters
