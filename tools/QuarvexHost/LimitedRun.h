#pragma once

#include "QuarvexHost/AudioFormat.h"
#include "QuarvexHost/OutputCheck.h"
#include "QuarvexHost/PluginParameters.h"
#include "QuarvexHost/ValidationRandom.h"
#include "QuarvexHost/ValidationTarget.h"

#include <cstdint>
#include <string>

namespace QuarvexHost {

// What an instance does with whatever values it was given: a run of noise with the effect's output
// limiter switched on (when the target names one), every stream checked as the validator checks
// them (finite, and within full scale while the limiter holds it). The checks that feed an instance
// damaged states or extreme values run it after them: what the host reads back is not enough, the
// effect itself must hold.
class CLimitedRun {
public:
    // False with the failure in error; beforeBlock runs on the source's thread before each block.
    static bool Run(const CValidationTarget &target, IBaseFilter *filter, CPluginParameters &parameters,
                    const SAudioFormat &format, int64_t frames, int framesPerBlock, CValidationRandom &random,
                    COutputCheck &check, std::string *error, TBeforeBlock beforeBlock = {});
};

} // namespace QuarvexHost
