/*
 * Supplies the compressor's parameter ranges and product record, while the shared dynamics base
 * does the level following and the header holds the gain law.
 */
#include "Wexel/Audio/DSP/Filters/SimpleCompressor.h"

#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/DataModel/Objects/LinearPositionMapper.h"

namespace Wexel::Audio::DSP::Filters {

CSimpleCompressor::CSimpleCompressor(const CSimpleDynamicsSetup &setup) : CSimpleDynamics(setup, InputParamInfos()) {}

// The default stored ratio of 1 makes the exponent 0, so the gain stays 1 at any level until the
// ratio is lowered.
const CSimpleDynamics::CParamInfoCollection &CSimpleCompressor::InputParamInfos() {
    // Position 0 is the ratio 1:1, position 1 the infinite ratio.
    static const CSimpleDynamics::CParamInfoCollection infos =
        MakeInputParamInfos(-60, 0, 0, 0, 1, 1, "%.2f", new DataModel::Objects::CLinearPositionMapper(2, 1, 0));
    return infos;
}

const IConstFilterProductInfo &CSimpleCompressor::GetProductInfo() const {
    static const CFilterProductInfo info("Vorlin Audio", "Simple Compressor", "1.0", "Copyright (c) Vorlin Audio", "",
                                         CFilterProductInfo::UnspecifiedCategory, "");
    return info;
}

} // namespace Wexel::Audio::DSP::Filters
